// The vostrel program: start-up in the fixed order (message services, configuration,
// capacity limits), then a tool option, a batch run, or the desktop program.

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/show_config.h"
#include "config/config.h"
#include "util/debug_log.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/settings.h"
#include "util/strutil.h"
#include "util/version.h"

using namespace vostrel;

namespace {

int StartDesktopProgram() {
#ifdef VOSTREL_WITH_GUI
  return 0;
#else
  std::cerr << "vostrel: this build has no desktop program (configure with -DVOSTREL_GUI=ON).\n"
               "Run a model unattended with: vostrel MODEL.mp -RUN=YES   (see vostrel --help)\n";
  return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ToolOptions tools = ParseToolOptions(args);
  if (tools.help) {
    std::cout << UsageText();
    return 0;
  }
  if (tools.version) {
    std::cout << "vostrel " << kVersion << '\n';
    return 0;
  }

  // Message services first, so that everything later can report.
  StartDebugLog(ProgramDir());
  std::string separatorWarning = InitRegionalFormatFromEnvironment();
  LoadFormatSettings(Settings());

  TConfig& config = Config();
  config.Args = tools.configArgs;
  config.Initialize();
  CurrentCapacity() = config.Capacity();
  if (!separatorWarning.empty()) WarningMsg(separatorWarning);

  int rc = 0;
  if (tools.showConfig) {
    PrintConfiguration(config, std::cout);
  } else {
    rc = StartDesktopProgram();
  }
  StopDebugLog();
  return rc;
}
