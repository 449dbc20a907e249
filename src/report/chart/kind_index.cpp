#include "report/chart/kind_index.h"

#include <algorithm>

#include "model/vostrel.h"
#include "report/chart/display_series.h"
#include "results/stage_matrix_series.h"

namespace vostrel {

TIndexRange IndexRange(const TVostrel& model, PlotKind kind) {
  const int pops = model.Pops;
  switch (kind) {
    case pTraj: return {0, pops, "population (0 = all)"};
    case pStruct: return {0, model.MaxDur, "time step (0 = initial)"};
    case pAveStage: return {0, model.ASApops, "population (0 = all)"};
    case pStages: return {1, pops, "population"};
    case pTimExt:
    case pTimExp: return {1, std::max(1, std::min(50, int(model.Replication)) / 4), "steps to pool"};
    case pHabitat: return {0, pops, "population (0 = all)"};
    default: break;
  }
  if (ShowsOnePopulation(kind)) return {1, pops, "population"};
  return {0, 0, ""};
}

bool ShowsOnePopulation(PlotKind kind) {
  return (IsModelDisplayKind(kind) && kind != pHabitat && !IsDistanceKind(kind)) || IsStageMatrixKind(kind);
}

std::string CheckIndex(const TVostrel& model, PlotKind kind, int index) {
  const TIndexRange r = IndexRange(model, kind);
  if (index >= r.Low && index <= r.High) return {};
  const std::string head = "Index " + std::to_string(index) + " is out of range for " + EncodePlotKind(kind);
  if (r.What.empty()) return head + ": the kind has no index";
  return head + ": " + r.What + " " + std::to_string(r.Low) + " to " + std::to_string(r.High);
}

}  // namespace vostrel
