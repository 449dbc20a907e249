#include "modelfile/calc_matr.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "model/distance_function.h"
#include "model/vostrel.h"
#include "util/errors.h"

namespace vostrel {

namespace {

// Calls visit(i, j) for every pair j < i of populations 1..n closer than `reach` along x, and
// perhaps a few more: all pairs when a coordinate or the reach is not finite. Each i's j come in
// ascending order, so that the matrices append their cells.
template <class Visit>
void ForEachPairWithinReach(const TVostrel& model, int n, double reach, Visit&& visit) {
  auto x = [&](int m) { return double(model.PopList.Item(m).X_coord); };
  bool finite = std::isfinite(reach);
  for (int m = 1; m <= n && finite; ++m)
    finite = std::isfinite(x(m)) && std::isfinite(double(model.PopList.Item(m).Y_coord));
  if (!finite) {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j < i; ++j) visit(i, j);
    return;
  }
  std::vector<int> byX(static_cast<std::size_t>(n));
  std::iota(byX.begin(), byX.end(), 1);
  std::stable_sort(byX.begin(), byX.end(), [&](int p, int q) { return x(p) < x(q); });
  std::vector<int> near;
  for (int i = 1; i <= n; ++i) {
    const double margin = reach + 1e-6 * std::fabs(x(i));
    auto from = std::lower_bound(byX.begin(), byX.end(), x(i) - margin, [&](int p, double v) { return x(p) < v; });
    auto to = std::upper_bound(from, byX.end(), x(i) + margin, [&](double v, int p) { return v < x(p); });
    if (2 * (to - from) > n) {  // most populations: every pair, without sorting them
      for (int j = 1; j < i; ++j) visit(i, j);
      continue;
    }
    near.clear();
    for (auto it = from; it != to; ++it)
      if (*it < i) near.push_back(*it);
    std::sort(near.begin(), near.end());
    for (int j : near) visit(i, j);
  }
}

}  // namespace

bool Calc_Matr(TVostrel& model, const std::string& name) {
  const bool dispersal = name == "M" || name == "m";
  const bool correlation = name == "C" || name == "c";
  if (!dispersal && !correlation) throw Exception("Calc_Matr: unknown matrix (name=\"" + name + "\")");
  TriFunctionType& f = dispersal ? model.Mig : model.Cor;
  CorrectDistanceFunction(f);
  const double dmax = correlation ? kCorrelationNoCutOff : double(f.Dmax);
  const bool zero = f.a == 0.0f || dmax == 0.0;
  const int n = model.Pops;
  // Every cell among the populations starts at 0 (the diagonal of dispersal stays so); only the
  // pairs the function can reach are computed.
  for (int i = 1; i <= n; ++i) {
    if (dispersal)
      model.RMig.UpdateColumn(std::size_t(i), [&](std::size_t r, float v) { return int(r) <= n ? 0.0f : v; });
    else
      model.Corr.UpdateRow(std::size_t(i), [](std::size_t, float) { return 0.0f; });
  }
  if (!zero)
    ForEachPairWithinReach(model, n, DistanceFunctionReach(f, dmax), [&](int i, int j) {
      const TPopulation& pi = model.PopList.Items(i);
      const TPopulation& pj = model.PopList.Items(j);
      double dx = double(pi.X_coord) - double(pj.X_coord), dy = double(pi.Y_coord) - double(pj.Y_coord);
      const float value = float(DistanceFunctionValue(f, dmax, std::sqrt(dx * dx + dy * dy)));
      if (dispersal) {
        model.RMig.Set(std::size_t(i), std::size_t(j), value);
        model.RMig.Set(std::size_t(j), std::size_t(i), value);
      } else {
        model.Corr.Set(std::size_t(i), std::size_t(j), value);
      }
    });
  if (!dispersal)
    for (int i = 1; i <= n; ++i) model.Corr.Set(std::size_t(i), std::size_t(i), 1.0f);
  if (dispersal) model.Mig_Filled = model.Map_Migr = true;
  else model.Cor_Filled = model.Map_Corr = true;
  return true;
}

}  // namespace vostrel
