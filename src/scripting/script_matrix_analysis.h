#pragma once
// The matrix analysis for a script: of a population of a model, or of a matrix the script
// gives as rows of numbers (with its fecundity part and a starting vector when it has them),
// optionally with a life table response experiment against a second matrix.

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/matrix/matrix_analysis.h"

namespace vostrel {

class TScriptModel;

using TScriptRows = std::vector<std::vector<double>>;

struct TScriptMatrixAnalysis {
  TMatrixAnalysisInput Input;
  TMatrixAnalysis Analysis;
  std::optional<TLtre> Ltre;
};

// Asked every kScriptAnalysisCheck matrices the stochastic elasticities draw (the long part of
// a population's analysis); false stops the analysis with EScriptAnalysisStopped.
using TScriptGoing = std::function<bool()>;
inline constexpr int kScriptAnalysisCheck = 256;

class EScriptAnalysisStopped : public std::runtime_error {
 public:
  EScriptAnalysisStopped() : std::runtime_error("The analysis was stopped") {}
};

// The population's matrix at time step `step`; an LTRE against another population at that step
// (`ltrePopulation`) or against the same population at another step (`ltreStep`). Raises
// EScriptError: Index for a population or time step that does not exist, Value for a model that
// cannot be prepared or has one stage, a matrix that cannot be analysed, or both comparisons.
TScriptMatrixAnalysis ScriptAnalysePopulation(const TScriptModel& model, int population, int ltrePopulation = 0,
                                              int step = 1, int ltreStep = 0, const TScriptGoing& going = {});

// Raises EScriptError (Value) naming the argument for a matrix that is not square, holds a
// negative or non-finite number, or a fecundity larger than its element, and for a start of
// the wrong length.
TScriptMatrixAnalysis ScriptAnalyseMatrix(const TScriptRows& matrix, const std::optional<TScriptRows>& fecundity,
                                          const std::vector<double>& start, const std::optional<TScriptRows>& ltre);

// Rows of a matrix, for the bindings.
TScriptRows RowsOf(const TDenseMatrix& matrix);

}  // namespace vostrel
