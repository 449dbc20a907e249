#pragma once
// The model part of the model file, between the header and the tail, in the order of the
// file: general part, population lines, dispersal and correlation, stage and st.dev.
// matrices, constraints, relative dispersal of the stages, catastrophe effects, initial
// abundances, stage properties and management actions.

#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;

// Reads the model part. With `stageOnly` (importing a stage structure) only the stage
// structure is taken and the model keeps everything else. Failures raise EModelFileError;
// returns kReadOk, or kReadTooManyStageMatrices / kReadTooManyStdDevMatrices when surplus
// matrices were skipped.
int ReadModelPart(TModelFileLines& in, TVostrel& model, bool stageOnly);

// After a model part was read: checks every stage matrix (CheckStage) and brings matrix
// numbers of populations above the matrices in use down to the last one, with one warning
// for each kind of matrix.
void CheckReadMatrices(TVostrel& model);

void WriteModelPart(TextFileWriter& out, TVostrel& model);

}  // namespace vostrel
