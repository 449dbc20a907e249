#pragma once
// The stochastic growth tool of the program: reads and prepares a model file and prints the
// stochastic growth rate of one population (the mean matrix's lambda, the small-noise
// approximation, the simulation estimate with its interval, the difference and the doubling
// or halving time), as text or as comma-separated lines, with a warning line when the two
// estimates disagree. Messages go through the reporting routines, so the report alone
// reaches `out`.

#include <ostream>
#include <string>
#include <vector>

#include "engine/analysis/stochastic_growth.h"

namespace vostrel {

class TVostrel;

// The report lines of a result for the model's population r.Pop.
std::vector<std::string> StochasticGrowthReport(const TVostrel& model, const TStochasticGrowth& r,
                                                const TStochasticGrowthOptions& options, bool csv);

// Returns 0 when the report was written; the reader's result code when the file could not be
// read; 1 when the model cannot be prepared or has no growth rate; 2 when options.Pop is not
// a population or the step count is too small.
int StochasticGrowthTool(const std::string& modelFile, const TStochasticGrowthOptions& options, bool csv,
                         std::ostream& out);

}  // namespace vostrel
