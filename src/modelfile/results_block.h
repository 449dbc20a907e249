#pragma once
// The results block of the model file: the results of the last simulation, stored between
// the threshold lines and "-End of file-" (header line "Simulation results DATE TIME", the
// replication count, then the result blocks: the total and every population over time,
// occupancy, local occupancy, the per-replication extremes, the first-crossing histograms,
// final stage abundances, local extinction durations, harvests, the risk of low harvest and
// the average stage abundances). The tail reader and writer call these two routines at
// exactly that point. The chart scale file is saved and loaded beside the model file with
// the block.
//
// Files of earlier versions lack some blocks: the harvest block before version 2.2, the
// risk of low harvest before 3.4, the average stage abundances before 4.1; their fields are
// then cleared. The local extinction durations are optional at any version.

#include <string>

#include "model/rg_types.h"
#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;

// Reads the blocks that follow the replication line into the model's result fields, then
// (from version 2.1, when the configuration's LoadScales is set) the chart scale file into
// `settings`. Returns false when a block could not be read. A missing "Harvest" line (from
// version 2.2) raises an Exception: "Could not load file "NAME"" and "Expected "Harvest" but
// found "LINE"".
bool ReadResultsBlock(TModelFileLines& in, TVostrel& model, TPlotSettings& settings);

// Decides by saveResults whether results are saved (tyPrompt asks "Do you also want to save
// the simulation results?"), checks the disk space, writes the block, and writes `settings`
// as the chart scale file beside `filename`. Returns kWriteOk, or kWriteResultsLeftOut when
// the results were left out for lack of disk space.
int WriteResultsBlock(TextFileWriter& out, const TVostrel& model, const TPlotSettings& settings,
                      TYesNoPrompt saveResults, const std::string& filename);

}  // namespace vostrel
