#include "model/stage_list_edit.h"

#include <algorithm>

#include "model/vostrel.h"
#include "util/errors.h"

namespace vostrel {

namespace {

// Where each old stage went: newOf[old] is its new number, 0 when it was removed.
struct StageMap {
  int oldCount = 0;
  int newCount = 0;
  std::vector<uint32_t> oldOf;  // indexed by new number; 0 = added
  std::vector<int> newOf;       // indexed by old number; 0 = removed

  int Size() const { return std::max(oldCount, newCount); }
  bool Identity() const {
    if (oldCount != newCount) return false;
    for (int s = 1; s <= newCount; ++s)
      if (oldOf[std::size_t(s)] != uint32_t(s)) return false;
    return true;
  }
};

StageMap MakeStageMap(const TVostrel& model, const std::vector<uint32_t>& oldIndices) {
  StageMap map;
  map.oldCount = model.Stages();
  map.newCount = int(oldIndices.size());
  if (map.newCount > model.MaxStages())
    throw EAssertionFailed("RenumberStageData: more stages than the model can hold");
  map.oldOf.assign(std::size_t(map.newCount) + 1, 0);
  map.newOf.assign(std::size_t(map.oldCount) + 1, 0);
  for (int s = 1; s <= map.newCount; ++s) {
    uint32_t old = oldIndices[std::size_t(s - 1)];
    if (old > uint32_t(map.oldCount) || (old != 0 && map.newOf[old] != 0))
      throw EAssertionFailed("RenumberStageData: invalid old stage number");
    map.oldOf[std::size_t(s)] = old;
    if (old != 0) map.newOf[old] = s;
  }
  return map;
}

// Rebuilds the Size() x Size() block of a matrix indexed by stage in rows and columns.
template <class M, class T>
void RenumberSquare(M& m, const StageMap& map, T init) {
  const std::size_t n = std::size_t(map.Size());
  Mat1<T> rebuilt(n, n, init);
  for (int i = 1; i <= map.newCount; ++i) {
    uint32_t oi = map.oldOf[std::size_t(i)];
    if (oi == 0) continue;
    for (int j = 1; j <= map.newCount; ++j)
      if (uint32_t oj = map.oldOf[std::size_t(j)]) rebuilt(std::size_t(i), std::size_t(j)) = m(oi, oj);
  }
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= n; ++j) m(i, j) = rebuilt(i, j);
}

// Rebuilds the first Size() columns of every row of a matrix indexed by stage in columns.
template <class T>
void RenumberColumns(Mat1<T>& m, const StageMap& map, T init) {
  const std::size_t n = std::size_t(map.Size());
  std::vector<T> row(n + 1);
  for (std::size_t r = 1; r <= m.rows(); ++r) {
    std::fill(row.begin(), row.end(), init);
    for (int j = 1; j <= map.newCount; ++j)
      if (uint32_t oj = map.oldOf[std::size_t(j)]) row[std::size_t(j)] = m(r, oj);
    std::copy(row.begin() + 1, row.end(), m[r] + 1);
  }
}

void RenumberConstraints(TCDoubleMatrix& constraints, const StageMap& map) {
  // Read the old values before resizing: a resize keeps only values written since the last one.
  const uint32_t n = uint32_t(map.Size());
  Mat1<double> rebuilt(n, n, 0.0);
  for (int i = 1; i <= map.newCount; ++i) {
    uint32_t oi = map.oldOf[std::size_t(i)];
    if (oi == 0) continue;
    for (int j = 1; j <= map.newCount; ++j)
      if (uint32_t oj = map.oldOf[std::size_t(j)]) rebuilt(std::size_t(i), std::size_t(j)) = constraints.RCCells(oi, oj);
  }
  constraints.SetRCSize(n, n);
  for (uint32_t i = 1; i <= n; ++i)
    for (uint32_t j = 1; j <= n; ++j) constraints.SetRCCells(i, j, rebuilt(i, j));
}

// The new number of an old stage of an action's range [beg, end]. A removed stage gives way to
// the nearest stage of the range that remains (looking from the removed stage towards the
// other end of the range), and 0 when none remains; numbers that name no stage stay as they are.
int NewStageOfRange(const StageMap& map, int stage, int other) {
  if (stage < 1 || stage > map.oldCount) return stage;
  if (int s = map.newOf[std::size_t(stage)]) return s;
  int step = other >= stage ? 1 : -1;
  for (int t = stage + step; t >= 1 && t <= map.oldCount && (t - other) * step <= 0; t += step)
    if (int s = map.newOf[std::size_t(t)]) return s;
  return 0;
}

void RenumberActionStages(TPopManList& actions, const StageMap& map) {
  for (int a = 1; a <= actions.Count(); ++a) {
    TPopMan& action = actions.Items(a);
    int beg = NewStageOfRange(map, action.BegStage, action.EndStage);
    int end = NewStageOfRange(map, action.EndStage, action.BegStage);
    action.BegStage = std::min(beg, end);
    action.EndStage = std::max(beg, end);
  }
}

}  // namespace

void RenumberStageData(TVostrel& model, const std::vector<uint32_t>& oldIndices) {
  StageMap map = MakeStageMap(model, oldIndices);
  if (map.Identity()) return;
  // 1. Stage-indexed matrices and vectors.
  for (int k = 1; k <= model.MaxMats(); ++k) {
    RenumberSquare(model.StMat[std::size_t(k)], map, 0.0);
    RenumberSquare(model.SDevMat[std::size_t(k)], map, 0.0);
  }
  RenumberConstraints(model.ConstraintsMatrix, map);
  RenumberColumns(model.StInit, map, 0.0);
  RenumberSquare(model.CatEffMat, map, 1.0f);
  RenumberSquare(model.Cat2EffMat, map, 1.0f);
  RenumberColumns(model.CatEffNst, map, 1.0f);
  RenumberColumns(model.Cat2EffNst, map, 1.0f);
  // 2. Stage ranges of the management actions.
  RenumberActionStages(model.PopManList, map);
  // 3. New count; every matrix must be analysed again.
  model.SetAllMatrixChanged(true);
  model.SetStages(map.newCount);
  model.InputChanged = true;
}

bool ApplyStageList(TVostrel& model, const std::vector<TStage>& stages) {
  std::vector<uint32_t> oldIndices;
  oldIndices.reserve(stages.size());
  for (const TStage& stage : stages) oldIndices.push_back(stage.OldIndex());
  bool moved = !MakeStageMap(model, oldIndices).Identity();
  RenumberStageData(model, oldIndices);
  bool changed = false;
  for (std::size_t s = 1; s <= stages.size(); ++s)
    changed = stages[s - 1].CopyToStagePropType(model.StProp[s]) || changed;
  if (changed) model.InputChanged = true;
  return changed || moved;
}

}  // namespace vostrel
