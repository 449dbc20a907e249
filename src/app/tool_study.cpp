/*
 * Runs parameter sweeps and sensitivity studies of a model from the command line, and prints the
 * table of parameters a study may vary. StudyTool loads the model through a scenario runner,
 * settles the table's path and parses the parameters into sweep axes or sensitivity parameters. It
 * checks every file the study will write against the command's inputs before any scenario runs.
 * Each finished scenario is passed to a progress callback, which draws a terminal line and returns
 * false once Ctrl-C has set the shared flag. The rows finished are then printed and written, and
 * the exit code tells whether the study was complete, failed or interrupted.
 */
#include "app/tool_study.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include "app/tool_support.h"
#include "model/vostrel.h"
#include "scenario/command_inputs.h"
#include "scenario/scenario_charts.h"
#include "scenario/scenario_runner.h"
#include "scenario/scenario_study.h"
#include "scenario/scenario_table.h"
#include "scripting/script_parameters.h"
#include "util/errors.h"
#include "util/filenames.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

// This flag is written by the signal handler and read by the progress line. volatile sig_atomic_t
// is the type a handler may safely set.
volatile std::sig_atomic_t gInterrupted = 0;

// The handler only sets the flag; the runner stops at its next progress call.
extern "C" void OnInterrupt(int) { gInterrupted = 1; }

// Ctrl-C asks the study to stop after the scenario in progress, while this lives.
class TInterruptScope {
 public:
  // The flag is cleared so that an earlier interrupt cannot stop this study. The previous handler
  // is kept and put back by the destructor, and copying is deleted so it is restored only once.
  TInterruptScope() {
    gInterrupted = 0;
    previous_ = std::signal(SIGINT, OnInterrupt);
  }
  ~TInterruptScope() { std::signal(SIGINT, previous_); }
  TInterruptScope(const TInterruptScope&) = delete;
  TInterruptScope& operator=(const TInterruptScope&) = delete;

 private:
  void (*previous_)(int) = SIG_DFL;
};

// "Scenario 3/12 done (K@all=400)" on standard error when it is a terminal.
class TStudyProgressLine {
 public:
  // The line is drawn only when standard error is a terminal, so a redirected stream gets no
  // escape codes.
  TStudyProgressLine() : enabled_(isatty(STDERR_FILENO) == 1) {}
  ~TStudyProgressLine() {
    // The last progress line is erased, so later messages start on a clean line.
    if (drawn_) std::fprintf(stderr, "\r\033[K");
  }
  TStudyProgressLine(const TStudyProgressLine&) = delete;
  TStudyProgressLine& operator=(const TStudyProgressLine&) = delete;
  bool operator()(int done, int total, const std::string& what) {
    if (enabled_) {
      // "\r" returns to the line's start and "\033[K" erases to its end, so each call overwrites
      // the last one.
      std::fprintf(stderr, "\r\033[KScenario %d/%d done (%s)%s", done, total, what.c_str(),
                   gInterrupted ? ", stopping" : "");
      std::fflush(stderr);
      drawn_ = true;
    }
    // Returning false after Ctrl-C tells the runner to stop after this scenario.
    return gInterrupted == 0;
  }

 private:
  bool enabled_;
  bool drawn_ = false;
};

void WriteLines(const std::vector<std::string>& lines, std::ostream& out) {
  for (const std::string& l : lines) out << l << '\n';
}

// The table is saved as a model is: through a temporary file and a rename, so that a failed
// write leaves the previous table, and never through a symbolic link.
bool WriteCsv(const std::vector<std::string>& lines, const std::string& path) {
  std::string bytes;
  // Each line of the table ends in CR LF.
  for (const std::string& l : lines) bytes += l + "\r\n";
  try {
    SafeWriteFile(path, bytes);
  } catch (const std::exception& e) {
    std::cerr << "vostrel: cannot write " << path << " (" << e.what() << ")\n";
    return false;
  }
  return true;
}

void Notify(const std::vector<std::string>& notices) {
  for (const std::string& n : notices) std::cerr << "vostrel: notice: " << n << '\n';
}

int Refuse(const std::string& message) {
  std::cerr << "vostrel: " << message << '\n';
  // Exit code 2 marks a refused parameter or output file.
  return 2;
}

}  // namespace

int ParametersTool(std::ostream& out) {
  WriteLines(ScriptParameterLines(), out);
  return 0;
}

