/*
 * Helpers the command-line tools share for reading a model and vetting an output path.
 * ReadModelForKind builds on ReadModelForTool and ModelNotRead. OutputFileProblem pairs an
 * extension test with the input check of TCommandInputs.
 */
#include "app/tool_support.h"

#include <exception>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "report/chart/kind_argument.h"
#include "results/scale_info.h"
#include "scenario/command_inputs.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"

namespace vostrel {

int ReadModelForTool(const std::string& modelFile, TDocument& document) {
  try {
    return Input_Data(document, modelFile, false, std::string(), true);
  } catch (const std::exception& e) {
    // Any std::exception raised while reading becomes kReadModelError after its message.
    ErrorMsg(e.what());
    return kReadModelError;
  }
}

bool ReadModelForKind(const std::string& modelFile, PlotKind plot, int index, TDocument& document, int& exitCode,
                      const TStageChoice& stages) {
  exitCode = ReadModelForTool(modelFile, document);
  // Codes outside ModelNotRead, such as an error in the results part, still go on to the
  // selection.
  if (ModelNotRead(exitCode)) return false;
  if (const std::string problem =
          SelectKindChoice(document.Model(), plot, index, stages, document.PlotSettings()[plot]);
      !problem.empty()) {
    ErrorMsg(problem);
    // A choice that does not fit the kind gives exit code 2.
    exitCode = 2;
    return false;
  }
  return true;
}

std::string OutputFileProblem(const std::string& out, const std::string& what,
                              const std::vector<std::string>& extensions, const std::string& modelFile,
                              const TVostrel* model) {
  const std::string ext = ExtractFileExt(out);
  bool fits = false;
  std::string list;
  // The loop runs over every extension so the refusal can list them all; {".htm", ".html"} gives
  // ".htm or .html".
  for (const std::string& e : extensions) {
    fits = fits || SameText(ext, e);
    list += (list.empty() ? "" : " or ") + e;
  }
  if (!fits) return "The " + what + " \"" + out + "\" must end in " + list + "; nothing was written";
  TCommandInputs inputs;
  inputs.AddModel(modelFile, model);
  return inputs.Problem(out, what);
}

bool ModelNotRead(int code) {
  return code == kReadEmptyName || code == kReadCannotOpen || code == kReadNotModelFile || code == kReadModelError;
}

}  // namespace vostrel
