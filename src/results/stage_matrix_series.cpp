#include "results/stage_matrix_series.h"

#include "engine/preparation.h"
#include "engine/stage_analysis.h"
#include "model/vostrel.h"
#include "results/plot_series.h"
#include "util/output.h"

namespace vostrel {

bool FillStageMatrixSeries(TVostrel& model, PlotKind kind, TPlotSeries& s, TStageAnalysis& analysis, bool warn) {
  s.Count = 50;
  s.RefLine = 0;
  s.PlusMinus = false;
  const int popIndex = model.PopIndex;
  Convert(model, model.Filename());
  model.PopIndex = popIndex;
  if (model.PopIndex == 0 || model.State == StateType::NoData) {
    if (warn) ErrorMsg("Graph not available (error in input data)");
    return false;
  }
  const TStageAnalysisSource source =
      kind == pDemoG ? TStageAnalysisSource::SelectedMatrix : TStageAnalysisSource::PopulationMatrix;
  if (!AnalyseStages(model, source, analysis)) return false;

  const int n = analysis.Stages;
  s.Count = uint16_t(n);
  s.YMid[0] = analysis.Lambda;
  for (int i = 1; i <= n; ++i) {
    const auto k = std::size_t(i - 1);
    s.X[k] = i;
    if (k > 0) s.YMid[k] = 0;
    s.YUpp[k] = analysis.StableDistribution[std::size_t(i)];
    s.YTop[k] = analysis.ReproductiveValue[std::size_t(i)];
    s.YBot[k] = analysis.InitialDistribution[std::size_t(i)];
    s.YLow[k] = analysis.ResidenceTime[std::size_t(i)];
  }
  if (kind == pPopMat) s.RefLine = uint8_t(analysis.RefLine);
  if (kind == pSens || kind == pElas) {
    const MatrixX& from = kind == pSens ? analysis.Sensitivity : analysis.Elasticity;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) model.TMatr(std::size_t(i), std::size_t(j)) = from(std::size_t(i), std::size_t(j));
  }
  return true;
}

}  // namespace vostrel
