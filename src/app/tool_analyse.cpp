/*
 * Runs the --analyse and --analyse-matrix tools. Each builds a TMatrixAnalysisInput, either from
 * CSV files or from one population of a model read ready to run, and hands it to Report. Report
 * analyses the matrix, prints the report and, when a second matrix is given, a life table response
 * experiment. Large matrices get a time estimate first and a throttled progress line on standard
 * error, which is cleared before the report appears. Exit codes: 0 on success, 1 for an unreadable
 * file or a failed analysis, 2 for a missing population or time step, otherwise the model reader's
 * code.
 */
#include "app/tool_analyse.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "app/tool_check.h"
#include "batch/batch_progress.h"
#include "config/capacity.h"
#include "engine/analysis/population_matrix.h"
#include "engine/matrix/ltre.h"
#include "engine/matrix/matrix_analysis.h"
#include "engine/matrix/matrix_csv.h"
#include "model/vostrel.h"
#include "modelfile/result_codes.h"
#include "util/console.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Up to this many stages an analysis takes seconds.
constexpr int kQuickStages = 150;
// Measured on the development machine: a 400-stage matrix that converges slowly (the transient
// bounds over 2000 time steps) took 18 s of processor time, 80 s to 130 s while the machine
// was busy; 150 stages took 1 s, 300 stages 7 s.
constexpr double kSecondsAt400 = 18.0;
// At most four redraws a second.
constexpr double kRedrawInterval = 0.25;  // seconds

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// `progress` (when given) is cleared before the report is written.
int Report(const TMatrixAnalysisInput& input, const std::string& ltreTitle, const TDenseMatrix* other, bool csv,
           std::ostream& out, TAnalysisProgressLine* progress = nullptr) {
  const TMatrixAnalysis analysis = AnalyseMatrix(input);
  // The progress line is cleared before any report line, so the carriage-return text never mixes
  // with the report on a shared terminal.
  if (progress) progress->Finish();
  for (const std::string& line : MatrixAnalysisReport(input, analysis, csv)) out << line << '\n';
  // An invalid asymptotic analysis still prints its report, then ends with 1 without attempting
  // the life table response experiment.
  if (!analysis.Asymptotic.Valid) return 1;
  if (!other) return 0;
  // The experiment compares the analysed matrix against the other; its problem text goes through
  // ErrorMsg, not the report stream.
  const TLtre ltre = AnalyseLtre(input.Matrix, *other);
  if (!ltre.Valid) {
    ErrorMsg("Life table response experiment: " + ltre.Problem);
    return 1;
  }
  for (const std::string& line : LtreReport(input, ltreTitle, ltre, csv)) out << line << '\n';
  return 0;
}

}  // namespace

std::string LargeMatrixNote(int stages) {
  if (stages <= kQuickStages) return {};
  // Cubic scaling from the 400-stage measurement: 300 stages give 18 × 0.75³ ≈ 7.6 s, close to the
  // 7 s measured. 151 is the first stage count that gets a note.
  const double seconds = kSecondsAt400 * std::pow(stages / 400.0, 3.0);
  return "Note: the matrix has " + std::to_string(stages) + " stages; its analysis needs about " +
         DurationText(seconds) + " (minutes:seconds) of processor time, several times as long on a busy computer. " +
         "The time grows with the cube of the number of stages: up to " + std::to_string(kQuickStages) +
         " stages take seconds.";
}

TAnalysisProgressLine::TAnalysisProgressLine(int stages)
    : TAnalysisProgressLine(
          stages, [](std::string_view text) { ConsoleWrite(TConsoleStream::Err, text); },
          ConsoleIsTerminal(TConsoleStream::Err), SteadySeconds) {}

TAnalysisProgressLine::TAnalysisProgressLine(int stages, Writer write, bool enabled, Clock clock)
    : stages_(stages), write_(std::move(write)), enabled_(enabled && write_ != nullptr), clock_(std::move(clock)) {
  // start_ is only read while enabled_ is set, so a disabled line never calls the clock.
  if (enabled_) start_ = clock_();
}

