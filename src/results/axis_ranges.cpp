#include "results/axis_ranges.h"

#include <algorithm>

#include "model/vostrel.h"
#include "results/plot_series.h"
#include "results/scale_info.h"

namespace vostrel {

namespace {

// Extremes are kept as Single values.
float Smallest(const TPlotSeries::Buffer& b, int count) { return float(*std::min_element(b.begin(), b.begin() + count)); }
float Largest(const TPlotSeries::Buffer& b, int count) { return float(*std::max_element(b.begin(), b.begin() + count)); }

bool IsSummaryOrRiskKind(PlotKind kind) { return kind >= pTraj && kind <= pTerDec; }

// Bar charts: a bar's height must read from 0. The population bars stand at whole x, half a
// population wide.
bool IsPopulationBarKind(PlotKind kind) { return kind == pStruct || kind == pLocOcc || kind == pYrBelow; }
bool IsBarKind(PlotKind kind) { return IsPopulationBarKind(kind) || kind == pStages || kind == pTimExt || kind == pTimExp; }

// `pop`: the population the display kind describes.
const TPlotSeries::Buffer& MaximumSource(const TVostrel& model, int pop, PlotKind kind, const TPlotSeries& s) {
  switch (kind) {
    case pDDR:
    case pReplCurv: {
      const bool changingK = pop >= 1 && pop <= model.Pops && model.PopList.Item(pop).KChange > 0;
      return changingK ? s.YTop : s.YMid;
    }
    case pVital:
      return s.PlusMinus && Largest(s.YTop, s.Count) > Largest(s.YMid, s.Count) ? s.YTop : s.YMid;
    case pTimExt:
    case pTimExp:
      return s.YTop;
    default:
      return IsSummaryOrRiskKind(kind) && s.PlusMinus ? s.YTop : s.YMid;
  }
}

void StageMatrixRanges(const TVostrel& model, PlotKind kind, TScaleInfo& si, const TPlotSeries& s) {
  si.xMinimum = 0;
  si.xMaximum = model.Stages() + 0.5;
  si.yMinimum = 0;
  si.xTicSp = 1;
  si.yTicSp = 0;
  const int n = s.Count;
  switch (kind) {
    case pReproductiveValue: si.yMaximum = Largest(s.YTop, n); break;
    case pInitialDistribution: si.yMaximum = Largest(s.YBot, n); break;
    case pAverageResidence: si.yMaximum = Largest(s.YLow, n); break;
    default: si.yMaximum = std::max(double(Largest(s.YUpp, n)), 1e-6); break;  // lambda, stable distribution
  }
}

}  // namespace

void AutoAxisRanges(const TVostrel& model, PlotKind kind, TScaleInfo& si, const TPlotSeries& s) {
  if (si.AutoScale && s.Count > 0) {
    const int n = s.Count;
    si.xMinimum = Smallest(s.X, n);
    si.xMaximum = Largest(s.X, n);
    si.yMinimum = Smallest(IsSummaryOrRiskKind(kind) && s.PlusMinus ? s.YBot : s.YMid, n);
    si.yMaximum = Largest(MaximumSource(model, int(si.Index), kind, s), n);
    if ((kind == pHarvestRisk || (kind >= pIntExt && kind <= pTerDec)) && si.yMaximum > 1.02) si.yMaximum = 1.02;
    if (IsBarKind(kind)) si.yMinimum = std::min(si.yMinimum, 0.0);
    if (IsPopulationBarKind(kind)) {  // whole bars at the ends, one population too
      si.xMinimum -= 0.5;
      si.xMaximum += 0.5;
    }
    if (kind == pStages) {
      si.xMinimum = 0;
      si.xMaximum = model.Stages() + 0.5;
      si.xTicSp = 1;
    }
    if (kind >= pRateOfIncrease && kind <= pAverageResidence) StageMatrixRanges(model, kind, si, s);
  }
  if (si.xMaximum <= si.xMinimum) si.xMaximum = si.xMinimum + 0.01;
  if (si.yMaximum <= si.yMinimum) si.yMaximum = si.yMinimum + 0.01;
}

}  // namespace vostrel
