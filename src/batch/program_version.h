#pragma once
// The version line that opens every batch record: the program file's full path, the
// program's version and the date and time of the program file, so that a record tells which
// build produced it.

#include <string>

namespace vostrel {

// Full path of the running program file (empty when the system cannot tell).
std::string ProgramFilePath();

// "PATH version VERSION dated DATE TIME"; the date is "unknown" when the program file cannot
// be examined.
std::string ProgramVersionLine();

}  // namespace vostrel
