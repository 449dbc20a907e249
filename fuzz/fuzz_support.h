#pragma once
// What every fuzz target shares: a private temporary folder that HOME and the XDG folders
// point into (so a target never touches the real home or writes outside it), silent
// message routing (a message is an answer, not a finding), an abort that returns to the
// target instead of ending the fuzzer, and writing one input as a file there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel::fuzz {

// Once per process: makes the folder, points the environment at it and silences messages.
// Returns the folder (ends with "/"); it is also the current folder afterwards.
const std::string& FuzzInit();

// Writes the bytes as `name` in the fuzz folder and returns the file's path.
std::string WriteInput(const std::string& name, std::string_view bytes);
// Writes the bytes as the file `path` (a folder below the fuzz folder, for one).
void WriteInputAt(const std::string& path, std::string_view bytes);

// Copies the example data files (named by the example models) into the fuzz folder, so
// models read there find their data.
void CopyExampleDataFiles();

// Splits a configuration target's input: the configuration file's bytes up to the first blank
// line, then one command-line argument per line.
std::string_view ConfigFileBytes(std::string_view input);
std::vector<std::string> CommandLineArguments(std::string_view input);

// Restores the process state a target may change: the current folder and the batch flag.
void RestoreProcessState();

}  // namespace vostrel::fuzz
