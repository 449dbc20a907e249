// The model record's side of the user density-dependence library: locating and loading the
// library, its entry points and parameter descriptions, validating a library file, and the
// checking of the populations' parameter values.

#include <algorithm>

#include "model/user_dll_file.h"
#include "model/user_library_consent.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/strutil.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

// The largest parameter count a library may report; it is checked before any space is reserved.
constexpr int32_t kMaxUserParameters = 65535;

template <class Proc>
Proc Function(void* handle, const char* name) {
  // Casts the raw exported address to the entry's type; a null result is what the callers below
  // test for a missing export.
  return reinterpret_cast<Proc>(DllFunction(handle, name));
}

}  // namespace

bool TVostrel::LoadUserDll(TRunReporter& reporter) {
  // FreeUserDll must run before a second load.
  if (FDllLoaded) throw EAssertionFailed("TVostrel.LoadUserDll: the user library is already loaded");
  if (FUserDllFilename.empty()) return false;
  // A library given by ShareUserDll is used as it is, with no search, file check or consent, and
  // its recorded path is used in messages.
  std::shared_ptr<TUserLibrary> library = FSharedDll;
  std::string path = library ? library->Facts().Path : UserDllSearchPath(FUserDllFilename, FFilename);
  if (!library) {
    // A file missing at the searched path is asked for; false when the user finds none or cancels.
    if (!FileExists(path)) {
      std::string chosen;
      if (!LocateUserDll(path, chosen)) return false;
      path = chosen;
      FUserDllFilename = chosen;  // directly, without the reload of the property writer
    }
    // Loading runs the library's code: only a trusted file, or with the user's consent, decided
    // on the very bytes that are loaded.
    const TUserLibraryGate consent = [](const TUserLibraryFacts& f) { return ConsentToLoadUserLibrary(f); };
    // Null when loading failed or was refused.
    library = LoadUserLibrary(path, reporter, consent);
    if (!library) return false;
  }
  void* handle = library->Handle();
  auto compute = Function<TComputeDensityDependenceProc>(handle, "ComputeDensityDependence");
  // Without the required entry the library is not kept: the local pointer is dropped and FDll and
  // every entry point stay as they were.
  if (!compute) {
    reporter.Error("Could not find ComputeDensityDependence function in " + EscapeControlCharacters(path));
    return false;
  }
  FDll = std::move(library);
  FComputeDensityDependence = compute;
  // These three entries are optional and stay null when the library does not export them.
  FInitializeSimulation = Function<TInitializeSimulationProc>(handle, "InitializeSimulation");
  FFinalizeSimulation = Function<TFinalizeSimulationProc>(handle, "FinalizeSimulation");
  FGetUserDefinedParameters = Function<TGetUserParametersInfoProc>(handle, "GetUserParametersInfo");
  // Set before the descriptions are fetched, because LoadUserDefinedParametersInfo requires
  // HasUserDefinedParametersFunction, which tests this flag.
  FDllLoaded = true;
  if (FGetUserDefinedParameters) LoadUserDefinedParametersInfo();
  // Runs after the descriptions are loaded, for every population the list has created.
  for (int p = 1; p <= PopList.Count(); ++p) PopList.Items(p).InitializeUserDefinedParameters();
  // Called after the library's code has run, as after each call into the library here.
  ResetFloatingPointAfterLibrary();
  return true;
}

const std::string& TVostrel::LoadedUserDllPath() const {
  static const std::string none;
  // The static empty string lets a reference be returned when no library is loaded.
  return FDll ? FDll->Facts().Path : none;
}

const std::string& TVostrel::LoadedUserDllSha256() const {
  static const std::string none;
  return FDll ? FDll->Facts().Sha256 : none;
}

bool TVostrel::ValidateUserDll(const std::string& filename, TRunReporter& reporter) {
  if (filename.empty()) return false;
  if (!FileExists(filename)) {
    reporter.Error("Cannot find user dll \"" + EscapeControlCharacters(filename) + "\"");
    return false;
  }
  // Validating loads the file too, so it asks for the same consent as loading.
  const TUserLibraryGate consent = [](const TUserLibraryFacts& f) { return ConsentToLoadUserLibrary(f); };
  // A null handle returns false with no further message here.
  void* handle = LoadDll(filename, reporter, consent);
  if (!handle) return false;
  const bool valid = DllFunction(handle, "ComputeDensityDependence") != nullptr;
  // Released before the result is reported, so the file is never held after validation.
  FreeDll(handle);
  if (!valid)
    reporter.Error("Could not find ComputeDensityDependence function in \"" + EscapeControlCharacters(filename) + "\"");
  return valid;
}

