#include "scripting/script_run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/random/random_seed.h"
#include "engine/run/simulation.h"
#include "engine/run/user_library_run.h"
#include "model/user_dll_file.h"
#include "model/vostrel.h"
#include "scripting/script_error.h"
#include "scripting/script_messages.h"
#include "scripting/script_model.h"
#include "scripting/script_temporary.h"

namespace vostrel {

namespace {

uint32_t RunSeed(const std::optional<uint32_t>& seed) {
  if (seed && *seed > kMaxScriptSeed) {
    const std::string text = "The seed must be between 1 and " + std::to_string(kMaxScriptSeed);
    throw EScriptError(TScriptErrorKind::Value, text, {text});
  }
  if (seed && *seed != 0) return *seed;
  return std::max<uint32_t>(ClockSeed() & kMaxScriptSeed, 1);
}

// A matrix with NaN or infinity would spread it through the run's abundances unseen.
void RefuseNonFinite(const TDensityDependenceArguments& a) {
  for (uint32_t i = 0; i < a.Stages; ++i)
    for (uint32_t j = 0; j < a.Stages; ++j)
      if (const double x = a.StageMatrix[i][j]; !std::isfinite(x)) {
        const char* value = std::isnan(x) ? "NaN" : x > 0 ? "infinity" : "-infinity";
        const std::string text = "the density dependence function of population " + std::to_string(a.Population) +
                                 " must leave finite numbers, but left " + std::string(value) +
                                 " at row " + std::to_string(i + 1) + ", column " + std::to_string(j + 1) +
                                 " of the matrix (stages from 1)";
        throw EScriptError(TScriptErrorKind::Value, text, {text});
      }
}

// The run on its own thread, and what the caller's thread reads of it while it waits; or, with
// the caller's density-dependence functions, the run on the caller's thread, where an
// interpreter takes their calls (R takes none from another thread; Python would make a thread
// state for every call).
class TBackgroundRun {
 public:
  TBackgroundRun(TVostrel& model, TRunOptions options, const TDensityDependenceFunctions& functions)
      : simulation_(model, WithDensityFunctions(std::move(options), functions)) {}

  // Runs on this thread, calling `progress` from the run's per-step event every interval.
  void RunHere(const TScriptProgress& progress, int total) {
    auto next = std::chrono::steady_clock::now() + kScriptProgressInterval;
    ended_ = simulation_.Execute(popSums_, [&](uint32_t replication, uint32_t) {
      if (!progress || callbackError_ || std::chrono::steady_clock::now() < next) return !callbackError_;
      next = std::chrono::steady_clock::now() + kScriptProgressInterval;
      bool going = false;
      try {
        going = progress(int(replication) - 1, total);
      } catch (...) {
        callbackError_ = std::current_exception();
      }
      stopped_ = stopped_ || !going;
      return going;
    });
    if (callbackError_) std::rethrow_exception(callbackError_);
  }

  void Start() {
    thread_ = std::thread([this] {
      try {
        ended_ = simulation_.Execute(popSums_, [this](uint32_t replication, uint32_t) {
          // Workers report replications out of order: keep the highest.
          const int done = int(replication) - 1;
          int seen = done_.load(std::memory_order_relaxed);
          while (seen < done && !done_.compare_exchange_weak(seen, done, std::memory_order_relaxed)) {
          }
          return !stop_.load(std::memory_order_relaxed);
        });
      } catch (...) {
        error_ = std::current_exception();
      }
      const std::lock_guard lock(mutex_);
      finished_ = true;
      changed_.notify_all();
    });
  }

  // Waits until the run ends, calling `progress` every interval; false from it stops the run.
  void Wait(const TScriptProgress& progress, int total) {
    std::unique_lock lock(mutex_);
    while (!finished_) {
      changed_.wait_for(lock, kScriptProgressInterval);
      if (finished_ || !progress || stop_) continue;
      lock.unlock();
      bool going = false;
      try {
        going = progress(done_.load(std::memory_order_relaxed), total);
      } catch (...) {
        // The run must end before the error leaves: it uses what the caller owns.
        if (!error_) callbackError_ = std::current_exception();
      }
      if (!going) {
        stop_ = true;
        stopped_ = true;
      }
      lock.lock();
    }
    lock.unlock();
    thread_.join();
    if (callbackError_) std::rethrow_exception(callbackError_);
    if (error_) std::rethrow_exception(error_);
  }

