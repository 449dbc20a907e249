#pragma once
// The chart scale file: the chart settings of every kind, kept beside the model file (same
// name, extension "SCL") and written and read with it. An INI file with a "Header" section
// (number of records, version) and one section per kind, named by the kind's number and
// holding the kind's code, title, index, flags, labels, ranges and tick spacing. The stage
// pair is not stored.

#include <string>

namespace vostrel {

class TPlotSettings;

// The name up to and including the first "." of its file-name part, followed by `ext` (a
// name without "." gets "." and ext). Dots in folder names do not count, so the result always
// lies beside the named file.
std::string Re_Ext(const std::string& name, const std::string& ext);
// The scale file of a model file.
inline std::string ScaleFilename(const std::string& modelFilename) { return Re_Ext(modelFilename, "SCL"); }

// Replaces the file. Raises EInOutError when it cannot be written.
void SaveScaleFile(const TPlotSettings& settings, const std::string& filename);
// Reads the settings of the kinds the file holds into `settings`; missing values take their
// defaults, a missing file changes nothing.
void LoadScaleFile(TPlotSettings& settings, const std::string& filename);

}  // namespace vostrel
