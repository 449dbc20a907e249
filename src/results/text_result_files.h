#pragma once
// The text result files: after a batch run the numbers reports of fifteen result kinds are
// written, one file per kind, into a folder (the folder of the batch record), replacing files
// of the same names. A kind that cannot be shown (too few replications, an unstructured
// model) gives an empty file. The reports use the chart settings given; the index of every
// kind is left at the last index written.

#include <string>

namespace vostrel {

class TVostrel;
class TPlotSettings;

// Writes the fifteen files into `folder`. A file that cannot be written raises EInOutError
// naming it (the files before it are written).
void SaveTextResultFiles(const TVostrel& model, TPlotSettings& settings, const std::string& folder);

}  // namespace vostrel
