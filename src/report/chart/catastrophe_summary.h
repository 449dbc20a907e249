#pragma once
// The catastrophe summary (the text of the "Catastrophes" display and of its reports): for
// every population and each of the two catastrophes, its extent, its probability at the
// population's time since the last occurrence, what it affects and by how much (survivors by
// stage, the transition matrix following it with its lambda, dispersal and carrying capacity).

#include <string>
#include <vector>

#include "model/rg_types.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;

// Appends the summary of every population to `strings`.
void ShowCatastr(TVostrel& model, std::vector<std::string>& strings);

// The block of catastrophe `catNum` of population `popIdx`. The arguments are as ShowCatastr
// gathers them: the model's catastrophe (name, kind, probability, effects, spread), the
// population's own stage multipliers, the effect matrices of the catastrophe and the
// population's own probability, at the time index IncTimeSCat. Prepares the model first; with
// input errors it gives "Information not available (error in input data)" and writes nothing.
void ShowSingleCatastrophe(TVostrel& model, std::vector<std::string>& strings, int popIdx, int catNum,
                           const std::string& catName, CatKind catType, double catProb, TCatastropheEffects catEffx,
                           const ArrayPtrR& locCatEff, const MatrixR& locCatEffMat, const MatrixR& locCatEffNst,
                           double locLocCatPr, TCatSpread spread, uint32_t IncTimeSCat);

}  // namespace vostrel
