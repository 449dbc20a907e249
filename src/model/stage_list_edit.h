#pragma once
// Applying an edited stage list to the model. Each stage of the edited list knows the number
// it had before editing (0 for an added stage); the stage-indexed data of the model follows
// its stages to their new numbers: the stage and st.dev. matrices, the constraints matrix,
// the initial abundances, the catastrophe effects and the stage ranges of the management
// actions. Values of removed stages are dropped; added stages get 0, or 1 as catastrophe
// effects (which are multipliers).

#include <cstdint>
#include <vector>

#include "model/stage.h"

namespace vostrel {

class TVostrel;

// oldIndices[i] is the old number of new stage i + 1, or 0 for an added stage. Sets Stages to
// the new count. When the count changed or a stage moved or was removed, every MatrixChanged
// flag and InputChanged are set. An old number outside the old stage list, a repeated old
// number or too many stages raise EAssertionFailed.
void RenumberStageData(TVostrel& model, const std::vector<uint32_t>& oldIndices);

// RenumberStageData with the stages' old numbers, then each stage's properties are written
// back; InputChanged is set when any of them changed. True when anything changed.
bool ApplyStageList(TVostrel& model, const std::vector<TStage>& stages);

}  // namespace vostrel
