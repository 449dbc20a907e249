#pragma once
// The comma-separated report of one kind: the report header with its lines in double
// quotes, then the kind's rows with the values separated by the regional list separator
// (no widths). The copy command of a result window puts it on the clipboard beside the text.

#include <string>
#include <vector>

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;
struct TScaleInfo;
struct TPlotSeries;

void MakeCSVReport(const TVostrel& model, const TPlotSettings& settings, const TPlotSeries& series,
                   TScaleInfo scaleInfo, PlotKind plot, std::vector<std::string>& strings);

}  // namespace vostrel
