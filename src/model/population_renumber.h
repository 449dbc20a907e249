#pragma once
// Renumbering the populations of a model: the same populations, listed in another order. It is
// a step the user chooses, since it changes which population is number 1 and so the stream of
// random numbers of a run. Everything indexed by population follows its population (the
// dispersal and correlation matrices, management actions, initial abundances and every setting
// a population holds); the results no longer match and are dropped.

#include <string>
#include <vector>

namespace vostrel {

class TVostrel;

// The order of populations along space: population numbers (from 1) in the order of a Hilbert
// curve over their coordinates.
std::vector<int> SpatialPopulationOrder(const TVostrel& model);

// Why the model's populations cannot be renumbered (empty when they can): a population whose
// relative dispersal comes from a file gives a column per target population, which would no
// longer match the numbers.
std::string RenumberProblem(const TVostrel& model);

// Lists the populations in `order` (population numbers from 1, each once). Returns false and
// changes nothing when `order` is not a permutation of 1..Pops or RenumberProblem is not empty.
bool RenumberPopulations(TVostrel& model, const std::vector<int>& order);

}  // namespace vostrel
