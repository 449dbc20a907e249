#include "scenario/scenario_runner.h"

#include <algorithm>
#include <cstdio>

#include "config/capacity.h"
#include "engine/preparation/preparation.h"
#include "engine/run/simulation.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "util/errors.h"
#include "util/output.h"

namespace vostrel {

namespace {

// Collects every message of a run or a preparation.
class TCollectingReporter : public TRunReporter {
 public:
  void Status(const std::string&) override {}
  void RunWarning(const std::string& text) override { Texts.push_back(text); }
  void Message(TRunMessage, const std::string& text) override { Texts.push_back(text); }
  TAnswer Ask(const std::string&, TAnswer def) override { return def; }
  std::string Joined() const {
    std::string all;
    for (const std::string& t : Texts) all += (all.empty() ? "" : "; ") + t;
    return all;
  }
  std::vector<std::string> Texts;
};

// Routes the process-wide messages (those of reading a model file) into a collector while it
// lives; the caller's presenter comes back after, so the caller's later messages reach it.
class TQuietMessages {
 public:
  explicit TQuietMessages(TCollectingReporter& into) : previous_(CurrentMessagePresenter()) {
    SetMessagePresenter([&into](MessageKind, const std::string& text) { into.Texts.push_back(text); });
    SetDisplayRunErrorProc([&into](const std::string& text) { into.Texts.push_back(text); });
  }
  ~TQuietMessages() {
    SetMessagePresenter(previous_);
    SetDisplayRunErrorProc(nullptr);
  }
  TQuietMessages(const TQuietMessages&) = delete;
  TQuietMessages& operator=(const TQuietMessages&) = delete;

 private:
  MessagePresenter previous_;
};

// Codes with which the model part was read whole (results that could not be read are dropped).
bool Readable(int code) {
  return code == kReadOk || code == kReadResultsError || code == kReadResultsTooManyReplications ||
         code == kReadResultsDurationTooLarge;
}

// Reads the file into the document's model; the message, or empty.
std::string ReadModel(TDocument& document, const std::string& file) {
  TCollectingReporter messages;
  int code = kReadOk;
  {
    TQuietMessages quiet(messages);
    try {
      code = Input_Data(document, file, false, std::string(), false);
    } catch (const std::exception& e) {
      messages.Texts.push_back(e.what());
      code = kReadModelError;
    }
  }
  if (!Readable(code)) return "cannot read " + file + " (code " + std::to_string(code) + ")" +
                              (messages.Texts.empty() ? "" : ": " + messages.Joined());
  if (document.Model().State == StateType::NoData)
    return file + " cannot be simulated" + (messages.Texts.empty() ? "" : ": " + messages.Joined());
  return {};
}

}  // namespace

std::string TScenarioChange::Text() const {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", Value);
  return Parameter->Text() + (Scale ? "*" : "=") + buffer;
}

TScenarioRunner::TScenarioRunner(std::string modelFile, TScenarioOptions options)
    : modelFile_(std::move(modelFile)), options_(std::move(options)) {}

TScenarioRunner::~TScenarioRunner() = default;

bool TScenarioRunner::Load(std::string& error) {
  base_ = std::make_unique<TVostrel>(CurrentCapacity());
  work_ = std::make_unique<TVostrel>(CurrentCapacity());
  TDocument document(*base_);
  error = ReadModel(document, modelFile_);
  return error.empty();
}

std::string TScenarioRunner::Apply(TDocument& document, const std::vector<TScenarioChange>& changes) {
  if (std::string e = ReadModel(document, modelFile_); !e.empty()) return e;
  TVostrel& m = document.Model();
  for (const TScenarioChange& c : changes) {
    const std::string e = c.Scale ? ScaleParameter(m, *c.Parameter, c.Value) : SetParameter(m, *c.Parameter, c.Value);
    if (!e.empty()) return e;
  }
  if (options_.Replications > 0) m.MaxRep = options_.Replications;
  std::string what;
  for (const TScenarioChange& c : changes) what += (what.empty() ? "" : ", ") + c.Text();
  // Prepared as a run prepares it: the stage matrices first (a repair there means a value the
  // matrix cannot hold), then the whole model.
  TCollectingReporter messages;
  try {
    for (const TScenarioChange& c : changes)
      if (c.Parameter->Spec->Scope == TParameterScope::StageMatrix)
        for (int matrix : c.Parameter->Targets) CheckStage(m, matrix, messages);
    if (!messages.Texts.empty()) return what + " is refused: " + messages.Joined();
    Convert(m, m.Filename(), messages);
  } catch (const std::exception& e) {
    messages.Texts.push_back(e.what());
    m.State = StateType::NoData;
  }
  if (m.State == StateType::NoData) return what + " is refused by model preparation: " + messages.Joined();
  return {};
}

std::string TScenarioRunner::Check(const std::vector<TScenarioChange>& changes) {
  TDocument document(*work_);
  return Apply(document, changes);
}

bool TScenarioRunner::Run(const std::vector<TScenarioChange>& changes, const std::string& keepAs,
                          TScenarioMeasures& measures, std::string& error) {
  TDocument document(*work_);
  error = Apply(document, changes);
  if (!error.empty()) return false;
  TVostrel& m = *work_;
  TCollectingReporter messages;
  TRunOptions options;
  options.RandSeed = options_.Seed;
  options.Workers = options_.Workers;
  options.Reporter = &messages;
  Vec1<float> popSums(std::size_t(std::max(m.MaxDur, 1)));
  bool ended = false;
  try {
    ended = Execute(m, options, popSums, [](uint32_t, uint32_t) { return true; });
  } catch (const std::exception& e) {
    messages.Texts.push_back(e.what());
  }
  if (!ended || m.State != StateType::SimResult) {
    error = "the run did not complete" + (messages.Texts.empty() ? std::string() : ": " + messages.Joined());
    return false;
  }
  measures = MeasureResults(m, document.PlotSettings());
  if (!keepAs.empty()) {
    TCollectingReporter saving;
    TQuietMessages quiet(saving);
    if (const int code = Output_Data(document, keepAs, TLinkAtTarget::Refuse); code != kWriteOk) {
      error = "cannot save " + keepAs + " (code " + std::to_string(code) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace vostrel
