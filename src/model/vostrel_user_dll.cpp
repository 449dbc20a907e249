// The model record's side of the user density-dependence library: the loaded state, the
// parameter descriptions and the checking of the populations' parameter values. Locating and
// loading a library file comes with the library interface; until then LoadUserDll reports
// that no library was loaded.

#include <dlfcn.h>

#include <algorithm>

#include "model/vostrel.h"
#include "util/errors.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

bool TVostrel::LoadUserDll() {
  if (FDllLoaded) throw EAssertionFailed("TVostrel.LoadUserDll: the user library is already loaded");
  return false;
}

void TVostrel::FreeUserDll() {
  if (FDllHandle) dlclose(FDllHandle);
  FDllHandle = nullptr;
  FDllLoaded = false;
  FInitializeSimulation = nullptr;
  FFinalizeSimulation = nullptr;
  FComputeDensityDependence = nullptr;
  FGetUserDefinedParameters = nullptr;
  ClearUserDefinedParametersInfo();
}

void TVostrel::VerifyUserParameterInfo() const {
  if (FUserParameterInfos.empty()) throw Exception("There are no user-defined parameters");
}

TParameterInfo TVostrel::UserParameterInfo(int index) const {
  VerifyUserParameterInfo();
  if (index < UserParameterInfoLow() || index > UserParameterInfoHigh())
    throw ERangeError(Format("UserParameterInfo: Index (%d) out of range", {index}));
  return FUserParameterInfos[std::size_t(index)];
}

void TVostrel::ValidateUserParameters(bool warn, bool change) {
  const int n = UserParameterCount();
  bool countProblem = false, rangeProblem = false;
  std::vector<std::string> names;  // in order of first appearance
  for (int p = 1; p <= PopList.Count(); ++p) {
    TPopulation& population = PopList.Items(p);
    if (population.UserDefinedHigh() >= n) countProblem = true;
    for (int i = 0; i < n; ++i) {
      const TParameterInfo& info = FUserParameterInfos[std::size_t(i)];
      double value = population.UserDefined(uint32_t(i));
      if (value >= info.Minimum && value <= info.Maximum) continue;
      rangeProblem = true;
      if (std::find(names.begin(), names.end(), info.Name) == names.end()) names.push_back(info.Name);
      if (change) population.SetUserDefined(uint32_t(i), value < info.Minimum ? info.Minimum : info.Maximum);
    }
  }
  if (!warn || !(countProblem || rangeProblem)) return;
  std::string text;
  if (countProblem) text = "One or more populations had more user parameters than the current user dll has specified.";
  if (rangeProblem) {
    if (!text.empty()) text += "\r\n\r\n";
    text += "The following user parameters were changed to fall within the specified range: ";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
  }
  InfoMsg(text);
}

}  // namespace vostrel
