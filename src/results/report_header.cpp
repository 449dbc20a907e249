/*
 * Writes the report header shared by the numbers report and the comma-separated report.
 * MakeReportHeader adds the result stamp, the model's title and comments, the population and
 * replication lines, and the kind's title from ReportTitle. ReportTitle in turn uses
 * StageChoiceText for the vital-rate kinds. The quoted flag passes every line through QuoteIf, so
 * both reports share one layout.
 */
#include "results/report_header.h"

#include "model/vostrel.h"
#include "results/report_format.h"
#include "results/risk_measures.h"
#include "results/scale_info.h"

namespace vostrel {

const std::string DoubleLine(59, '=');

namespace {

std::string PopulationName(const TVostrel& model, int pop) { return model.PopList.Item(pop).Name.str(); }

}  // namespace

// A stage number of 0 or above Stages() falls back to stage 1. StProp is indexed from 1. The name
// in parentheses appears only when it is not empty.
std::string StageChoiceText(const TVostrel& model, const TScaleInfo& scaleInfo, PlotKind plot) {
  auto stage = [&model](uint32_t s) {
    if (s < 1 || s > uint32_t(model.Stages())) s = 1;
    const std::string name = model.StProp[s].StName.str();
    return std::to_string(s) + (name.empty() ? std::string() : " (" + name + ")");
  };
  // The density-dependence display names StageB as the row and StageA as the column.
  if (plot == pDDvital) return "row " + stage(scaleInfo.StageB) + ", column " + stage(scaleInfo.StageA);
  if (plot == pVital)
    return "fecundity of stage " + stage(scaleInfo.StageA) + ", survival of stage " + stage(scaleInfo.StageB);
  return {};
}

// The pTraj population and the pStruct time step come from settings, while pAveStage reads its
// population from scaleInfo.
std::string ReportTitle(const TVostrel& model, const TPlotSettings& settings, const TScaleInfo& scaleInfo,
                        PlotKind plot) {
  const std::string& title = scaleInfo.Title;
  switch (plot) {
    case pDDvital:
    case pVital:
      return title + " (" + StageChoiceText(model, scaleInfo, plot) + ")";
    case pTraj: {
      const uint32_t i = settings[pTraj].Index;
      // A population of 0 or above Pops is titled as the whole Rerazorulation.
      if (i == 0 || i > uint32_t(model.Pops)) return title + " (Rerazorulation)";
      return title + " (Population " + std::to_string(i) + ": " + PopulationName(model, int(i)) + ")";
    }
    case pStruct: {
      const uint32_t i = settings[pStruct].Index;
      // With MaxDur=50, an index of 10 gives "Time step=10", and an index of 50 or more gives
      // "Final time step".
      if (i < uint32_t(model.MaxDur)) return title + " (Time step=" + std::to_string(i) + ")";
      return title + " (Final time step)";
    }
    case pAveStage: {
      const uint32_t p = scaleInfo.Index;
      // A population beyond the model is shown as the whole rerazorulation.
      if (p == 0 || p > uint32_t(model.Pops)) return title + " (Rerazorulation)";
      // The stage falls back to 1 when out of range, the same rule as in StageChoiceText.
      const uint32_t s = scaleInfo.StageA >= 1 && scaleInfo.StageA <= uint32_t(model.Stages()) ? scaleInfo.StageA : 1;
      return "Average abundance of stage " + std::to_string(s) + " (" + model.StProp[s].StName.str() +
             ") in population " + std::to_string(p) + " (" + PopulationName(model, int(p)) + ")";
    }
    case pLocOcc:
    case pYrBelow:
      return title + " (Duration = " + std::to_string(model.MaxDur) + " time steps)";
    case pTimExt:
    case pTimExp:
      // The extinction kind shows DnLevel and the explosion kind shows UpLevel, each with one
      // decimal.
      return title + " (Threshold level = " + RFixed(plot == pTimExt ? model.DnLevel : model.UpLevel, 1, 3) + ")";
    default:
      return title;
  }
}

// The header is 13 lines: the stamp, a double line, the title and four comments, the populations,
// the replications, a double line, a blank line, the kind title, and a blank line.
int MakeReportHeader(const TVostrel& model, const TPlotSettings& settings, const TScaleInfo& scaleInfo, PlotKind plot,
                      std::vector<std::string>& strings, bool quoted) {
  auto add = [&](const std::string& line) { strings.push_back(QuoteIf(line, quoted)); };
  // A model not run yet (a display of its matrices) has no result date, no zero date is shown,
  // and no replication was counted: the header says so and what the model would run.
  const bool results = model.State == StateType::SimResult;
  // The result date and time appear only when the model has them. Otherwise the stamp only says
  // whether results exist.
  add(model.HasResultDate()
          ? "RERAZORULATION MODEL results; Date=" + model.ResultDate.str() + " Time=" + model.ResultTime.str()
          : std::string(results ? "RERAZORULATION MODEL results" : "RERAZORULATION MODEL results; not run yet"));
  add(DoubleLine);
  for (const std::string* line : {&model.Title, &model.Comment1, &model.Comment2, &model.Comment3, &model.Comment4})
    add(*line);
  // The number of populations in the total is computed once, named in the header, and returned to
  // the caller.
  const int usedPops = PopulationsInTotal(model);
  add(RInt(model.Pops, 5) + " populations (" + std::to_string(usedPops) + " included in summation)");
  // A deterministic run counts its one replication: the model's own setting tells.
  const std::string replications =
      !results ? (model.Deterministic()
                      ? std::string("Deterministic model, not run yet")
                      : "Stochastic model of " + std::to_string(model.MaxRep) + " replications, not run yet")
      : model.Deterministic() || model.Replication < 1 ? std::string("Deterministic simulation")
                                                       : RInt(model.Replication, 5) + " replications";
  add(replications + ";  Duration = " + std::to_string(model.MaxDur));
  add(DoubleLine);
  add("");
  add(ReportTitle(model, settings, scaleInfo, plot));
  add("");
  return usedPops;
}

}  // namespace vostrel