void TVostrel::FreeUserDll() {
  FDll.reset();  // released when no copy holds it either
  FDllLoaded = false;
  FInitializeSimulation = nullptr;
  FFinalizeSimulation = nullptr;
  FComputeDensityDependence = nullptr;
  FGetUserDefinedParameters = nullptr;
  ClearUserDefinedParametersInfo();
}

bool TVostrel::LoadUserDefinedParametersInfo() {
  // LoadUserDll calls this only after setting FDllLoaded and finding the entry, so the
  // precondition holds there.
  if (!HasUserDefinedParametersFunction())
    throw EAssertionFailed("TVostrel.LoadUserDefinedParametersInfo: the user library describes no parameters");
  // Cleared first, so a false return or either range error below leaves no descriptions.
  ClearUserDefinedParametersInfo();
  if (!HasUserDefinedDensityDependence()) return false;
  const char** names = nullptr;
  const double *minimums = nullptr, *maximums = nullptr, *defaults = nullptr;
  const uint32_t* decimals = nullptr;
  int32_t count = 0;
  // The library fills six out-parameters; the arrays are read right away.
  FGetUserDefinedParameters(&names, &minimums, &maximums, &defaults, &decimals, &count);
  ResetFloatingPointAfterLibrary();
  // For example a count of -1 or 70000 raises.
  if (count < 0 || count > kMaxUserParameters)
    throw ERangeError(Format("User dll describes %d parameters (0 to %d are possible)", {count, kMaxUserParameters}));
  // With a count of 0, null arrays are accepted.
  if (count > 0 && !(names && minimums && maximums && defaults && decimals))
    throw ERangeError("User dll describes parameters without their names, ranges, defaults or decimals");
  FUserParameterInfos.reserve(std::size_t(count));
  for (std::size_t i = 0; i < std::size_t(count); ++i)
    FUserParameterInfos.push_back(
        {names[i] ? Cp1252ToUtf8(names[i]) : std::string(), minimums[i], maximums[i], defaults[i], decimals[i]});
  return true;
}

void TVostrel::VerifyUserParameterInfo() const {
  if (FUserParameterInfos.empty())
    throw Exception(
        "User defined parameters info is not available.\r\n"
        "(User dll is probably not loaded or doesn't define user parameter info.)");
}

TParameterInfo TVostrel::UserParameterInfo(int index) const {
  // Raises first when there are no descriptions, so the index check below never meets a high bound
  // of -1.
  VerifyUserParameterInfo();
  if (index < UserParameterInfoLow() || index > UserParameterInfoHigh())
    throw ERangeError(Format("UserParameterInfo: Index (%d) out of range", {index}));
  return FUserParameterInfos[std::size_t(index)];
}

void TVostrel::ValidateUserParameters(bool warn, bool change, TRunReporter& reporter) {
  const int n = UserParameterCount();
  bool countProblem = false, rangeProblem = false;
  std::vector<std::string> names;  // in order of first appearance
  for (int p = 1; p <= PopList.Count(); ++p) {
    TPopulation& population = PopList.Items(p);
    // UserDefinedHigh is the last value's index, so with 3 descriptions a high of 3 means a
    // fourth, undescribed value.
    if (population.UserDefinedHigh() >= n) countProblem = true;
    for (int i = 0; i < n; ++i) {
      const TParameterInfo& info = FUserParameterInfos[std::size_t(i)];
      double value = population.UserDefined(uint32_t(i));
      // A NaN fails both comparisons, so it counts as out of range and, with change, becomes the
      // maximum.
      if (value >= info.Minimum && value <= info.Maximum) continue;
      rangeProblem = true;
      // Each parameter name is listed once, however many populations break its range.
      if (std::find(names.begin(), names.end(), info.Name) == names.end()) names.push_back(info.Name);
      if (change) population.SetUserDefined(uint32_t(i), value < info.Minimum ? info.Minimum : info.Maximum);
    }
  }
  // Values are still moved into range when warn is false; only the message is skipped.
  if (!warn || !(countProblem || rangeProblem)) return;
  std::string text;
  if (countProblem) text = "One or more populations had more user parameters than the current user dll has specified.";
  if (rangeProblem) {
    // Both findings go into one message, separated by a blank line.
    if (!text.empty()) text += "\r\n\r\n";
    text += "The following user parameters were changed to fall within the specified range: ";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
  }
  reporter.Information(text);
}

}  // namespace vostrel
