// The configuration file beside a received model, on any bytes: the lines up to the first
// empty line are "received/QUARNGIS.CFG", beside the model "received/model.mp" that the
// program is asked to open; the lines after it are further arguments. The options of this file
// take another path through the option dispatcher (RUN, DAT and RAW outside the model's folder
// and the data folder are refused, and RAW is checked once the configuration is complete).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "config/config.h"
#include "fuzz_support.h"
#include "util/errors.h"
#include "util/output.h"
#include "util/strutil.h"

using namespace vostrel;

namespace {

// A RUN=Y... among the arguments (the only way to a batch while the file lies beside the model).
bool RunOnCommandLine(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    const std::size_t skip = a.rfind("--", 0) == 0 ? 2 : !a.empty() && (a[0] == '-' || a[0] == '/') ? 1 : 0;
    if (skip == 0) continue;
    const std::string text = a.substr(skip);
    const std::size_t eq = text.find('=');
    const std::string value = eq == std::string::npos ? std::string() : Trim(text.substr(eq + 1));
    if (UpperCase(text.substr(0, 3)) == "RUN" && !value.empty() && (value[0] == 'Y' || value[0] == 'y')) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FuzzInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = fuzz::FuzzInit() + "received/";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  fuzz::WriteInputAt(folder + "QUARNGIS.CFG", fuzz::ConfigFileBytes(bytes));
  std::vector<std::string> args = fuzz::CommandLineArguments(bytes);
  args.insert(args.begin(), folder + "model.mp");
  try {
    const ToolOptions tools = ParseToolOptions(args);
    TConfig config(tools.configArgs);
    config.Initialize();
    // The file beside the model alone never starts a batch, nor consents to a library.
    const bool run = RunOnCommandLine(tools.configArgs);
    if (config.ConfigFileBesideModel && RunningBatch && !run)
      throw EAssertionFailed("a configuration file beside the model started a batch");
    if (config.BatchOnCommandLine && !run) throw EAssertionFailed("a configuration file consented to a library");
    (void)config.Capacity();
    (void)config.RawDataFilename();
    config.WriteDeferredComplaints();
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const std::exception&) {
  } catch (const EAbort&) {
  }
  fuzz::RestoreProcessState();
  return 0;
}
