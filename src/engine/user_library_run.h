#pragma once
// The calls a run makes into the user density-dependence library around its replications.

#include <cstdint>

namespace vostrel {

class TVostrel;

// Before a run whose populations all use user-defined density dependence: the library must be
// loaded and valid. False (after its message) when it is not.
bool ValidateUserLibraryForRun(TVostrel& model);
// The library's "InitializeSimulation" with the run's sizes; errorCode receives its code.
void CallInitializeSimulation(TVostrel& model, int32_t& errorCode);
// The library's "FinalizeSimulation".
void CallFinalizeSimulation(TVostrel& model);

}  // namespace vostrel
