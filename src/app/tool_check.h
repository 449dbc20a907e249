#pragma once
// The check tool of the program: reads a model file and prepares it as a run would, prints
// every message the read and the preparation give, one per line, and a summary line saying
// whether the model can be simulated. Nothing is simulated and nothing is written.

#include <ostream>
#include <string>

namespace vostrel {

class TVostrel;

// Reads the model file into `model` and prepares it as a run would (the reader prepares what
// it reads without a warning; a model read with a warning is prepared here). Returns the
// reader's result code when the model part could not be read, 5 when a data file raised an
// error (reported through ErrorMsg), else 0; the verdict is then model.State.
int ReadAndPrepareModel(TVostrel& model, const std::string& modelFile);
// The same for the tools that need a model ready to simulate: 0 when it is; otherwise the
// reader's code, or 1 after "Error in input data".
int ReadModelReadyToRun(TVostrel& model, const std::string& modelFile);

// Returns 0 when the model can be simulated; otherwise the reader's result code when the
// file could not be read, or 1.
int CheckTool(const std::string& modelFile, std::ostream& out);

}  // namespace vostrel
