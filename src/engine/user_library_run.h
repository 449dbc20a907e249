#pragma once
// The calls a run makes into the user density-dependence library around its replications:
// the validation before anything is prepared, "InitializeSimulation" once the run's arrays
// exist, and "FinalizeSimulation" at the release of the run.

#include <cstdint>

namespace vostrel {

class TVostrel;
class TRunReporter;

// Before a run whose populations all use user-defined density dependence: the library file
// the model names must be valid (TVostrel::ValidateUserDll, with the same search as loading).
// False after its message. A valid file that the model could not load earlier (it was missing
// then) is loaded now, keeping the populations' parameter values. Messages go to the reporter.
bool ValidateUserLibraryForRun(TVostrel& model, TRunReporter& reporter);
// The library's "InitializeSimulation" with the run's sizes; errorCode receives its code.
void CallInitializeSimulation(TVostrel& model, int32_t& errorCode);
// The library's "FinalizeSimulation".
void CallFinalizeSimulation(TVostrel& model);

}  // namespace vostrel
