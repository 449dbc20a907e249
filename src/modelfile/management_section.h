#pragma once
// The management actions of the model file (from version 2.2): a count line, then one line
// of blank-separated fields per action (active, kind, populations, time steps, timing,
// amount, stages, condition and, from 3.7, the linear-function condition and the abundance
// kinds).

#include <string>

#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;
class TPopMan;

// Fails with "Error: too many management actions" beyond the model's capacity and with
// "Error reading stage data" for a malformed line. With `stageOnly` the actions are passed
// over and the model keeps its own.
void ReadManagementActions(TModelFileLines& in, TVostrel& model, bool stageOnly);
void WriteManagementActions(TextFileWriter& out, const TVostrel& model);

// One action's line: read (false when a field is missing or malformed) and written.
bool ParsePopManLine(const std::string& line, int version, TPopMan& action);
std::string PopManLine(const TPopMan& action);

}  // namespace vostrel
