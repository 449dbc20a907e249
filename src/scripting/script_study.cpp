#include "scripting/script_study.h"

#include <memory>

#include "scenario/scenario_runner.h"
#include "scenario/scenario_study.h"
#include "scripting/script_error.h"
#include "scripting/script_model.h"
#include "scripting/script_parameters.h"
#include "scripting/script_run.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

[[noreturn]] void Raise(TScriptErrorKind kind, const std::string& text) { throw EScriptError(kind, text, {text}); }

std::unique_ptr<TScenarioRunner> LoadRunner(const std::string& path, const TScriptStudyOptions& options) {
  if (options.Seed < 1 || options.Seed > kMaxScriptSeed)
    Raise(TScriptErrorKind::Value, "The seed must be between 1 and " + std::to_string(kMaxScriptSeed));
  auto runner =
      std::make_unique<TScenarioRunner>(path, TScenarioOptions{std::to_string(options.Seed), options.Workers});
  std::string error;
  if (!runner->Load(error)) {
    // A file that cannot be read raises the reader's own error, with its code.
    TScriptModel::Load(path, false);
    Raise(TScriptErrorKind::Read, error);
  }
  return runner;
}

TStudyProgress Progress(const TScriptStudyOptions& options, bool& interrupted) {
  TStudyProgress progress;
  progress.Step = [&options, &interrupted](int done, int total, const std::string&) {
    if (options.Progress && !options.Progress(done, total)) interrupted = true;
    return !interrupted;
  };
  return progress;
}

// Written as the command line writes it, so that the tools' parser and its messages apply;
// 17 digits give back the same double.
std::string AxisText(const TScriptSweepAxis& axis) {
  TScriptSweepAxis a = axis;
  a.Name = StudyParameterText(axis.Name);
  if (!a.Range.empty()) {
    if (a.Range.find(':') == std::string::npos)
      Raise(TScriptErrorKind::Value, a.Name + ": \"" + a.Range +
                                         "\" is not a range; a range is written \"FROM:TO:COUNT\", values as a list");
    return a.Name + "=" + a.Range;
  }
  if (a.Values.empty()) Raise(TScriptErrorKind::Value, a.Name + ": no values to sweep");
  std::string text = a.Name + "=";
  // The shortest text that reads back as the same value: 0.1, not 0.10000000000000001.
  for (std::size_t i = 0; i < a.Values.size(); ++i) text += (i ? "," : "") + TableNumberText(a.Values[i]);
  return text;
}

}  // namespace

TScriptStudy ScriptSweep(const std::string& path, const std::vector<TScriptSweepAxis>& axes,
                         const TScriptStudyOptions& options) {
  if (axes.empty()) Raise(TScriptErrorKind::Value, "A sweep needs at least one parameter");
  const std::unique_ptr<TScenarioRunner> runner = LoadRunner(path, options);
  std::vector<std::string> texts;
  for (const TScriptSweepAxis& a : axes) texts.push_back(AxisText(a));
  std::vector<TSweepAxis> parsed;
  std::string error;
  if (!ParseSweepAxes(texts, runner->Base(), parsed, error)) Raise(TScriptErrorKind::Value, error);
  TScriptStudy study;
  const TSweepResult r = RunSweep(*runner, parsed, Progress(options, study.Interrupted));
  if (!r.Error.empty()) Raise(r.Refused ? TScriptErrorKind::Value : TScriptErrorKind::Run, r.Error);
  study.Table = SweepTable(parsed, r.Rows);
  study.Notices = r.Notices;
  return study;
}

TScriptStudy ScriptSensitivity(const std::string& path, const std::vector<std::string>& names, double change,
                               const TScriptStudyOptions& options) {
  if (!(change > 0 && change < 1))
    Raise(TScriptErrorKind::Value, "The change must be above 0 and below 1 (0.1 for 10%)");
  const std::unique_ptr<TScenarioRunner> runner = LoadRunner(path, options);
  std::vector<std::string> studyNames;
  for (const std::string& n : names) studyNames.push_back(StudyParameterText(n));
  std::vector<TScenarioParameter> parameters;
  std::string error;
  if (!ParseSensitivityParameters(studyNames, runner->Base(), parameters, error)) Raise(TScriptErrorKind::Value, error);
  TScriptStudy study;
  const TSensitivityResult r = RunSensitivity(*runner, parameters, change, Progress(options, study.Interrupted));
  if (!r.Error.empty()) Raise(r.Refused ? TScriptErrorKind::Value : TScriptErrorKind::Run, r.Error);
  study.Table = SensitivityTable(r);
  study.Notices = r.Notices;
  return study;
}

}  // namespace vostrel
