#include "engine/random/corr_factor_cost.h"

#include <algorithm>
#include <cmath>

#include "engine/random/correlation.h"
#include "model/population_renumber.h"
#include "model/vostrel.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The first column of each row's envelope, rows 1..n, in the new numbering.
std::vector<int> EnvelopeFirsts(const TTriPairMatrix& corr, int n, const std::vector<int>& newPos) {
  auto at = [&newPos](std::size_t p) { return newPos.empty() ? int(p) : newPos[p]; };
  std::vector<int> first(std::size_t(n) + 1);
  for (int i = 1; i <= n; ++i) first[std::size_t(i)] = i;
  for (int i = 1; i <= n; ++i)
    corr.ForEachInRow(std::size_t(i), [&](std::size_t j, float v) {
      if (int(j) >= i || v == 0.0f) return;
      const int a = at(std::size_t(i)), b = at(j);
      int& f = first[std::size_t(std::max(a, b))];
      f = std::min(f, std::min(a, b));
    });
  return first;
}

std::string Megabytes(double bytes) {
  const double mb = bytes / 1e6;
  return mb >= 10 ? std::to_string(std::lround(mb)) + " MB" : ReadingNumberText(std::round(mb * 10) / 10) + " MB";
}

std::string Duration(double seconds) {
  if (seconds < 1) return "under a second";
  if (seconds < 90) return "about " + std::to_string(std::lround(seconds)) + " s";
  return "about " + std::to_string(std::lround(seconds / 60)) + " min";
}

}  // namespace

TCorrFactorCost CorrFactorCost(const TTriPairMatrix& corr, int n, const std::vector<int>& newPos) {
  const std::vector<int> first = EnvelopeFirsts(corr, n, newPos);
  TCorrFactorCost cost;
  // Cell (r, c) sums over the columns both envelopes hold left of c.
  for (int r = 1; r <= n; ++r) {
    const int fr = first[std::size_t(r)];
    cost.Cells += std::size_t(r - fr + 1);
    for (int c = fr; c <= r; ++c) cost.Products += double(c - std::max(fr, first[std::size_t(c)]));
  }
  return cost;
}

std::string CorrelationOrderWarning(const TVostrel& model, double minBytes, double minSeconds) {
  const int n = model.Pops;
  if (n < 3) return {};
  if (ClassifyCorrelation(model.Corr, n) != MEDCORR) return {};
  const TCorrFactorCost now = CorrFactorCost(model.Corr, n);
  const double seconds = now.Products / kCorrFactorProductsPerSecond;
  if (now.Bytes() < minBytes && seconds < minSeconds) return {};
  const std::vector<int> order = SpatialPopulationOrder(model);
  std::vector<int> newPos(std::size_t(n) + 1, 0);
  for (std::size_t k = 0; k < order.size(); ++k) newPos[std::size_t(order[k])] = int(k) + 1;
  const TCorrFactorCost spatial = CorrFactorCost(model.Corr, n, newPos);
  if (spatial.Bytes() * 4 > now.Bytes() && spatial.Products * 4 > now.Products) return {};
  return "Correlation between populations: in this order of the populations the correlation factor needs " +
         Megabytes(now.Bytes()) + " and " + Duration(seconds) + " to compute before the run; numbered along space "
         "it would need " + Megabytes(spatial.Bytes()) + " and " +
         Duration(spatial.Products / kCorrFactorProductsPerSecond) +
         ". Renumber the populations: vostrel MODEL.mp --save-as OUT.mp --order spatial, or Model > Renumber "
         "Populations (this changes the random numbers of a run, not what the model says).";
}

}  // namespace vostrel
