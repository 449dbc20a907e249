#include "model/population_list_edit.h"

#include <algorithm>

#include "model/vostrel.h"
#include "util/errors.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Where the populations went. newPos[old] is the new position of an old population (0 when
// removed); oldPos[new] is the old position of a list entry (0 when added or duplicated);
// sourcePos[new] is the old position of the population an added entry duplicates (0: none).
struct PopulationMap {
  int oldCount = 0;
  int newCount = 0;
  std::vector<int> newPos;
  std::vector<int> oldPos;
  std::vector<int> sourcePos;
  bool anyAdded = false;

  bool IsRemoved(int p) const { return p >= 1 && p <= oldCount && newPos[std::size_t(p)] == 0; }
  // The new position of an old population; a removed one, or a number naming no population,
  // keeps its number.
  int Moved(int p) const { return p >= 1 && p <= oldCount && newPos[std::size_t(p)] ? newPos[std::size_t(p)] : p; }
  bool Changed() const {
    if (oldCount != newCount) return true;
    for (int p = 1; p <= oldCount; ++p)
      if (newPos[std::size_t(p)] != p) return true;
    return false;
  }
};

PopulationMap MakePopulationMap(const TVostrel& model, const std::vector<TPopulation>& list,
                                const std::vector<uint32_t>& sources) {
  PopulationMap map;
  map.oldCount = model.Pops;
  map.newCount = int(list.size());
  map.newPos.assign(std::size_t(map.oldCount) + 1, 0);
  map.oldPos.assign(std::size_t(map.newCount) + 1, 0);
  map.sourcePos.assign(std::size_t(map.newCount) + 1, 0);
  for (int a = 1; a <= map.newCount; ++a) {
    int old = int(list[std::size_t(a - 1)].Index());
    // A position remembered twice belongs to the first copy; the other counts as added.
    if (old >= 1 && old <= map.oldCount && map.newPos[std::size_t(old)] == 0) {
      map.newPos[std::size_t(old)] = a;
      map.oldPos[std::size_t(a)] = old;
    } else {
      map.anyAdded = true;
      const int source = std::size_t(a - 1) < sources.size() ? int(sources[std::size_t(a - 1)]) : 0;
      if (source >= 1 && source <= map.oldCount) map.sourcePos[std::size_t(a)] = source;
    }
  }
  return map;
}

// Management actions, from the last to the first.
void RewriteActions(TPopManList& actions, const PopulationMap& map) {
  for (int a = actions.Count(); a >= 1; --a) {
    TPopMan& action = actions.Items(a);
    const bool begRemoved = map.IsRemoved(action.BegPop), endRemoved = map.IsRemoved(action.EndPop);
    action.BegPop = map.Moved(action.BegPop);
    action.EndPop = map.Moved(action.EndPop);
    if (begRemoved || endRemoved) {
      if (action.Manage == PopManageKind::Transl || action.BegPop == action.EndPop) {
        actions.Delete(a);
        continue;
      }
      if (begRemoved && action.BegPop > map.newCount) action.BegPop = map.newCount;
      if (endRemoved) action.EndPop = std::max(1, action.EndPop - 1);
    }
    if (action.Manage != PopManageKind::Transl && action.EndPop < action.BegPop) std::swap(action.BegPop, action.EndPop);
  }
}

// Dispersal rates move with both populations; everything outside the new list is 0.
void RewriteDispersal(TPairMatrix& rmig, const PopulationMap& map) {
  const std::size_t n = std::size_t(map.newCount);
  // Where each old population went (0: removed or beyond the new count).
  std::vector<std::size_t> newPos(rmig.rows() + 1, 0);
  for (std::size_t a = 1; a <= n; ++a)
    if (map.oldPos[a] && std::size_t(map.oldPos[a]) <= rmig.rows()) newPos[std::size_t(map.oldPos[a])] = a;
  struct Moved {
    std::size_t column, row;
    float rate;
  };
  std::vector<Moved> moved;
  rmig.ForEachNonZero([&](std::size_t r, std::size_t c, float rate) {
    if (newPos[r] && newPos[c]) moved.push_back({newPos[c], newPos[r], rate});
  });
  // Column by column in ascending rows: each cell is appended to its column.
  std::sort(moved.begin(), moved.end(), [](const Moved& x, const Moved& y) {
    return x.column != y.column ? x.column < y.column : x.row < y.row;
  });
  rmig.Clear();
  for (const Moved& m : moved) rmig.Set(m.row, m.column, m.rate);
}

// Correlations (lower triangle): the pair now at a and b is stored at (max, min).
void RewriteCorrelation(TTriPairMatrix& corr, const PopulationMap& map) {
  const std::size_t n = std::size_t(map.newCount);
  std::vector<std::size_t> newPos(corr.rows() + 1, 0);
  for (std::size_t a = 1; a <= n; ++a)
    if (map.oldPos[a] && std::size_t(map.oldPos[a]) <= corr.rows()) newPos[std::size_t(map.oldPos[a])] = a;
  struct Moved {
    std::size_t row, col;
    float value;
  };
  std::vector<Moved> moved;
  for (std::size_t i = 1; i <= corr.rows(); ++i)
    corr.ForEachInRow(i, [&](std::size_t j, float value) {
      const std::size_t a = newPos[i], b = newPos[j];
      if (a && b) moved.push_back({std::max(a, b), std::min(a, b), value});
    });
  std::sort(moved.begin(), moved.end(),
            [](const Moved& x, const Moved& y) { return x.row != y.row ? x.row < y.row : x.col < y.col; });
  corr.Clear();
  for (const Moved& m : moved) corr.Set(m.row, m.col, m.value);
}

