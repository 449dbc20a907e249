#include "gui/simulation/simulation_runner.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/run/sim_worker.h"
#include "gui/common/vector_state.h"
#include "model/vostrel.h"
#include "util/run_reporter.h"

namespace vostrel {

namespace {

QString ClassName(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
  QString text = status == 0 && name ? QString(name.get()) : QString(typeid(e).name());
  return text.mid(text.lastIndexOf(':') + 1);
}

// The run's messages become lines of the window's warnings list: a run on a worker thread
// must not open message boxes, and nobody answers its questions.
class TListReporter : public TRunReporter {
 public:
  explicit TListReporter(TSimulationRunner& runner) : FRunner(runner) {}
  void Status(const std::string&) override {}
  void RunWarning(const std::string& text) override { Send(text); }
  void Message(TRunMessage, const std::string& text) override { Send(text); }
  TAnswer Ask(const std::string& text, TAnswer def) override {
    Send(text);
    return def;
  }

 private:
  void Send(const std::string& text) { emit FRunner.Warning(QString::fromStdString(text)); }
  TSimulationRunner& FRunner;
};

}  // namespace

TSimulationRunner::TSimulationRunner(TVostrel& model, TRunOptions options, QObject* parent)
    : QThread(parent),
      FModel(model),
      FOptions(std::move(options)),
      FReporter(std::make_unique<TListReporter>(*this)),
      FPopSums(std::size_t(std::max(model.MaxDur, 1))) {
  qRegisterMetaType<TRunSnapshot>();
  FOptions.Reporter = FReporter.get();
}

TSimulationRunner::~TSimulationRunner() {
  Stop();
  wait();
}

void TSimulationRunner::Stop() {
  FCancel.store(true);
  std::lock_guard lock(FWaitMutex);
  FWake.notify_all();
}

void TSimulationRunner::run() {
  ClearUpperVectorState();  // inherited from the thread that started this one
  bool completed = false;
  QString error;
  FLastReport = std::chrono::steady_clock::now();
  try {
    TSimulation simulation(FModel, FOptions);
    FSimulation = &simulation;
    if (simulation.Prepare()) {
      // One replication at a time, so that Stop is seen between replications even when the
      // driver has no time step left to report it at.
      for (int rep = 1; rep <= simulation.Replications(); ++rep) {
        const bool more = simulation.RunReplications(rep, rep, FPopSums, [this](uint32_t r, uint32_t t) {
          return OnProgress(r, t);
        });
        if (simulation.ReplicationsDone() >= rep) {
          // After a Stop the driver no longer reports, yet runs the replication to its end.
          const TSimWorker* w = simulation.Worker();
          FLastStep = std::max(FLastStep, w ? w->TimeStep : 0);
          EndReplication(rep, FLastStep);
        }
        if (!more || FCancel.load()) break;
      }
      if (simulation.ReplicationsDone() > 0) simulation.Finish();
    }
    completed = simulation.Result() && !FCancel.load();
    FSimulation = nullptr;
  } catch (const std::exception& e) {
    FSimulation = nullptr;
    error = ClassName(e) + ": " + QString::fromStdString(e.what());
  }
  emit RunEnded(completed && error.isEmpty(), error, FLastRep, FLastStep);
}

void TSimulationRunner::EndReplication(int replication, int lastStep) {
  const int steps = std::clamp(lastStep, 0, int(FPopSums.size()));
  QVector<float> totals(steps + 1);
  for (int t = 0; t <= steps; ++t) totals[t] = FPopSums[std::size_t(t)];
  const auto [lo, hi] = std::minmax_element(totals.begin(), totals.end());
  emit ReplicationDone(replication, totals, *lo, *hi);
  ClearUpperVectorState();  // the signal's Qt code may leave it set
}

TRunSnapshot TSimulationRunner::Snapshot(int replication, int timeStep) const {
  TRunSnapshot s;
  s.Replication = replication;
  s.TimeStep = timeStep;
  const TSimWorker* w = FSimulation ? FSimulation->Worker() : nullptr;
  if (!w) return s;
  const int pops = std::min<int>(FModel.Pops, int(w->Nwhat.size()));
  s.Abundance.resize(pops);
  s.Capacity.resize(pops);
  for (int m = 1; m <= pops; ++m) {
    s.Abundance[m - 1] = float(w->Nwhat[std::size_t(m)]);
    s.Capacity[m - 1] = m <= int(w->KcapT.size()) ? w->KcapT[std::size_t(m)] : 0.0f;
  }
  return s;
}

bool TSimulationRunner::OnProgress(uint32_t replication, uint32_t timeStep) {
  const int rep = int(replication), step = int(timeStep);
  const bool first = FLastRep == 0;
  FLastRep = rep;
  FLastStep = step;
  const auto now = std::chrono::steady_clock::now();
  const bool due = now - FLastReport >= std::chrono::milliseconds(FIntervalMs.load());
  const int delay = FDelayMs.load();
  // The window hears of the run at its start, then at most once an interval, however fast
  // replications go by; with a delay every step is shown, since the user watches it step by step.
  if (first || due || delay > 0) {
    FLastReport = now;
    emit Progress(FFast.load() ? TRunSnapshot{rep, step, {}, {}} : Snapshot(rep, step));
    ClearUpperVectorState();
  }
  if (delay > 0 && !FCancel.load()) {
    std::unique_lock lock(FWaitMutex);
    FWake.wait_for(lock, std::chrono::milliseconds(delay), [this] { return FCancel.load(); });
  }
  return !FCancel.load();
}

}  // namespace vostrel
