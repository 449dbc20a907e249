#pragma once
// Splits the program's arguments into the tool options of this program (--help, --version,
// --show-config, and the tools that later issues add) and everything else, which goes to the
// configuration (options and the model file).

#include <optional>
#include <string>
#include <vector>

namespace vostrel {

struct ToolOptions {
  bool help = false;
  bool version = false;
  bool showConfig = false;
  std::vector<std::string> configArgs;  // options and model file, in order
  std::string error;                    // a usage error, empty when none
};

ToolOptions ParseToolOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace vostrel
