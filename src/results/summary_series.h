#pragma once
// The summary kinds of a run: mean, plus and minus one standard deviation, maximum and
// minimum of the total abundance, the harvest and the occupancy over time, of the abundance
// of every population at one time step, of the local occupancy and the local extinction
// duration of every population, and of the final stage abundances; and the average stage
// abundances over time. Each fills the series of its kind and may correct the selector of
// its settings (a population or time step out of range).

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
struct TScaleInfo;
struct TPlotSeries;

// pTraj, pHarv, pOcc: one point per time step (thinned to at most 8005 points).
void FillTimeSummary(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, TPlotSeries& series);
// pStruct, pLocOcc, pYrBelow: one point per population.
void FillPopulationSummary(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, TPlotSeries& series);
// pAveStage.
void FillAverageStageAbundances(const TVostrel& model, const TScaleInfo& scaleInfo, TPlotSeries& series);
// pStages; false ("Not a structured model." when `warn` is set) for a model with one stage.
bool FillFinalStageAbundances(const TVostrel& model, TScaleInfo& scaleInfo, TPlotSeries& series, bool warn);

}  // namespace vostrel
