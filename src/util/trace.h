#pragma once
// The debugger-output trace: indented lines for a developer watching the program. Here the
// channel is standard error, and only when the environment variable VOSTREL_TRACE is 1.

#include <cstdint>
#include <string>

#include "util/strutil.h"

namespace vostrel {

void ODS(const std::string& text);
void ODS(const std::string& format, FmtArgs args);  // raises on a bad format
void OdsEnter(const std::string& text);
void OdsEnter(const std::string& format, FmtArgs args);
void OdsExit(const std::string& text);
void OdsExit(const std::string& format, FmtArgs args);
void DbgInitialization(const std::string& moduleName);
uint32_t TraceIndentLevel();
// Replaces the channel (tests); an empty function restores the default.
void SetTraceSinkForTesting(void (*sink)(const std::string& line));

}  // namespace vostrel
