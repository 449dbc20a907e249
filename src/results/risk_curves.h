#pragma once
// The probability curves of a run: the risk curves of the extinction, explosion, percent
// decline and low-harvest kinds, computed from the sorted per-replication minima, maxima and
// final totals, and the time-to curves, computed from the histograms of the first crossing
// of the quasi-extinction and quasi-explosion levels. Each fills the series of its kind with
// the curve, its confidence band and the single values the reports print; it returns false,
// with its message when `warn` is set, when the curve cannot be shown.

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
struct TScaleInfo;
struct TPlotSeries;

// pHarvestRisk, pIntExt, pTerExt, pIntExp, pTerExp, pIntDec, pTerDec.
bool FillRiskCurve(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, TPlotSeries& series, bool warn);

// pTimExt, pTimExp. The median time to the crossing is left in YBot[1].
bool FillTimeToCurve(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, TPlotSeries& series, bool warn);

// "Too few replications (at least 4 are needed)." when the model has fewer than 4.
bool EnoughReplications(const TVostrel& model, bool warn);

}  // namespace vostrel
