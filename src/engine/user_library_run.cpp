#include "engine/user_library_run.h"

#include <algorithm>
#include <cfenv>

#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {

namespace {
void ResetFloatingPoint() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetenv(FE_DFL_ENV);
}
}  // namespace

bool ValidateUserLibraryForRun(TVostrel& model) {
  if (model.DllLoaded() || model.LoadUserDll()) return true;
  ErrorMsg("Could not load the user-defined density dependence library \"" + model.UserDllFilename() + "\".");
  return false;
}

void CallInitializeSimulation(TVostrel& model, int32_t& errorCode) {
  model.InitializeSimulation()(uint32_t(std::max(model.MaxRep, 0)), uint32_t(model.MaxDur), uint32_t(model.Pops),
                               uint32_t(model.Stages()), &errorCode);
  ResetFloatingPoint();
}

void CallFinalizeSimulation(TVostrel& model) {
  model.FinalizeSimulation()();
  ResetFloatingPoint();
}

}  // namespace vostrel
