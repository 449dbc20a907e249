#pragma once
// The matrix analysis tools of the program: `--analyse` analyses a population's stage matrix
// of a model (split into survival and fecundity by the model's constraints matrix, starting
// from the population's initial abundances), `--analyse-matrix` a matrix in a CSV file
// (engine/matrix/matrix_csv.h; the fecundity part from a second file, else from the first row). Either compares with a second
// matrix by a life table response experiment when asked. The report goes to `out`, messages
// through the reporting routines.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace vostrel {

struct TAnalyseOptions {
  int Pop = 1;
  int LtrePop = 0;              // --ltre N with a model: compare with population N
  int Step = 1;                 // --step T with a model: the time step of the matrix
  int LtreStep = 0;             // --ltre-step T: compare with the same population at step T
  std::string FecundityFile;    // --fecundity F.csv with --analyse-matrix
  std::string LtreFile;         // --ltre B.csv with --analyse-matrix
  bool Csv = false;
};

// 0 when the report was written; the reader's code when the model could not be read; 1 when
// the matrix cannot be analysed; 2 for a population or time step that does not exist.
int AnalyseModelTool(const std::string& modelFile, const TAnalyseOptions& options, std::ostream& out);
// 0 when the report was written; 1 when a file cannot be read or the matrix analysed.
int AnalyseMatrixTool(const std::string& matrixFile, const TAnalyseOptions& options, std::ostream& out);

// The time of an analysis grows with the cube of the number of stages (a matrix product per time
// step of the transient bounds, a matrix inverse per point of the Kreiss bound's search): 150
// stages take a second or so, 400 stages 20 seconds of processor time and up to two minutes on a
// busy computer. The note given on standard error before the analysis of a matrix of more than
// 150 stages, with the time to expect; empty for a smaller one.
std::string LargeMatrixNote(int stages);

// The progress of a long analysis on one line of standard error when it is a terminal ("400
// stages: Kreiss bound over every starting vector 45%  elapsed 1:02"), redrawn at most four
// times a second, cleared at the end.
class TAnalysisProgressLine {
 public:
  using Clock = std::function<double()>;  // seconds on a steady clock
  using Writer = std::function<void(std::string_view text)>;

  explicit TAnalysisProgressLine(int stages);
  // Draws with `write` when `enabled` (tests pass their own writer and clock).
  TAnalysisProgressLine(int stages, Writer write, bool enabled, Clock clock);
  ~TAnalysisProgressLine() { Finish(); }
  TAnalysisProgressLine(const TAnalysisProgressLine&) = delete;
  TAnalysisProgressLine& operator=(const TAnalysisProgressLine&) = delete;

  // The analysis's progress callback: `done` of `total` parts of `step` (total 0: not counted).
  void operator()(const char* step, int done, int total);
  // Clears the line (once something was drawn).
  void Finish();

 private:
  int stages_;
  Writer write_;
  bool enabled_;
  Clock clock_;
  double start_ = 0, lastDraw_ = 0;
  bool drawn_ = false;
};

}  // namespace vostrel
