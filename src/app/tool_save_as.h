#pragma once
// The save-as tool of the program: reads a model file of any supported version and writes it
// in the current format, without simulating. Messages of the read and the write go through
// the reporting routines (standard error when no window is shown).

#include <string>

namespace vostrel {

// Returns the reader's result code when it is not 0 (nothing is written then), else the
// writer's. An error raised while the model is read or prepared is reported and gives the
// code of an error in the model part.
int SaveAsTool(const std::string& modelFile, const std::string& outFile);

}  // namespace vostrel
