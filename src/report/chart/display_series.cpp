#include "report/chart/display_series.h"

#include <algorithm>

#include "engine/preparation/preparation.h"
#include "model/vostrel.h"
#include "report/chart/density_dependence_curves.h"
#include "report/chart/display_curves.h"
#include "results/plot_series.h"
#include "results/scale_info.h"
#include "util/output.h"

namespace vostrel {

namespace {

uint32_t StageInRange(uint32_t stage, int stages) { return std::clamp<uint32_t>(stage, 1, uint32_t(std::max(stages, 1))); }

}  // namespace

TDisplayScope::TDisplayScope(TVostrel& model)
    : FModel(model), FPopIndex(model.PopIndex), FTMatr(model.TMatr), FTSDMatr(model.TSDMatr) {}

TDisplayScope::~TDisplayScope() {
  FModel.PopIndex = FPopIndex;
  FModel.TMatr = FTMatr;
  FModel.TSDMatr = FTSDMatr;
}

void StartOnNonZeroElement(const TVostrel& model, PlotKind kind, int pop, TScaleInfo& si) {
  if (kind != pDDvital || pop < 1 || pop > model.Pops) return;
  const int n = model.Stages();
  const int matrix = model.PopList.Item(pop).Matrix;
  if (matrix < 1 || matrix > model.SMats) return;
  const auto& a = model.StMat[std::size_t(matrix)];
  auto at = [&a](uint32_t row, uint32_t column) { return a[row][column]; };
  if (si.StageA >= 1 && si.StageB >= 1 && si.StageA <= uint32_t(n) && si.StageB <= uint32_t(n) &&
      at(si.StageB, si.StageA) != 0)
    return;
  for (uint32_t row = 1; row <= uint32_t(n); ++row)
    for (uint32_t column = 1; column <= uint32_t(n); ++column)
      if (at(row, column) != 0) {
        si.StageB = row;
        si.StageA = column;
        return;
      }
}

void PrepareForDisplay(TVostrel& model) {
  // Preparation works in the model's working matrices; a display leaves them as they were.
  TDisplayScope scope(model);
  Convert(model, model.Filename());
}

bool FillDisplaySeries(TVostrel& model, PlotKind kind, int pop, TScaleInfo& si, TPlotSeries& s, bool warn) {
  s.Count = 50;
  s.RefLine = 0;
  s.PlusMinus = false;
  PrepareForDisplay(model);
  const bool needsPopulation = kind != pHabitat && !IsDistanceKind(kind);
  if ((needsPopulation && (pop < 1 || pop > model.Pops)) || model.State == StateType::NoData) {
    if (warn) ErrorMsg("Graph not available (error in input data)");
    return false;
  }
  if (kind == pDDvital || kind == pVital) {
    si.StageA = StageInRange(si.StageA, model.Stages());
    si.StageB = StageInRange(si.StageB, model.Stages());
  }
  switch (kind) {
    case pDDR:
    case pReplCurv:
    case pDDvital:
      return PrepDD(model, kind, pop, int(si.StageA), int(si.StageB), s, warn);
    case pDDMig:
      FillDispersalCurve(model, pop, s, warn);
      return true;
    case pHabitat:
      FillHabitatCurve(model, si.Index, s);
      return true;
    case pVital:
      FillVitalRateCurves(model, pop, int(si.StageA), int(si.StageB), s);
      return true;
    default:
      return FillDistanceCurve(model, kind, s, warn);
  }
}

}  // namespace vostrel
