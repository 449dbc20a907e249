#pragma once
// The charts of an ensemble study, as SVG files in its folder: for every measure a bar chart of
// the parameters' partial rank correlation coefficients (largest effect on top) and a scatter
// plot of the measure against each parameter over the samples that ran.

#include <string>
#include <vector>

#include "ensemble/global_sensitivity.h"
#include "ensemble/study.h"
#include "util/output_folder.h"

namespace vostrel {

// `prcc[m]`: the coefficients of measure m; `x`: the samples' values; `y[m]`: measure m of each
// sample (NaN: not run). Returns the files written (names relative to the folder).
std::vector<std::string> SaveEnsembleCharts(const TStudy& study, const std::vector<std::vector<double>>& prcc,
                                            const TDesign& x, const std::vector<std::vector<double>>& y,
                                            const TOutputFolder& folder);
// Every chart the study may write into its folder.
std::vector<std::string> EnsembleChartNames(const TStudy& study);

}  // namespace vostrel
