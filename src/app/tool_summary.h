#pragma once
// The summary tool of the program: reads a model file, prepares it as a run would, and writes
// its model summary (the HTML page "Model Summary and Assumptions for" the model). A model that
// cannot be read or prepared gives the reader's and the preparation's messages and no file.

#include <string>

namespace vostrel {

// `outFile`: the page to write; empty: beside the model, its name with "-Summary.htm".
// Returns 0 when the page was written; the reader's result code when the model file could not
// be read (5 when a data file raised an error); 1 when the model could not be prepared or the
// page could not be written.
int SummaryTool(const std::string& modelFile, const std::string& outFile);

}  // namespace vostrel