  bool Ended() const { return ended_; }
  bool Stopped() const { return stopped_; }
  void SetPopSums(int duration) { popSums_ = Vec1<float>(std::size_t(std::max(duration, 1))); }

 private:
  // A function that fails, or leaves a number that is not finite, ends the run at once; its
  // error is raised when the run has ended.
  TRunOptions WithDensityFunctions(TRunOptions options, const TDensityDependenceFunctions& functions) {
    for (const auto& entry : functions)
      options.DensityFunctions[entry.first] = [this, function = entry.second](const TDensityDependenceArguments& a) {
        try {
          function(a);
          RefuseNonFinite(a);
        } catch (...) {
          callbackError_ = std::current_exception();
          throw EDensityFunctionStop();
        }
      };
    return options;
  }

  TSimulation simulation_;
  Vec1<float> popSums_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<int> done_{0};
  std::atomic<bool> stop_{false};
  bool finished_ = false;
  bool ended_ = false;
  bool stopped_ = false;
  std::exception_ptr error_, callbackError_;
};

// A script has no menu: the refusal of a library the user has not agreed to load says how a
// script agrees.
std::vector<std::string> ForScript(const TVostrel& m, std::vector<std::string> messages) {
  const std::string path = UserDllSearchPath(m.UserDllFilename(), m.Filename());
  for (std::string& text : messages)
    if (!path.empty() && text == UserLibraryNotLoadedText(path))
      text = UserLibraryNotLoadedText(path, "If you trust it, load the model with allow_library=True "
                                            "(vostrel.load in Python) or allow_library = TRUE "
                                            "(vostrel_load in R).");
  return messages;
}

}  // namespace

TScriptResults RunScriptModel(TScriptModel& model, const TScriptRunOptions& options) {
  const TScriptRunMark running(model);
  return RunScriptModel(running, options);
}

TScriptResults RunScriptModel(const TScriptRunMark& running, const TScriptRunOptions& options) {
  TScriptModel& model = running.Model();
  TVostrel& m = model.Model();
  TScriptMessages messages;
  TRunOptions run;
  const uint32_t seed = RunSeed(options.Seed);
  run.RandSeed = std::to_string(seed);
  run.Workers = options.Workers;
  run.Reporter = &messages;
  std::optional<TScriptTemporaryFolder> rawFolder;
  if (options.Abundances) {
    rawFolder.emplace();
    CheckAbundanceSpace(m, rawFolder->Path());
    run.RawDataOut = true;
    run.RawDataFilename = rawFolder->File("abundances.txt");
  }

  model.SetPlannedReplications(m.MaxRep);
  TBackgroundRun background(m, run, model.DensityFunctions());
  background.SetPopSums(m.MaxDur);
  {
    // Preparation and the user library report through the program-wide routines too.
    const TMessageRoute route(messages);
    if (!model.DensityFunctions().empty()) {
      background.RunHere(options.Progress, std::max(m.MaxRep, 1));
    } else {
      background.Start();
      background.Wait(options.Progress, std::max(m.MaxRep, 1));
    }
  }
  if (!background.Ended() || !HasScriptResults(m))
    throw EScriptError(TScriptErrorKind::Run, "The simulation did not complete", ForScript(m, messages.Take()));
  TScriptResults results = ScriptModelResults(model);
  results.Seed = seed;
  if (rawFolder) results.Abundances = ReadAbundances(m, run.RawDataFilename, m.Replication);
  results.Messages = messages.Take();
  for (const std::string& text : results.Messages)
    if (!text.starts_with("Avg(S1) = ")) results.Warnings.push_back(text);
  model.SetMessages(results.Messages);
  return results;
}

TScriptResults ScriptModelResults(const TScriptModel& model) {
  const TVostrel& m = model.Model();
  TScriptResults results = ScriptResults(m);
  results.Interrupted = m.Replication < std::max(model.PlannedReplications(), 1);
  return results;
}

}  // namespace vostrel
