#include "report/chart/kind_argument.h"

#include "model/vostrel.h"
#include "report/chart/chart_drawing.h"
#include "report/chart/display_series.h"
#include "report/chart/kind_index.h"
#include "results/scale_info.h"

namespace vostrel {

namespace {

// The message for stages the kind does not take or the model does not have; empty when none.
std::string StageChoiceProblem(const TVostrel& model, PlotKind plot, const TStageChoice& c,
                               const TChoiceNames& names) {
  const std::string stage = names.Stage, element = names.Element;
  const std::string stages = "the model has stages 1 to " + std::to_string(model.Stages());
  if (c.Stage > 0) {
    if (plot != pVital && plot != pAveStage) return stage + " goes with VitalRates or AverageStageAbundances";
    if (c.Stage > model.Stages()) return stage + " " + std::to_string(c.Stage) + " is out of range: " + stages;
  }
  if (c.Row > 0) {
    if (plot != pDDvital) return element + " goes with DensityDependenceInVitalRates";
    if (c.Row > model.Stages() || c.Column > model.Stages())
      return element + " " + std::to_string(c.Row) + "," + std::to_string(c.Column) + " is out of range: " + stages;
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

std::string SelectKindChoice(const TVostrel& model, PlotKind plot, int index, const TStageChoice& stages,
                             TScaleInfo& si, const TChoiceNames& names) {
  if (index >= 0)
    if (std::string problem = CheckIndex(model, plot, index); !problem.empty()) return problem;
  if (std::string problem = StageChoiceProblem(model, plot, stages, names); !problem.empty()) return problem;
  if (index >= 0) si.Index = uint32_t(index);
  if (stages.Stage > 0) si.StageA = si.StageB = uint32_t(stages.Stage);
  if (stages.Row > 0) {
    si.StageB = uint32_t(stages.Row);
    si.StageA = uint32_t(stages.Column);
  } else {
    StartOnNonZeroElement(model, plot, ChartPopulation(model, si), si);
  }
  return {};
}

}  // namespace vostrel
