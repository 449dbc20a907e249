#pragma once
// The tail of the model file, after the model part: three threshold lines that every file
// has, the results of the last simulation when the model holds results that belong to its
// input, and the closing line "-End of file-".
//
// Without results the thresholds are the extinction and explosion thresholds, written with
// the decimals they need (at least 1); with results they are the risk-curve levels, written
// with one decimal. The third line is the bin size of the result histograms.

#include <string>

#include "model/rg_types.h"
#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;

inline constexpr const char* kEndOfFileLine = "-End of file-";

// The three threshold lines into ExtinctThr, ExplodeThr (not a number gives 0) and StepSize
// (0 becomes 1). Fails with "Error in reading input data" for a bin size that is not a whole
// number from 0 to 255, and for a file that ends after them (it was cut short).
void ReadThresholds(TModelFileLines& in, TVostrel& model);

// The rest of the tail once the model is prepared: a results block is looked for only when
// the model is in State InputD. Returns kReadOk, kReadResultsTooManyReplications or
// kReadResultsDurationTooLarge (results skipped, with their warnings), or kReadResultsError
// ("Error in loading results from file: NAME"). Results read make the model SimResult; the
// chart scale file read with them goes into `settings`.
int ReadResultsTail(TModelFileLines& in, TVostrel& model, TPlotSettings& settings, const std::string& filename);

// The tail, with `settings` as the chart scale file when results are saved; returns kWriteOk
// or kWriteResultsLeftOut.
int WriteModelFileTail(TextFileWriter& out, const TVostrel& model, const TPlotSettings& settings,
                       TYesNoPrompt saveResults, const std::string& filename);

}  // namespace vostrel
