#pragma once
// Applying an edited population list to the model: the populations dialog (OK, Apply) and the
// deletion of a population by number in batch runs share it. The list holds copies of the
// model's populations; each copy remembers the position it had in the model when the list
// was loaded (Index(), 0 for a population added or duplicated in the list). References to
// populations (management actions, the dispersal and correlation matrices, the initial
// abundances) follow their populations to their new positions; a duplicate takes its source's
// initial abundances.

#include <cstdint>
#include <vector>

#include "model/population.h"

namespace vostrel {

class TVostrel;

// Copies of populations 1..Pops of the model, each remembering its position.
std::vector<TPopulation> LoadPopulationCopies(TVostrel& model);

// Writes the edited list into the model: rewrites the references to populations when the
// number or order changed, sets Pops, copies every population into the model (setting
// VitalChange and InputChanged where it differs) and makes each copy remember its present
// position, so that a further apply of the same list moves only what moved since.
// `sources`, when given, holds for each list entry the position in the model of the population
// it duplicates (0: none); such an added entry takes that population's initial stage abundances.
// A list longer than the model's capacity raises ERangeError.
void ApplyPopulationList(TVostrel& model, std::vector<TPopulation>& list, const std::vector<uint32_t>& sources = {});

// Removes population `index` (from 1) by applying the model's list without it. An index
// outside 1..Pops gives the complaint "Index of population to delete is greater than
// population count" and changes nothing. True when the population was deleted.
bool DeletePopulation(TVostrel& model, int index);

}  // namespace vostrel
