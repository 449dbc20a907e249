#pragma once
// The default constraints matrix (the constraints dialog's "Auto Fill"): which share of each
// stage-matrix element is a survival. Without separate sexes the first row (fecundities) is 0
// and everything else 1; with both sexes the value depends on whether the element leads from
// and to a female or a male stage, and on the mating system.

namespace vostrel {

class TVostrel;

// The default constraint of the element in `row` (to) and `col` (from) for the model's sex
// structure, mating system and female stages.
double DefaultConstraint(const TVostrel& model, int row, int col);
// Overwrites the Stages x Stages constraints matrix of the model.
void FillDefaultConstraints(TVostrel& model);

}  // namespace vostrel
