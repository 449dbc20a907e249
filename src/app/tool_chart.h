#pragma once
// The chart tool of the program: reads a model file with its stored results and chart
// settings and saves the chart of one result or display kind as an SVG file, without any
// display. Messages go through the reporting routines (standard error when no window is
// shown).

#include <string>

#include "app/tool_support.h"
#include "report/chart/chart_palette.h"

namespace vostrel {

// The exit code when the chart file cannot be written.
inline constexpr int kChartCannotWrite = 7;

// `kind`: the kind's code or number, as for ReportTool (SimulationTrajectories too).
// `index`: the population, time step or pooling; -1 takes the kind's default. `outFile`: a
// name ending in ".svg". Returns 0 when the file was written; the reader's code when the model
// could not be read; 1 when the kind cannot be shown (nothing written); 2 for an unknown kind,
// an index out of the kind's range, stages that do not fit the kind or an output name without
// ".svg"; kChartCannotWrite when the file cannot be written (an old file of that name stays as
// it was).
int ChartTool(const std::string& modelFile, const std::string& kind, int index, const std::string& outFile,
              const TChartColors& colors, const TStageChoice& stages = {});

}  // namespace vostrel