// Each population's row of initial stage abundances moves with it; a duplicate gets a copy of
// its source's row.
void RewriteInitialAbundances(MatrixX& stInit, const PopulationMap& map) {
  const std::size_t n = std::size_t(map.newCount), cols = stInit.cols();
  MatrixX moved(n, cols, 0.0);
  for (std::size_t a = 1; a <= n; ++a) {
    const std::size_t from = std::size_t(map.oldPos[a] ? map.oldPos[a] : map.sourcePos[a]);
    if (from) std::copy(stInit[from] + 1, stInit[from] + 1 + cols, moved[a] + 1);
  }
  stInit.fill(0.0);
  for (std::size_t a = 1; a <= n; ++a) std::copy(moved[a] + 1, moved[a] + 1 + cols, stInit[a] + 1);
}

bool VitalRatesDiffer(const TPopulation& a, const TPopulation& b) {
  return a.RelFecStr != b.RelFecStr || a.RelSurStr != b.RelSurStr || a.Matrix != b.Matrix || a.MaxR != b.MaxR ||
         a.DensDep != b.DensDep;
}

bool CatastropheInputDiffers(const TCatastrophe& a, const TCatastrophe& b) {
  return a.ProbStr() != b.ProbStr() || a.MultiplierStr() != b.MultiplierStr() || a.TimeSinceLast() != b.TimeSinceLast();
}

// Whether the simulation input of a population differs (names and results do not count).
bool InputDiffers(const TPopulation& a, const TPopulation& b) {
  return a.X_coord != b.X_coord || a.Y_coord != b.Y_coord || a.InitAbund != b.InitAbund || a.Matrix != b.Matrix ||
         a.RelFecStr != b.RelFecStr || a.RelSurStr != b.RelSurStr || a.SDMatrix != b.SDMatrix ||
         a.RelVarFecStr != b.RelVarFecStr || a.RelVarSurStr != b.RelVarSurStr || a.RelDispStr() != b.RelDispStr() ||
         a.LocalThrStr != b.LocalThrStr || a.Sum != b.Sum || a.DensDep != b.DensDep || a.MaxR != b.MaxR ||
         a.K != b.K || a.KSDStr != b.KSDStr || a.KChangeSt != b.KChangeSt || a.Allee != b.Allee ||
         a.DD_Migr != b.DD_Migr || a.TargetPopKStr != b.TargetPopKStr ||
         CatastropheInputDiffers(a.Cat1(), b.Cat1()) || CatastropheInputDiffers(a.Cat2(), b.Cat2()) ||
         a.UserDefinedValues() != b.UserDefinedValues();
}

}  // namespace

std::vector<TPopulation> LoadPopulationCopies(TVostrel& model) {
  std::vector<TPopulation> list;
  list.reserve(std::size_t(std::max(model.Pops, 0)));
  for (int i = 1; i <= model.Pops; ++i) {
    list.push_back(model.PopList.Items(i));
    list.back().SetIndex(uint32_t(i));
  }
  return list;
}

void ApplyPopulationList(TVostrel& model, std::vector<TPopulation>& list, const std::vector<uint32_t>& sources) {
  if (int(list.size()) > model.MaxPops())
    throw ERangeError(Format("The population list holds %d populations; at most %d are possible",
                             {int(list.size()), model.MaxPops()}));
  const PopulationMap map = MakePopulationMap(model, list, sources);
  // References to populations follow them.
  if (map.Changed()) {
    RewriteActions(model.PopManList, map);
    RewriteDispersal(model.RMig, map);
    RewriteCorrelation(model.Corr, map);
    RewriteInitialAbundances(model.StInit, map);
    for (int p = 1; p <= model.MaxPops(); ++p) model.VitalChange[std::size_t(p)] = true;
    model.InputChanged = true;
  }
  // New populations have no distance-function rates: the matrices now give them.
  if (map.anyAdded) model.Map_Migr = model.Mig_Filled = model.Map_Corr = model.Cor_Filled = false;
  model.Pops = map.newCount;
  if (model.PopList.Count() > map.newCount) model.PopList.SetSize(map.newCount);
  for (int i = 1; i <= map.newCount; ++i) {
    TPopulation& target = model.PopList.Items(i);
    const TPopulation& edited = list[std::size_t(i - 1)];
    if (VitalRatesDiffer(edited, target)) model.VitalChange[std::size_t(i)] = true;
    if (InputDiffers(edited, target)) model.InputChanged = true;
    target.AssignFrom(edited);
    target.SetIndex(uint32_t(i));
  }
  for (std::size_t i = 0; i < list.size(); ++i) list[i].SetIndex(uint32_t(i + 1));
}

bool DeletePopulation(TVostrel& model, int index) {
  std::vector<TPopulation> list = LoadPopulationCopies(model);
  if (index < 1 || index > int(list.size())) {
    Complain("Index of population to delete is greater than population count");
    return false;
  }
  list.erase(list.begin() + (index - 1));
  ApplyPopulationList(model, list);
  return true;
}

}  // namespace vostrel
