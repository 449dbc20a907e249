// The configuration file and the command line on any bytes. The lines up to the first empty
// line are the configuration file, the user's own, in the data folder; the lines after it are
// the program's arguments, which the tool options and then the configuration take.
// (fuzz_config_beside_model: the same file read beside a received model.)

#include <unistd.h>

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
#include "util/filenames.h"

using namespace vostrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FuzzInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string dataFolder = GetDocumentFolder() + "QUARN Model Files/";
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  fuzz::WriteInputAt(dataFolder + "QUARNGIS.CFG", fuzz::ConfigFileBytes(bytes));
  std::vector<std::string> args = fuzz::CommandLineArguments(bytes);
  try {
    const ToolOptions tools = ParseToolOptions(args);
    TConfig config(tools.configArgs);
    config.Initialize();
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
