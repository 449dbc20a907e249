#pragma once
// The text report of any kind that has one: the numbers report or the comma-separated report
// of a result kind, of a model display (its table, the stage-matrix report, the catastrophe
// summary), as the result and display windows show it on their text page.

#include <string>
#include <vector>

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;

// Kinds with a report: every result and display kind (1 to 38).
inline bool HasReport(PlotKind kind) { return kind >= pDDR && kind <= pTimExp; }

// Appends the report of `kind` with the settings' entry of the kind (its Index selects the
// population, time step or pooling). False when the kind cannot be shown (the message only
// with `warn`).
bool KindReport(TVostrel& model, TPlotSettings& settings, PlotKind kind, bool csv, std::vector<std::string>& lines,
                bool warn);

}  // namespace vostrel
