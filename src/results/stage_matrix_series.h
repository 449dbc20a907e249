#pragma once
// The stage-matrix kinds (pPopMat, pSens, pElas, pSensElas, pDemoG and pRateOfIncrease to
// pAverageResidence): the analysis of the stage matrix of the current population (PopIndex),
// or of the selected matrix for pDemoG, put into the series: lambda in YMid[0], and per stage
// the stable distribution (YUpp), the reproductive values (YTop), the initial distribution
// (YBot) and the average residence time (YLow). The analysis itself is the engine's.

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
struct TPlotSeries;
struct TStageAnalysis;

inline bool IsStageMatrixKind(PlotKind kind) {
  return (kind >= pPopMat && kind <= pSensElas) || (kind >= pDemoG && kind <= pAverageResidence);
}

// Prepares the model (keeping PopIndex), analyses the stages and fills the series. False,
// with "Graph not available (error in input data)" when `warn` is set, for a model whose
// input has errors or without a current population; false with "Not a structured model."
// for a model with one stage. For pSens and pElas the model's TMatr afterwards holds the
// sensitivities or the elasticities.
bool FillStageMatrixSeries(TVostrel& model, PlotKind kind, TPlotSeries& series, TStageAnalysis& analysis, bool warn);

}  // namespace vostrel
