#include "app/tool_support.h"

#include <exception>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "report/chart/chart_drawing.h"
#include "report/chart/display_series.h"
#include "report/chart/kind_index.h"
#include "results/scale_info.h"
#include "scenario/command_inputs.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The message for stages the kind does not take or the model does not have; empty when none.
std::string StageChoiceProblem(const TVostrel& model, PlotKind plot, const TStageChoice& c) {
  const std::string stages = "the model has stages 1 to " + std::to_string(model.Stages());
  if (c.Stage > 0) {
    if (plot != pVital && plot != pAveStage) return "--stage goes with VitalRates or AverageStageAbundances";
    if (c.Stage > model.Stages()) return "--stage " + std::to_string(c.Stage) + " is out of range: " + stages;
  }
  if (c.Row > 0) {
    if (plot != pDDvital) return "--element goes with DensityDependenceInVitalRates";
    if (c.Row > model.Stages() || c.Column > model.Stages())
      return "--element " + std::to_string(c.Row) + "," + std::to_string(c.Column) + " is out of range: " + stages;
  }
  return {};
}

std::string Codes(int first, int last) {
  std::string codes;
  for (int k = first; k <= last; ++k) codes += std::string(codes.empty() ? "" : ", ") + CodePlotKind[k];
  return codes;
}

}  // namespace

PlotKind ParseKindArgument(const std::string& text) {
  if (!text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos) {
    const int n = std::stoi(text);
    return n >= 1 && n < PlotKindCount ? PlotKind(n) : nullpp;
  }
  return DecodePlotKind(text);
}

std::string KindCodesText(bool trajectories) {
  return "the result kinds are " + Codes(pTraj, pTimExp) + "; the display kinds are " + Codes(pDDR, pAverageResidence) +
         (trajectories ? std::string("; and ") + CodePlotKind[pSimTrajectories] : std::string());
}

int ReadModelForTool(const std::string& modelFile, TDocument& document) {
  try {
    return Input_Data(document, modelFile, false, std::string(), true);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return kReadModelError;
  }
}

bool ReadModelForKind(const std::string& modelFile, PlotKind plot, int index, TDocument& document, int& exitCode,
                      const TStageChoice& stages) {
  exitCode = ReadModelForTool(modelFile, document);
  if (ModelNotRead(exitCode)) return false;
  auto refuse = [&exitCode](const std::string& problem) {
    ErrorMsg(problem);
    exitCode = 2;
    return false;
  };
  TScaleInfo& si = document.PlotSettings()[plot];
  if (index >= 0) {
    if (const std::string problem = CheckIndex(document.Model(), plot, index); !problem.empty()) return refuse(problem);
    si.Index = uint32_t(index);
  }
  if (const std::string problem = StageChoiceProblem(document.Model(), plot, stages); !problem.empty())
    return refuse(problem);
  if (stages.Stage > 0) si.StageA = si.StageB = uint32_t(stages.Stage);
  if (stages.Row > 0) {
    si.StageB = uint32_t(stages.Row);
    si.StageA = uint32_t(stages.Column);
  } else {
    StartOnNonZeroElement(document.Model(), plot, ChartPopulation(document.Model(), si), si);
  }
  return true;
}

std::string OutputFileProblem(const std::string& out, const std::string& what,
                              const std::vector<std::string>& extensions, const std::string& modelFile,
                              const TVostrel* model) {
  const std::string ext = ExtractFileExt(out);
  bool fits = false;
  std::string list;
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
