#pragma once
// The header of the numbers report and the comma-separated report: the result stamp, the
// model's title and comments, the populations, replications and duration, and the title of
// the kind being reported (with the population, time step, stage or threshold it shows).

#include <string>
#include <vector>

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;
struct TScaleInfo;

// A line of 59 "=" characters.
extern const std::string DoubleLine;

// Appends the 13 header lines; with `quoted` every non-empty line is enclosed in double
// quotes. Returns the number of populations in the total (the header names it). The
// population of pTraj and the time step of pStruct are read from `settings` (the callers
// keep them equal to the copy's index).
int MakeReportHeader(const TVostrel& model, const TPlotSettings& settings, const TScaleInfo& scaleInfo, PlotKind plot,
                      std::vector<std::string>& strings, bool quoted);

// The stages a vital-rate display shows: "row 2 (Juveniles), column 1 (Adults)" for the
// density dependence in vital rates (StageB, StageA), "fecundity of stage 1 (Adults),
// survival of stage 2 (Juveniles)" for the change in vital rates; empty for other kinds.
std::string StageChoiceText(const TVostrel& model, const TScaleInfo& scaleInfo, PlotKind plot);

// The kind's title as the header shows it.
std::string ReportTitle(const TVostrel& model, const TPlotSettings& settings, const TScaleInfo& scaleInfo,
                        PlotKind plot);

}  // namespace vostrel
