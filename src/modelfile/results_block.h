#pragma once
// The results block of the model file: the results of the last simulation, stored between
// the threshold lines and "-End of file-" (header line "Simulation results DATE TIME", the
// replication count, then the result blocks). The tail reader and writer call these two
// routines at exactly that point; they are the place where the block is read and written.
//
// This build does not store results yet: ReadResultsBlock refuses a block (the reader then
// reports that the results could not be loaded and keeps the model) and WriteResultsBlock
// writes none (the file ends after the levels, as when the user declines to save results).

#include <string>

#include "model/rg_types.h"
#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;

// Reads the blocks that follow the replication line into the model's result fields.
// Returns false when the block could not be read.
bool ReadResultsBlock(TModelFileLines& in, TVostrel& model);

// Decides by saveResults whether results are saved (tyPrompt asks), checks the disk space,
// writes the block and the chart scale file beside `filename`. Returns kWriteOk, or
// kWriteResultsLeftOut when the results were left out for lack of disk space.
int WriteResultsBlock(TextFileWriter& out, TVostrel& model, TYesNoPrompt saveResults, const std::string& filename);

}  // namespace vostrel