int StudyTool(const std::string& modelFile, const TStudyToolOptions& o, std::ostream& out) {
  TScenarioRunner runner(modelFile, {o.Seed, o.Workers});
  std::string error;
  if (!runner.Load(error)) {
    std::cerr << "vostrel: " << error << '\n';
    return 1;
  }
  const std::string stem = ChangeFileExt(modelFile, "");
  // A given --out must end in .csv and must not be an input. The default name is checked with the
  // other outputs below.
  if (!o.Out.empty())
    if (const std::string problem = OutputFileProblem(o.Out, "table file", {".csv"}, modelFile, &runner.Base());
        !problem.empty())
      return Refuse(problem);
  // The default table sits beside the model, named after it. For example, "pond.mp" gives
  // "pond-Sweep.csv" or "pond-Sensitivity.csv".
  const std::string csvPath = !o.Out.empty() ? o.Out : stem + (o.Sensitivity ? "-Sensitivity.csv" : "-Sweep.csv");
  // Charts and kept models are named from the table's path without its extension, such as
  // "pond-Sweep-Tornado.svg".
  const std::string prefix = ChangeFileExt(csvPath, "");
  TStudyProgress progress;
  TStudyProgressLine line;
  progress.Step = [&line](int done, int total, const std::string& what) { return line(done, total, what); };
  if (o.KeepModels) {
    progress.KeepFolder = ExtractFilePath(csvPath);
    progress.KeepBase = ExtractFileName(prefix);
  }
  // A parameter may be named as a script names it (carrying_capacity@2 for K@2).
  std::vector<std::string> names;
  for (const std::string& p : o.Parameters) names.push_back(StudyParameterText(p));
  std::vector<TScenarioParameter> parameters;
  std::vector<TSweepAxis> axes;
  if (o.Sensitivity) {
    if (!ParseSensitivityParameters(names, runner.Base(), parameters, error)) return Refuse(error);
  } else {
    // Only a sweep needs named parameters; a sensitivity study may be given none.
    if (o.Parameters.empty()) return Refuse("--sweep needs at least one NAME=FROM:TO:COUNT");
    if (!ParseSweepAxes(names, runner.Base(), axes, error)) return Refuse(error);
  }
  // Every file the study will write, the default names too, before the first run.
  TCommandInputs inputs;
  inputs.AddModel(modelFile, &runner.Base());
  std::vector<std::string> outputs{csvPath};
  if (o.Sensitivity) {
    if (o.Charts) outputs.push_back(prefix + "-Tornado.svg");
    for (std::string& kept : SensitivityKeptModels(progress, parameters)) outputs.push_back(std::move(kept));
  } else {
    if (o.Charts)
      for (std::string& chart : SweepChartFiles(prefix)) outputs.push_back(std::move(chart));
    int64_t total = 1;
    // The product of the axis counts is capped at kMaxScenarios after each multiplication, so it
    // stays bounded. For example, counts of 5 and 4 give 20 scenarios.
    for (const TSweepAxis& a : axes) total = std::min<int64_t>(total * a.Count, kMaxScenarios);
    for (std::string& kept : SweepKeptModels(progress, int(total))) outputs.push_back(std::move(kept));
  }
  // An output that is also an input is refused before the first run.
  if (const std::string problem = inputs.Problem(outputs, "output file"); !problem.empty()) return Refuse(problem);

  TInterruptScope interrupt;
  std::vector<std::string> csv, text;
  bool complete = false;
  try {
    if (o.Sensitivity) {
      const TSensitivityResult r = RunSensitivity(runner, parameters, o.Change, progress);
      if (r.Refused) return Refuse(r.Error);
      Notify(r.Notices);
      csv = SensitivityCsv(r);
      text = SensitivityText(r);
      if (o.Charts && !r.Rows.empty()) SaveTornadoChart(r, prefix + "-Tornado.svg", o.Colors);
      complete = r.Complete;
      error = r.Error;
    } else {
      const TSweepResult r = RunSweep(runner, axes, progress);
      if (r.Refused) return Refuse(r.Error);
      Notify(r.Notices);
      csv = SweepCsv(axes, r.Rows);
      text = SweepText(axes, r.Rows);
      if (o.Charts) SaveSweepCharts(axes, r.Rows, prefix, o.Colors);
      // A sweep is complete when it has a row for every scenario counted.
      complete = int(r.Rows.size()) == r.Total;
      error = r.Error;
    }
  } catch (const std::exception& e) {
    std::cerr << "vostrel: " << e.what() << '\n';
    return 1;
  }
  // The output is printed and the table written even after an error or interruption, so the
  // finished rows are kept.
  WriteLines(o.Csv ? csv : text, out);
  const bool written = WriteCsv(csv, csvPath);
  // A run error takes precedence over an interruption. An interruption then returns 130, the
  // shell's code for a process ended by SIGINT.
  if (!error.empty()) {
    std::cerr << "vostrel: " << error << '\n';
    return 1;
  }
  if (!complete) {
    std::cerr << "vostrel: interrupted; the table holds the scenarios finished\n";
    return 130;
  }
  return written ? 0 : 1;
}

}  // namespace vostrel
