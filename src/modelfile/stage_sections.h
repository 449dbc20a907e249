#pragma once
// The stage-indexed sections of the model file after the matrices: the relative dispersal of
// the stages, the effects of the two catastrophes on each vital rate and stage, the initial
// abundance of each stage in each population, and the stage properties.

#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;

void ReadStageDispersal(TModelFileLines& in, TVostrel& model);
// Catastrophe 1 from version 0.4, catastrophe 2 from version 2.2.
void ReadCatastropheEffects(TModelFileLines& in, TVostrel& model);
// One line per population of a file with `pops` populations; passed over with `stageOnly`.
void ReadInitialAbundances(TModelFileLines& in, TVostrel& model, int pops, bool stageOnly);
// The stage properties (defaults for files before 2.2); the relative-dispersal text of each
// stage is rebuilt from its number, since the file stores only the number.
void ReadStageBlock(TModelFileLines& in, TVostrel& model);

void WriteStageDispersal(TextFileWriter& out, const TVostrel& model);
void WriteCatastropheEffects(TextFileWriter& out, const TVostrel& model);
// Every value with the decimals the most precise one needs (at most 3).
void WriteInitialAbundances(TextFileWriter& out, const TVostrel& model);
void WriteStageBlock(TextFileWriter& out, const TVostrel& model);

}  // namespace vostrel
