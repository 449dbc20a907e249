#pragma once
// The whole analysis of one projection matrix, as the command line, the scripting surface
// and the desktop program show it: the asymptotic analysis, the life history (when the
// matrix can be split into survival and fecundity) and the transient analysis for a
// starting vector, with a report as text or comma-separated lines.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/matrix/asymptotic_analysis.h"
#include "engine/matrix/life_history.h"
#include "engine/matrix/ltre.h"
#include "engine/matrix/stochastic_elasticity.h"
#include "engine/matrix/transient_analysis.h"

namespace vostrel {

struct TMatrixAnalysisInput {
  TDenseMatrix Matrix;
  std::optional<TMatrixSplit> Split;  // none: no life history
  std::vector<double> Start;          // stage abundances at time 0; empty: the stable distribution
  std::vector<std::string> StageNames;  // empty: "1", "2", ...
  std::string Title;                  // what the matrix is, for the report
  // For a model's population: a fresh sampler of its matrices as the model's stochasticity
  // draws them, and their mean; without one there are no stochastic elasticities.
  std::function<TMatrixSampler()> StochasticSampler;
  TDenseMatrix StochasticMean;
  int StochasticSteps = 20000, StochasticBurnIn = 1000;
  // Hears of each step of the analysis (a large matrix takes minutes).
  TAnalysisProgress Progress;
};

struct TMatrixAnalysis {
  TAsymptoticAnalysis Asymptotic;
  std::optional<TLifeHistory> LifeHistory;
  std::string SplitHow;
  TTransientAnalysis Transient;
  int TransientSteps = 0;
  // Of a model's population, whose matrices the model's stochasticity draws.
  std::optional<TStochasticElasticities> Stochastic;
};

TMatrixAnalysis AnalyseMatrix(const TMatrixAnalysisInput& input);

// The report lines: text for reading, or CSV (one "section,row,column,value" table).
std::vector<std::string> MatrixAnalysisReport(const TMatrixAnalysisInput& input, const TMatrixAnalysis& analysis,
                                              bool csv);
// The lines of a life table response experiment of `input`'s matrix against another (CSV:
// the same table's rows, without its heading line).
std::vector<std::string> LtreReport(const TMatrixAnalysisInput& input, const std::string& title, const TLtre& ltre,
                                    bool csv);

}  // namespace vostrel
