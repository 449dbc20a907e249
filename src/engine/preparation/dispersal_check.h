#pragma once
// The dispersal check before a run (CHKMIG for every population): rescales rates whose sum
// from a population exceeds what it can send, gives its warnings, and tells whether any
// dispersal can take place in the run.

#include "util/run_reporter.h"

namespace vostrel {

class TVostrel;

// Runs the check for every population (with warnings to the reporter when `warn`); true when
// any dispersal can take place (the model's MigUsed).
bool CheckAllDispersal(TVostrel& model, bool warn, TRunReporter& reporter);

// The check of one population m (1..Pops) alone, as the dispersal display runs it: its rates
// and slope are corrected in the model, its warnings given when `warn`; true when any
// dispersal from m can take place.
bool CheckDispersal(TVostrel& model, int m, bool warn, TRunReporter& reporter = DefaultRunReporter());

}  // namespace vostrel
