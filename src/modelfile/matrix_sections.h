#pragma once
// The matrix sections of the model file: the stage matrices (with their names and survival
// and fecundity multipliers; a matrix may be given as matrix 1 scaled by its multipliers),
// the standard-deviation matrices and the constraints matrix. A file with more matrices than
// the capacity is read with the first ones and a warning.

#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;

// Return kReadTooManyStageMatrices / kReadTooManyStdDevMatrices when matrices were skipped,
// else kReadOk. Failures: "Error reading stage matrix" (a count of 0), "Error reading stage
// matrices" (a malformed or negative element), "Error reading st.dev. matrix" (a count of
// 0), "Error reading standard deviations matrix".
int ReadStageMatrices(TModelFileLines& in, TVostrel& model);
int ReadStdDevMatrices(TModelFileLines& in, TVostrel& model);
// Files before 3.2 have no constraints: first row 0, every other cell 1 (0 with Override).
void ReadConstraints(TModelFileLines& in, TVostrel& model);

void WriteStageMatrices(TextFileWriter& out, const TVostrel& model);
void WriteStdDevMatrices(TextFileWriter& out, const TVostrel& model);
void WriteConstraints(TextFileWriter& out, const TVostrel& model);

}  // namespace vostrel
