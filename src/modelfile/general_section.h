#pragma once
// The general part of the model file: the lines after the header up to the first population
// line (title, comments, replications, duration, stage count, the two catastrophes and the
// general settings). Items a version introduced are absent from older files and keep the
// defaults of a freshly initialized model, except where an older file implies another value.

#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;

// Reads the general part into the model and sets the stage count. With `stageOnly` (importing
// a stage structure) only the stage count, the constraints switch, the sex structure and the
// risk window are taken; every other line is passed over.
void ReadGeneralSection(TModelFileLines& in, TVostrel& model, bool stageOnly);

void WriteGeneralSection(TextFileWriter& out, const TVostrel& model);

}  // namespace vostrel
