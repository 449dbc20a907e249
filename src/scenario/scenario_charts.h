#pragma once
// The SVG charts of the studies: for a sweep, one chart per measure against the first
// parameter (a line for each combination of the other parameters' values); for a sensitivity
// analysis, a tornado chart of the expected minimum abundance. Files are written whole or not
// at all (SaveSvgFile); a file that cannot be written raises EInOutError.

#include <string>
#include <vector>

#include "report/chart/chart_palette.h"
#include "scenario/scenario_study.h"

namespace vostrel {

// Every chart a sweep may write: PREFIX-MEASURE.svg for every measure but the threshold.
std::vector<std::string> SweepChartFiles(const std::string& prefix);
// Writes those charts of measures that some row has a value of; returns the paths.
std::vector<std::string> SaveSweepCharts(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows,
                                         const std::string& prefix, const TChartColors& colors);

// Writes the tornado chart to `path`.
void SaveTornadoChart(const TSensitivityResult& result, const std::string& path, const TChartColors& colors);

}  // namespace vostrel
