#include "engine/random/random_math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vostrel {

double NormSDist(double x) {
  const double z = 0.39894228 * std::exp(-x * x / 2.0);
  auto P = [](double t) {
    return t * (0.31938153 +
                t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
  };
  if (x >= 0.0) return 1.0 - z * P(1.0 / (1.0 + 0.2316419 * x));
  return z * P(1.0 / (1.0 - 0.2316419 * x));
}

double gammln(double x) {
  static constexpr double cof[6] = {76.18009173,  -86.50532033,   24.01409822,
                                    -1.231739516, 0.00120858003, -0.00000536382};
  const double y = x - 1.0;
  const double t = y + 5.5;
  double s = 1.0;
  for (int k = 0; k < 6; ++k) s += cof[k] / (y + (k + 1));
  return (y + 0.5) * std::log(t) - t + std::log(2.50662827465 * s);
}

namespace {

// exp(x), with fixed values once |x| reaches 60 so that extreme deviates stay finite.
double CappedExp(double x) {
  if (x >= 60.0) return 2.6e30;
  if (x <= -60.0) return 3.846153846153846e-31;
  return std::exp(x);
}

}  // namespace

double Deviate(DistType dist, bool mirror, double dev, float sd, double mean) {
  if (dist != DistType::LogNorm) return mean + sd * dev;
  if (mean == 0.0 || (mirror && mean >= 1.0)) return mean;
  const double sd2 = double(sd) * double(sd);
  if (mirror && mean > 0.5) {
    const double w = 1.0 - mean;
    const double s2 = std::log(sd2 / (w * w) + 1.0);
    return 1.0 - CappedExp(std::log(w) - s2 / 2.0 - dev * std::sqrt(s2));
  }
  const double s2 = std::log(sd2 / (mean * mean) + 1.0);
  return CappedExp(std::log(mean) - s2 / 2.0 + dev * std::sqrt(s2));
}

void sort(int n, float* a) {
  if (n < 2) return;
  std::make_heap(a + 1, a + n + 1);
  std::sort_heap(a + 1, a + n + 1);
}

namespace random_math_detail {
namespace {
std::vector<double> BuildGammlnTable() {
  std::vector<double> t(kGammlnTableSize);
  for (int i = 1; i < kGammlnTableSize; ++i) t[std::size_t(i)] = gammln(double(i));
  return t;
}
const std::vector<double> Table = BuildGammlnTable();
}  // namespace
const double* const GammlnTable = Table.data();
}  // namespace random_math_detail

}  // namespace vostrel
