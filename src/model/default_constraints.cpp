/*
 * Computes the default constraint for each stage-matrix element and writes the whole Stages x
 * Stages matrix, with rows and columns numbered from 1.
 */
#include "model/default_constraints.h"

#include "model/vostrel.h"

namespace vostrel {

// Stages 1..femaleStages are female.
double DefaultConstraint(const TVostrel& model, int row, int col) {
  if (model.SexStructure != SexStructureType::TwoSexes) return row == 1 ? 0.0 : 1.0;
  const int females = int(model.FemaleStages);
  const bool fromFemale = col <= females, toFemale = row <= females;
  const bool polyandrous = model.MatingSystem == MatingSystemType::Polyandrous;
  // For example, with 2 female stages and no polyandry: (1,1) gives 0, (2,1) gives 1, male to
  // female (1,3) gives 1, and female to male (3,1) gives 0.
  if (fromFemale && toFemale) return polyandrous || row != 1 ? 1.0 : 0.0;
  if (!fromFemale && toFemale) return polyandrous ? 0.0 : 1.0;
  if (fromFemale && !toFemale) return polyandrous ? 1.0 : 0.0;
  // Under polyandry, the first male stage's row gives 0 from male stages; every other male-to-male
  // element gives 1.
  return polyandrous && row == females + 1 ? 0.0 : 1.0;  // male to male
}

void FillDefaultConstraints(TVostrel& model) {
  const int n = model.Stages();
  for (int row = 1; row <= n; ++row)
    for (int col = 1; col <= n; ++col)
      model.ConstraintsMatrix.SetRCCells(uint32_t(row), uint32_t(col), DefaultConstraint(model, row, col));
}

}  // namespace vostrel
