#pragma once
// The dispersal ("Migration") and correlation ("Correlation") sections of the model file:
// the title, whether the matrix comes from the distance function, the function, and, when it
// does not, one line per population of comma-terminated entries (the whole row of the
// dispersal matrix, the lower triangle of the correlation matrix).

#include <string>

#include "modelfile/model_file_lines.h"
#include "util/textfile.h"

namespace vostrel {

class TVostrel;

enum class TFuncMatrixKind { Migration, Correlation };

// Reads the section of a file with `pops` populations. A missing title fails with "Error in
// migration" or "Error in correlation", as does an entry that is not a number. With
// `stageOnly` the section is passed over (its form is still checked).
void ReadFuncMatrix(TModelFileLines& in, TVostrel& model, TFuncMatrixKind kind, int pops, bool stageOnly);

void WriteFuncMatrix(TextFileWriter& out, const TVostrel& model, TFuncMatrixKind kind);

// One entry as the writer stores it, without the "," that follows it: " 0" for 0, " 1" for 1,
// the shortest exponent form that keeps the value for |v| < 1e-5, else 8:5 (8:4 when
// negative) where that keeps the value, and the exponent form where it does not.
std::string MatrixEntryText(double value);

}  // namespace vostrel
