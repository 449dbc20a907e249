#pragma once
// The --show-config tool: every field of the configuration record and the configuration
// globals, one "Name = value" line each, then the configuration file that was read.

#include <ostream>

namespace vostrel {

class TConfig;
void PrintConfiguration(const TConfig& config, std::ostream& out);

}  // namespace vostrel
