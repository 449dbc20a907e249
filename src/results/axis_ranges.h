#pragma once
// The automatic axis ranges of a kind: with AutoScale set, the ranges follow the series just
// computed (the band or the extremes where the kind has them); the probability kinds stop a
// little above 1; the stage kinds get a range of whole stages. Every maximum is made to
// exceed its minimum, so that a chart never has an empty range.

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
struct TScaleInfo;
struct TPlotSeries;

void AutoAxisRanges(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, const TPlotSeries& series);

}  // namespace vostrel
