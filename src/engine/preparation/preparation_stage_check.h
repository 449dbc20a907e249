#pragma once
// The check and repair of stage matrices against the constraints matrix: no element below
// 0, no survival (element times its constraint) above 1, and the survivals of every column
// summing to at most 1. The driver and the model reader run it on every stage matrix before
// Convert, and the main window after the stage-matrix dialog.

#include <string>

#include "util/run_reporter.h"

namespace vostrel {

class TVostrel;

// Repairs stage matrix sMat (1..SMats) and marks it changed when anything was repaired; one
// complaint "Stage matrix N: ..." per kind of problem found (WinComplain, or the reporter's). With Override set only
// negative elements are repaired. A column whose survivals sum to more than 1 (beyond
// 0.000001) is scaled so that its survivals sum to 1 while its fecundities stay; the
// constraints cells of that column are rewritten to the new survival fractions.
void CheckStage(TVostrel& aModel, int sMat, TRunReporter& reporter = DefaultRunReporter());
// The problem CheckStage would repair in column `column` of stage matrix sMat, as its text
// ("A survival ... cannot be greater than one."), without repairing it; empty when there is
// none. For a change that must be refused rather than repaired.
std::string StageColumnProblem(const TVostrel& aModel, int sMat, int column);
// CheckStage for every stage matrix 1..SMats.
void CheckAllStages(TVostrel& aModel, TRunReporter& reporter = DefaultRunReporter());

}  // namespace vostrel
