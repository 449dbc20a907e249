/*
 * Builds a TMatrixAnalysisInput either from a model's population matrix or from rows of numbers a
 * script gives, then hands it to AnalyseMatrix. When a second matrix is given, it adds an LTRE
 * against that matrix. Every refusal is an EScriptError whose message list holds its own text. For
 * a population, the reader's messages are routed into a TScriptMessages while the matrices are
 * read. The stochastic sampler is wrapped so that a script callback can stop its long run of
 * draws.
 */
#include "scripting/script_matrix_analysis.h"

#include <cmath>
#include <string>

#include "engine/analysis/population_matrix.h"
#include "model/vostrel.h"
#include "scripting/script_error.h"
#include "scripting/script_messages.h"
#include "scripting/script_model.h"

namespace vostrel {

namespace {

// The text is also the error's only message, so a script reading the messages sees why the call
// was refused.
[[noreturn]] void Refuse(TScriptErrorKind kind, const std::string& text) { throw EScriptError(kind, text, {text}); }

// The number of rows fixes the size n, and each row must hold exactly n numbers. For example,
// {{1,2},{3}} is refused with "row 2 has 1 numbers for 2 rows". Positions in messages count from
// 1.
TDenseMatrix DenseOf(const TScriptRows& rows, const char* name) {
  const int n = int(rows.size());
  if (n == 0) Refuse(TScriptErrorKind::Value, std::string(name) + " is empty");
  TDenseMatrix m(n);
  for (int i = 0; i < n; ++i) {
    const std::vector<double>& row = rows[std::size_t(i)];
    if (int(row.size()) != n)
      Refuse(TScriptErrorKind::Value, std::string(name) + " must be square: row " + std::to_string(i + 1) + " has " +
                                          std::to_string(row.size()) + " numbers for " + std::to_string(n) + " rows");
    for (int j = 0; j < n; ++j) {
      const double x = row[std::size_t(j)];
      // NaN and infinities fail isfinite, so they are refused together with negative numbers.
      if (!std::isfinite(x) || x < 0)
        Refuse(TScriptErrorKind::Value, std::string(name) + "[" + std::to_string(i + 1) + "," + std::to_string(j + 1) +
                                            "] must be a nonnegative number");
      m(i, j) = x;
    }
  }
  return m;
}

TScriptMatrixAnalysis Analyse(TMatrixAnalysisInput input, const std::optional<TDenseMatrix>& other) {
  TScriptMatrixAnalysis r;
  r.Input = std::move(input);
  r.Analysis = AnalyseMatrix(r.Input);
  // The LTRE is computed only after the main analysis is valid, and its problem text is prefixed
  // with "ltre: ".
  if (!r.Analysis.Asymptotic.Valid) Refuse(TScriptErrorKind::Value, r.Analysis.Asymptotic.Problem);
  if (other) {
    r.Ltre = AnalyseLtre(r.Input.Matrix, *other);
    if (!r.Ltre->Valid) Refuse(TScriptErrorKind::Value, "ltre: " + r.Ltre->Problem);
  }
  return r;
}

// The sampler's draws, asking `going` every kScriptAnalysisCheck of them.
std::function<TMatrixSampler()> Asking(const TScriptGoing& going, std::function<TMatrixSampler()> sampler) {
  // Each call of the returned factory makes a fresh draw function with its own count starting at
  // 0. With kScriptAnalysisCheck 256, going is asked before draws 256, 512 and so on, and a false
  // answer throws before that draw happens.
  return [going, sampler = std::move(sampler)]() -> TMatrixSampler {
    return [going, draw = sampler(), count = 0](TDenseMatrix& matrix) mutable {
      if (++count % kScriptAnalysisCheck == 0 && !going()) throw EScriptAnalysisStopped();
      draw(matrix);
    };
  };
}

}  // namespace

TScriptRows RowsOf(const TDenseMatrix& matrix) {
  TScriptRows rows(std::size_t(matrix.n), std::vector<double>(std::size_t(matrix.n)));
  for (int i = 0; i < matrix.n; ++i)
    for (int j = 0; j < matrix.n; ++j) rows[std::size_t(i)][std::size_t(j)] = matrix(i, j);
  return rows;
}

TScriptMatrixAnalysis ScriptAnalysePopulation(const TScriptModel& model, int population, int ltrePopulation, int step,
                                              int ltreStep, const TScriptGoing& going) {
  // A model that preparation rejected is refused before any index is checked.
  if (!model.Ready()) Refuse(TScriptErrorKind::Value, "Error in input data");
  const int pops = model.Model().Pops;
  auto check = [&](int pop) {
    if (pop < 1 || pop > pops)
      Refuse(TScriptErrorKind::Index, "Population " + std::to_string(pop) +
                                          " does not exist; the model has populations 1 to " + std::to_string(pops));
  };
  check(population);
  // An ltrePopulation of 0 means no comparison population, so only a nonzero value is checked.
  if (ltrePopulation != 0) check(ltrePopulation);
  const int steps = model.Model().MaxDur;
  // An ltreStep of 0 makes the loop check step twice. The range checks run before the both-given
  // check, so a bad index is reported as Index even when both comparisons are given.
  for (int t : {step, ltreStep == 0 ? step : ltreStep})
    if (t < 1 || t > steps)
      Refuse(TScriptErrorKind::Index, "Time step " + std::to_string(t) + " does not exist; the model runs time steps 1 to " +
                                          std::to_string(steps));
  if (ltrePopulation != 0 && ltreStep != 0)
    Refuse(TScriptErrorKind::Value, "ltre and ltre_step compare with one matrix: give one");
  // The second matrix takes whichever comparison is given and keeps the other value from the main
  // one. For example, population 2, step 1 and ltreStep 5 compare population 2 at step 1 with
  // population 2 at step 5.
  const bool compare = ltrePopulation != 0 || ltreStep != 0;
  TScriptMessages messages;
  TMatrixAnalysisInput input, other;
  bool read = false;
  {
    const TMessageRoute route(messages);
    // The && reads the second matrix only when the first read succeeded, and only when a
    // comparison is asked.
    read = PopulationMatrixInput(model.Model(), population, input, step) &&
           (!compare || PopulationMatrixInput(model.Model(), ltrePopulation != 0 ? ltrePopulation : population, other,
                                              ltreStep != 0 ? ltreStep : step));
  }
  if (!read) throw EScriptError(TScriptErrorKind::Value, "No matrix analysis", messages.Take());
  // The sampler is wrapped only when a callback was given and the input has a stochastic sampler
  // at all.
  if (going && input.StochasticSampler) input.StochasticSampler = Asking(going, std::move(input.StochasticSampler));
  return Analyse(std::move(input), compare ? std::optional<TDenseMatrix>(other.Matrix) : std::nullopt);
}

TScriptMatrixAnalysis ScriptAnalyseMatrix(const TScriptRows& matrix, const std::optional<TScriptRows>& fecundity,
                                          const std::vector<double>& start, const std::optional<TScriptRows>& ltre) {
  TMatrixAnalysisInput input;
  input.Matrix = DenseOf(matrix, "matrix");
  if (fecundity) {
    const TDenseMatrix f = DenseOf(*fecundity, "fecundity");
    if (f.n != input.Matrix.n) Refuse(TScriptErrorKind::Value, "fecundity must have as many stages as matrix");
    // The index k walks the flat storage row by row. For example, with n 3, k 5 is reported as
    // [2,3].
    for (std::size_t k = 0; k < f.a.size(); ++k)
      if (f.a[k] > input.Matrix.a[k])
        Refuse(TScriptErrorKind::Value, "fecundity[" + std::to_string(k / std::size_t(f.n) + 1) + "," +
                                            std::to_string(k % std::size_t(f.n) + 1) +
                                            "] is larger than the matrix element it is part of");
    input.Split = SplitByFecundity(input.Matrix, f);
  } else {
    // Without a fecundity matrix, the split falls back to SplitFirstRow.
    input.Split = SplitFirstRow(input.Matrix);
  }
  if (!start.empty()) {
    if (int(start.size()) != input.Matrix.n)
      Refuse(TScriptErrorKind::Value, "start must have one abundance per stage (" + std::to_string(input.Matrix.n) + ")");
    double total = 0.0;
    for (double x : start) {
      if (!std::isfinite(x) || x < 0) Refuse(TScriptErrorKind::Value, "start must hold nonnegative numbers");
      total += x;
    }
    // An empty start leaves input.Start unset. A given start must have a positive total.
    if (total <= 0.0) Refuse(TScriptErrorKind::Value, "start must not be all zero");
    input.Start = start;
  }
  std::optional<TDenseMatrix> other;
  if (ltre) other = DenseOf(*ltre, "ltre");
  return Analyse(std::move(input), other);
}

}  // namespace vostrel
