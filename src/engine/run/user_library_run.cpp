#include "engine/run/user_library_run.h"

#include <algorithm>
#include <vector>

#include "model/user_dll_file.h"
#include "model/user_library_consent.h"
#include "model/vostrel.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"

namespace vostrel {

namespace {

// Loading resets every population's values to the defaults; the values the model holds (read
// from its file while the library was missing) are the user's and are put back, then checked.
bool LoadKeepingUserValues(TVostrel& model, TRunReporter& reporter) {
  std::vector<std::vector<double>> values;
  for (int p = 1; p <= model.PopList.Count(); ++p) values.push_back(model.PopList.Items(p).UserDefinedValues());
  if (!model.LoadUserDll(reporter)) return false;
  for (int p = 1; p <= model.PopList.Count(); ++p) {
    const std::vector<double>& kept = values[std::size_t(p - 1)];
    for (std::size_t i = 0; i < kept.size(); ++i) model.PopList.Items(p).SetUserDefined(uint32_t(i), kept[i]);
  }
  model.ValidateUserParameters(true, true, reporter);
  return true;
}

}  // namespace

std::string UserLibraryNotLoadedText(const std::string& path, const std::string& remedy) {
  return "The model cannot be run: its user library \"" + EscapeControlCharacters(path) + "\" is not loaded. " + remedy;
}

bool ValidateUserLibraryForRun(TVostrel& model, TRunReporter& reporter) {
  const std::string path = UserDllSearchPath(model.UserDllFilename(), model.Filename());
  if (path.empty()) return false;
  if (!FileExists(path)) {
    reporter.Error(UserDllNotFoundText(model.UserDllFilename(), model.Filename()));
    return false;
  }
  // The run calls the library that is loaded, the file checked when it was loaded; the file
  // is not loaded again (loading runs its code, and it may have been replaced since).
  if (model.DllLoaded()) return true;
  // A library the user has not agreed to stays unloaded.
  if (!UserLibraryMayLoadWithoutAsking(path)) {
    reporter.Error(UserLibraryNotLoadedText(path));
    return false;
  }
  return LoadKeepingUserValues(model, reporter);
}

bool LoadUserLibraryOnRequest(TVostrel& model) {
  if (model.DllLoaded() || !model.HasUserDefinedDensityDependence()) return model.DllLoaded();
  const TUntrustedUserLibrariesAllowed allowed;  // the user asked for this library by name
  return LoadKeepingUserValues(model, DefaultRunReporter());
}

void CallInitializeSimulation(TVostrel& model, int32_t& errorCode) {
  model.InitializeSimulation()(uint32_t(std::max(model.MaxRep, 0)), uint32_t(model.MaxDur), uint32_t(model.Pops),
                               uint32_t(model.Stages()), &errorCode);
  ResetFloatingPointAfterLibrary();
}

void CallFinalizeSimulation(TVostrel& model) {
  model.FinalizeSimulation()();
  ResetFloatingPointAfterLibrary();
}

}  // namespace vostrel
