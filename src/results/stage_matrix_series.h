#pragma once
// The stage-matrix kinds (pPopMat, pSens, pElas, pSensElas, pDemoG and pRateOfIncrease to
// pAverageResidence): the analysis of the stage matrix of one population, or of the selected
// matrix for pDemoG, put into the series: lambda in YMid[0], and per stage the stable
// distribution (YUpp), the reproductive values (YTop), the initial distribution (YBot) and
// the average residence time (YLow). The sensitivities and elasticities stay in the
// analysis. The analysis itself is the engine's; the model is only read.

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
struct TPlotSeries;
struct TStageAnalysis;

inline bool IsStageMatrixKind(PlotKind kind) {
  return (kind >= pPopMat && kind <= pSensElas) || (kind >= pDemoG && kind <= pAverageResidence);
}

// Analyses population `pop` of a prepared model and fills the series. False, with "Graph not
// available (error in input data)" when `warn` is set, for a model whose input has errors or
// a population outside 1..Pops; false with "Not a structured model." for a model with one
// stage.
bool FillStageMatrixSeries(const TVostrel& model, PlotKind kind, int pop, TPlotSeries& series,
                           TStageAnalysis& analysis, bool warn);

}  // namespace vostrel