void TAnalysisProgressLine::operator()(const char* step, int done, int total) {
  if (!enabled_) return;
  const double now = clock_();
  // Unlike the landscape line there is no quiet start: the first call draws at once, and later
  // ones wait at least a quarter second.
  if (drawn_ && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  drawn_ = true;
  std::string line = "\r" + std::to_string(stages_) + " stages: " + step;
  // Integer percentage: 1 of 3 gives 33. A total of zero or less omits the percentage, which also
  // avoids dividing by zero.
  if (total > 0) line += " " + std::to_string(100 * done / total) + "%";
  write_(line + "  elapsed " + DurationText(now - start_) + "\033[K");
}

void TAnalysisProgressLine::Finish() {
  if (!drawn_) return;
  write_("\r\033[K");
  drawn_ = false;
}

int AnalyseMatrixTool(const std::string& matrixFile, const TAnalyseOptions& options, std::ostream& out) {
  TMatrixAnalysisInput input;
  if (!ReadMatrixCsv(matrixFile, input.Matrix)) return 1;
  if (const std::string note = LargeMatrixNote(input.Matrix.n); !note.empty())
    ConsoleWrite(TConsoleStream::Err, note + "\n");
  TAnalysisProgressLine progress(input.Matrix.n);
  // The callback holds progress by reference; both live until this function returns, which covers
  // every use inside Report.
  input.Progress = [&progress](const char* step, int done, int total) { progress(step, done, total); };
  input.Title = "Matrix analysis of " + matrixFile;
  if (options.FecundityFile.empty()) {
    input.Split = SplitFirstRow(input.Matrix);
  } else {
    TDenseMatrix fecundity;
    if (!ReadMatrixCsv(options.FecundityFile, fecundity)) return 1;
    if (fecundity.n != input.Matrix.n) {
      ErrorMsg(options.FecundityFile + ": the fecundity matrix must have as many stages as the matrix");
      return 1;
    }
    // Assumes both matrices store their n × n elements row by row in a: index k is row k / n + 1,
    // column k % n + 1, so k = 5 in a 3-stage matrix is row 2, column 3.
    for (std::size_t k = 0; k < fecundity.a.size(); ++k)
      if (fecundity.a[k] > input.Matrix.a[k]) {
        ErrorMsg(options.FecundityFile + ": a fecundity is larger than the matrix element it is part of (row " +
                 std::to_string(k / std::size_t(fecundity.n) + 1) + ", column " +
                 std::to_string(k % std::size_t(fecundity.n) + 1) + ")");
        return 1;
      }
    input.Split = SplitByFecundity(input.Matrix, fecundity);
  }
  // Only the matrix tool passes its progress line; AnalyseModelTool reports without one.
  if (options.LtreFile.empty()) return Report(input, {}, nullptr, options.Csv, out, &progress);
  TDenseMatrix other;
  if (!ReadMatrixCsv(options.LtreFile, other)) return 1;
  return Report(input, "Life table response experiment: " + matrixFile + " against " + options.LtreFile, &other,
                options.Csv, out, &progress);
}

int AnalyseModelTool(const std::string& modelFile, const TAnalyseOptions& options, std::ostream& out) {
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TVostrel& m = *model;
  // Any code other than kReadOk from the model reader becomes the tool's exit code unchanged.
  if (const int code = ReadModelReadyToRun(m, modelFile); code != kReadOk) return code;
  auto exists = [&](int pop) {
    if (pop >= 1 && pop <= m.Pops) return true;
    ErrorMsg(Format("Population %d does not exist; the model has populations 1 to %d", {pop, m.Pops}));
    return false;
  };
  auto stepExists = [&](int step) {
    if (step >= 1 && step <= m.MaxDur) return true;
    ErrorMsg(Format("Time step %d does not exist; the model runs time steps 1 to %d", {step, m.MaxDur}));
    return false;
  };
  // An LtrePop of 0 means none was given; main turns an empty --ltre into 0. Because of
  // short-circuiting, only the first failing check prints an error.
  if (!exists(options.Pop) || (options.LtrePop != 0 && !exists(options.LtrePop))) return 2;
  if (!stepExists(options.Step) || (options.LtreStep != 0 && !stepExists(options.LtreStep))) return 2;
  TMatrixAnalysisInput input;
  if (!PopulationMatrixInput(m, options.Pop, input, options.Step)) return 1;
  input.Title += " of " + modelFile;
  if (options.LtrePop == 0 && options.LtreStep == 0) return Report(input, {}, nullptr, options.Csv, out);
  // Another population at the same step, or the same population at another step.
  const int otherPop = options.LtrePop != 0 ? options.LtrePop : options.Pop;
  const int otherStep = options.LtreStep != 0 ? options.LtreStep : options.Step;
  TMatrixAnalysisInput other;
  if (!PopulationMatrixInput(m, otherPop, other, otherStep)) return 1;
  const auto where = [](int pop, int step) {
    return "population " + std::to_string(pop) + " at time step " + std::to_string(step);
  };
  // Only the other input's matrix is used; its title and split are dropped.
  return Report(input,
                "Life table response experiment: " + where(options.Pop, options.Step) + " against " +
                    where(otherPop, otherStep),
                &other.Matrix, options.Csv, out);
}

}  // namespace vostrel
