#pragma once
// The eigen tool of the program: reads and prepares a model file and prints the eigen
// analysis of one population (its stage matrix, lambda, stable distribution, reproductive
// values, residence times, elasticities and sensitivities), as text or comma-separated
// lines. Messages go through the reporting routines (standard error when no window is
// shown), so the report alone reaches `out`.

#include <ostream>
#include <string>

namespace vostrel {

// Returns 0 when the report was written; the reader's result code when the file could not be
// read; 1 when the model has errors or fewer than 2 stages; 2 when pop is not a population.
int EigenTool(const std::string& modelFile, int pop, bool csv, std::ostream& out);

}  // namespace vostrel
