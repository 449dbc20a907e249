#pragma once
// The numbers report of one kind: the report header, then the kind's fixed-width table of
// the series as Plotting left them (and, for the trajectory and harvest summaries, the
// percentiles of the final total and the harvest totals).

#include <string>
#include <vector>

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;
struct TScaleInfo;
struct TPlotSeries;

void Print(const TVostrel& model, const TPlotSettings& settings, const TPlotSeries& series, TScaleInfo scaleInfo,
           PlotKind plot, std::vector<std::string>& strings);

}  // namespace vostrel
