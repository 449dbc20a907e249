/*
 * Computes one kind into the owned series and then writes its report. Plotting sends result kinds
 * to the fill functions only when the model holds simulation results, and stage-matrix kinds to
 * FillStageMatrixSeries, which also fills FAnalysis. After a successful fill it sets the automatic
 * axis ranges, and then Report adds the numbers or comma-separated text. The eigen reports read
 * FAnalysis, so they are only valid right after a stage-matrix kind was filled in the same call.
 */
#include "results/plotting.h"

#include "engine/analysis/eigen_report.h"
#include "model/vostrel.h"
#include "results/axis_ranges.h"
#include "results/csv_report.h"
#include "results/numbers_report.h"
#include "results/report_header.h"
#include "results/risk_curves.h"
#include "results/scale_info.h"
#include "results/stage_matrix_series.h"
#include "results/summary_series.h"
#include "util/output.h"

namespace vostrel {

// The six series buffers (about 48,000 doubles) are allocated once, on the heap, for the life of
// the object.
TPlotting::TPlotting(const TVostrel& model, const TPlotSettings& settings)
    : FModel(model), FSettings(settings), FSeries(std::make_unique<TPlotSeries>()) {}

TPlotting::~TPlotting() = default;

// Any state other than SimResult refuses the kind. The message distinguishes input data without a
// run (InputD) from erroneous input. Changed input only warns, and the kind is still computed. A
// band is marked meaningful only when at least two replications exist.
bool TPlotting::ResultsAvailable(bool warn) {
  if (FModel.State != StateType::SimResult) {
    if (warn)
      ErrorMsg(std::string("Graph not available ") +
               (FModel.State == StateType::InputD ? "(no simulation results)" : "(error in input data)"));
    return false;
  }
  if (FModel.InputChanged && warn)
    Complain("Warning: Input data have been changed; they may not be consistent with results.");
  FSeries->PlusMinus = FModel.Replication >= 2;
  return true;
}

// The summary fills always succeed. The other fills can refuse, for example with too few
// replications, and give their own message when warn is set.
bool TPlotting::FillResultKind(TScaleInfo& scaleInfo, PlotKind kind, bool warn) {
  TPlotSeries& s = *FSeries;
  switch (kind) {
    case pTraj:
    case pHarv:
    case pOcc:
      FillTimeSummary(FModel, kind, scaleInfo, s);
      return true;
    case pStruct:
    case pLocOcc:
    case pYrBelow:
      FillPopulationSummary(FModel, kind, scaleInfo, s);
      return true;
    case pAveStage:
      FillAverageStageAbundances(FModel, scaleInfo, s);
      return true;
    case pStages:
      return FillFinalStageAbundances(FModel, scaleInfo, s, warn);
    case pTimExt:
    case pTimExp:
      return FillTimeToCurve(FModel, kind, scaleInfo, s, warn);
    default:  // pHarvestRisk, pIntExt .. pTerDec
      return FillRiskCurve(FModel, kind, scaleInfo, s, warn);
  }
}

// A kind that is neither a result kind nor a stage-matrix kind leaves filled false and returns
// false without a message. Because of short-circuiting, the fill is not attempted when no results
// are available.
bool TPlotting::Plotting(TScaleInfo& scaleInfo, std::vector<std::string>& strings, PlotKind i, OutputKind where,
                         bool warn) {
  bool filled = false;
  if (IsResultKind(i)) filled = ResultsAvailable(warn) && FillResultKind(scaleInfo, i, warn);
  else if (IsStageMatrixKind(i))
    filled = FillStageMatrixSeries(FModel, i, int(scaleInfo.Index), *FSeries, FAnalysis, warn);
  if (!filled) return false;
  AutoAxisRanges(FModel, i, scaleInfo, *FSeries);
  Report(scaleInfo, strings, i, where);
  return true;
}

namespace {

// The stage-matrix report follows the table of these kinds.
bool HasEigenReport(PlotKind kind) { return IsStageMatrixKind(kind) && kind != pDemoG; }

}  // namespace

// DisplayPlot and NoOutput append nothing. The eigen report follows the kind's own table and uses
// the analysis from the same call.
void TPlotting::Report(const TScaleInfo& scaleInfo, std::vector<std::string>& strings, PlotKind kind,
                       OutputKind where) {
  if (where == OutputKind::DisplayNumbers) {
    Print(FModel, FSettings, *FSeries, scaleInfo, kind, strings);
    if (HasEigenReport(kind)) {
      EigenHeader(FModel, FAnalysis, strings);
      PrintEigen(FModel, FAnalysis, strings);
    }
  } else if (where == OutputKind::MakeCSV) {
    MakeCSVReport(FModel, FSettings, *FSeries, scaleInfo, kind, strings);
    if (HasEigenReport(kind)) EigenCSVReport(FModel, FAnalysis, strings);
  }
}

}  // namespace vostrel
