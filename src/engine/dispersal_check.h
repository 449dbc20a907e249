#pragma once
// The dispersal check before a run (CHKMIG for every population): rescales rates whose sum
// from a population exceeds what it can send, gives its warnings, and tells whether any
// dispersal can take place in the run.

namespace vostrel {

class TVostrel;
class TRunReporter;

// Runs the check for every population (with warnings to the reporter when `warn`); true when
// any dispersal can take place (the model's MigUsed).
bool CheckAllDispersal(TVostrel& model, bool warn, TRunReporter& reporter);

}  // namespace vostrel
