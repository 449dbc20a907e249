/*
 * Runs the engine's stage analysis for one population and copies its per-stage results into the
 * series arrays, shifted from the analysis's 1-based stages to 0-based points.
 */
#include "results/stage_matrix_series.h"

#include "engine/analysis/stage_analysis.h"
#include "model/vostrel.h"
#include "results/plot_series.h"
#include "util/output.h"

namespace vostrel {

bool FillStageMatrixSeries(const TVostrel& model, PlotKind kind, int pop, TPlotSeries& s, TStageAnalysis& analysis,
                           bool warn) {
  // These are set before any check, so a failed call leaves Count at 50, no reference line and no
  // band.
  s.Count = 50;
  s.RefLine = 0;
  s.PlusMinus = false;
  if (pop < 1 || pop > model.Pops || model.State == StateType::NoData) {
    if (warn) ErrorMsg("Graph not available (error in input data)");
    return false;
  }
  const TStageAnalysisSource source =
      kind == pDemoG ? TStageAnalysisSource::SelectedMatrix : TStageAnalysisSource::PopulationMatrix;
  if (!AnalyseStages(model, source, pop, analysis)) return false;

  const int n = analysis.Stages;
  s.Count = uint16_t(n);
  s.YMid[0] = analysis.Lambda;
  for (int i = 1; i <= n; ++i) {
    const auto k = std::size_t(i - 1);
    s.X[k] = i;
    // Only YMid[0] carries a value (lambda); the other YMid points are zeroed.
    if (k > 0) s.YMid[k] = 0;
    s.YUpp[k] = analysis.StableDistribution[std::size_t(i)];
    s.YTop[k] = analysis.ReproductiveValue[std::size_t(i)];
    s.YBot[k] = analysis.InitialDistribution[std::size_t(i)];
    s.YLow[k] = analysis.ResidenceTime[std::size_t(i)];
  }
  // Only pPopMat takes the analysis's reference line; the other kinds keep 0.
  if (kind == pPopMat) s.RefLine = uint8_t(analysis.RefLine);
  return true;
}

}  // namespace vostrel
