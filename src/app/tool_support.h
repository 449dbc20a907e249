#pragma once
// What the report and chart tools share: reading a saved model with its results and chart
// settings for a kind named on the command line (report/chart/kind_argument.h parses it).

#include <string>
#include <vector>

#include "report/chart/kind_argument.h"
#include "results/plot_kind.h"

namespace vostrel {

class TDocument;
class TVostrel;

// Reads the model file with its results; the scale file beside it goes into the document's
// chart settings, as for a result window. The reader's code (5 when reading raised an error,
// after its message).
int ReadModelForTool(const std::string& modelFile, TDocument& document);
// Codes with which nothing usable of the model was read.
bool ModelNotRead(int code);
// Reads the model for a kind's report or chart and selects `index` (when 0 or more) and the
// stages in the document's settings of the kind; without --element, the density dependence in
// vital rates starts on an element that is not 0. False with the exit code in `exitCode` when
// the model cannot be used, or the index or a stage does not fit the kind (after its message).
bool ReadModelForKind(const std::string& modelFile, PlotKind plot, int index, TDocument& document, int& exitCode,
                      const TStageChoice& stages = {});

// Empty when a tool may write its output `out` (--out): its extension is one of `extensions`
// (letter case aside), and it is none of the command's inputs (TCommandInputs::AddModel; `model`
// may be null when the model could not be read). Otherwise the refusal, naming the file; `what`
// names the output ("summary file", "table file").
std::string OutputFileProblem(const std::string& out, const std::string& what,
                              const std::vector<std::string>& extensions, const std::string& modelFile,
                              const TVostrel* model);

}  // namespace vostrel
