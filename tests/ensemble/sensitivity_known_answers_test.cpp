// The global sensitivity estimators against answers worked out in the test by routines of its
// own (least squares by elimination, mean ranks, the estimators' formulas): standardised
// regression coefficients and R^2 of correlated inputs, partial rank correlations that differ
// clearly from the raw ones, ties, the fewest samples that give coefficients, Sobol indices on a
// tiny design to the last digit with their bootstrap intervals, and on functions whose indices
// are known analytically.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "ensemble/global_sensitivity.h"
#include "ensemble/sampling.h"

namespace vostrel::test {
namespace {

using TColumns = std::vector<std::vector<double>>;

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }

double SampleVariance(const std::vector<double>& v) {
  const double m = Mean(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return s / double(v.size() - 1);
}

double Pearson(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = Mean(a), mb = Mean(b);
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

// Ranks from 1; tied values share the mean of the ranks they span (counted, not sorted).
std::vector<double> MeanRanks(const std::vector<double>& v) {
  std::vector<double> ranks;
  for (double x : v) {
    double below = 0, equal = 0;
    for (double y : v) {
      below += y < x ? 1 : 0;
      equal += y == x ? 1 : 0;
    }
    ranks.push_back(below + (equal + 1) / 2);
  }
  return ranks;
}

// Least squares of y on an intercept and the columns, by Gauss-Jordan elimination of the normal
// equations: the coefficients (intercept first).
std::vector<double> LeastSquares(const TColumns& columns, const std::vector<double>& y) {
  const std::size_t k = columns.size() + 1, n = y.size();
  auto x = [&](std::size_t c, std::size_t i) { return c == 0 ? 1.0 : columns[c - 1][i]; };
  std::vector<std::vector<double>> m(k, std::vector<double>(k + 1, 0.0));
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t b = 0; b < k; ++b) m[a][b] += x(a, i) * x(b, i);
      m[a][k] += x(a, i) * y[i];
    }
  for (std::size_t c = 0; c < k; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < k; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    for (std::size_t r = 0; r < k; ++r)
      if (r != c) {
        const double f = m[r][c] / m[c][c];
        for (std::size_t j = c; j <= k; ++j) m[r][j] -= f * m[c][j];
      }
  }
  std::vector<double> beta;
  for (std::size_t c = 0; c < k; ++c) beta.push_back(m[c][k] / m[c][c]);
  return beta;
}

std::vector<double> ResidualsOf(const TColumns& columns, const std::vector<double>& y) {
  const std::vector<double> beta = LeastSquares(columns, y);
  std::vector<double> r;
  for (std::size_t i = 0; i < y.size(); ++i) {
    double fit = beta[0];
    for (std::size_t c = 0; c < columns.size(); ++c) fit += beta[c + 1] * columns[c][i];
    r.push_back(y[i] - fit);
  }
  return r;
}

TColumns Without(const TColumns& columns, std::size_t p) {
  TColumns others;
  for (std::size_t q = 0; q < columns.size(); ++q)
    if (q != p) others.push_back(columns[q]);
  return others;
}

struct TExpected {
  std::vector<double> Src, Prcc, RawRank;
  double RSquared = 0;
};

// SRC: the joint slopes scaled by sd(x) / sd(y); PRCC: the correlation of the ranks of x and y
// once the other parameters' ranks are regressed out.
TExpected Expected(const TColumns& x, const std::vector<double>& y) {
  TExpected e;
  const std::vector<double> beta = LeastSquares(x, y), residuals = ResidualsOf(x, y);
  double ss = 0;
  for (double r : residuals) ss += r * r;
  e.RSquared = 1 - ss / (SampleVariance(y) * double(y.size() - 1));
  TColumns ranks;
  for (const auto& column : x) ranks.push_back(MeanRanks(column));
  const std::vector<double> yRanks = MeanRanks(y);
  for (std::size_t p = 0; p < x.size(); ++p) {
    e.Src.push_back(beta[p + 1] * std::sqrt(SampleVariance(x[p]) / SampleVariance(y)));
    const TColumns others = Without(ranks, p);
    e.Prcc.push_back(Pearson(ResidualsOf(others, ranks[p]), ResidualsOf(others, yRanks)));
    e.RawRank.push_back(Pearson(ranks[p], yRanks));
  }
  return e;
}

TDesign Rows(const TColumns& columns) {
  TDesign rows(columns[0].size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const auto& c : columns) rows[i].push_back(c[i]);
  return rows;
}

// A wobble that no parameter explains, the same on every platform.
double Wobble(std::size_t i) { return std::sin(2.3 * double(i) + 0.7); }

TEST(GlobalSensitivityKnownAnswers, RegressionCoefficientsOfCorrelatedInputsAndTies) {
  TColumns correlated(2), shadow(2), triple(3);
  std::vector<double> yCorrelated, yShadow, yTriple;
  for (std::size_t i = 0; i < 40; ++i) {
    const double u = (double(i) + 0.5) / 40, v = std::fmod(0.618 * double(i), 1.0), w = std::fmod(0.414 * double(i), 1.0);
    // Two inputs that move together, both with an effect.
    correlated[0].push_back(u);
    correlated[1].push_back(0.8 * u + 0.6 * v);
    yCorrelated.push_back(2 * u - 1 * (0.8 * u + 0.6 * v) + 0.2 * Wobble(i));
    // The second input follows the first closely and does nothing: its raw rank correlation is
    // large, its partial one small.
    shadow[0].push_back(u);
    shadow[1].push_back(u + 0.05 * Wobble(3 * i));
    yShadow.push_back(u + 0.1 * Wobble(i));
    // Three inputs, one of them taking four values only (ties), an outcome rounded (ties too).
    triple[0].push_back(u);
    triple[1].push_back(std::floor(4 * v));
    triple[2].push_back(w);
    yTriple.push_back(std::round(10 * (u - 0.5 * std::floor(4 * v) + 3 * w * w)));
  }
  const struct {
    const char* what;
    TColumns x;
    std::vector<double> y;
  } cases[] = {
      {"correlated inputs", correlated, yCorrelated},
      {"an input that shadows the one that counts", shadow, yShadow},
      {"ties in an input and in the outcome", triple, yTriple},
      {"the fewest samples: parameters + 3", {{1, 2, 3, 4, 5}, {2, 1, 4, 3, 3}}, {1.5, 1, 4, 6, 5}},
      {"one parameter with ties (Spearman's rho)", {{1, 1, 1, 2, 3, 4}}, {3, 1, 2, 4, 6, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TExpected e = Expected(c.x, c.y);
    const TRegressionSensitivity r = RegressionSensitivity(Rows(c.x), c.y);
    EXPECT_EQ(r.Samples, int(c.y.size()));
    EXPECT_NEAR(r.RSquared, e.RSquared, 1e-9);
    for (std::size_t p = 0; p < c.x.size(); ++p) {
      SCOPED_TRACE(p + 1);
      EXPECT_NEAR(r.Src[p], e.Src[p], 1e-9);
      EXPECT_NEAR(r.Prcc[p], e.Prcc[p], 1e-9);
    }
  }
  // The cases tell a partial correlation from a raw one, and a joint slope from a simple one.
  const TExpected shadowed = Expected(shadow, yShadow);
  ASSERT_GT(shadowed.RawRank[1] - std::fabs(shadowed.Prcc[1]), 0.5);
  const TExpected joint = Expected(correlated, yCorrelated);
  ASSERT_GT(std::fabs(joint.Src[1] - Pearson(correlated[1], yCorrelated)), 0.3);
}

// One sample fewer than parameters + 3 leaves the regression nothing to judge by.
TEST(GlobalSensitivityKnownAnswers, TooFewSamplesGiveNoCoefficients) {
  const double nan = std::nan("");
  const struct {
    TDesign x;
    std::vector<double> y;
    bool given;
  } cases[] = {
      {{{1, 2}, {2, 1}, {4, 3}, {3, 5}, {5, 4}}, {1, 2, 3, 5, 4}, true},
      {{{1, 2}, {2, 1}, {4, 3}, {3, 5}}, {1, 2, 3, 5}, false},
      {{{1, 2}, {2, 1}, {4, 3}, {3, 5}, {5, 4}}, {1, 2, nan, 5, 4}, false},  // 4 with an outcome
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x.size());
    const TRegressionSensitivity r = RegressionSensitivity(c.x, c.y);
    EXPECT_EQ(std::isfinite(r.RSquared), c.given);
    for (std::size_t p = 0; p < 2; ++p) {
      EXPECT_EQ(std::isfinite(r.Src[p]), c.given);
      EXPECT_EQ(std::isfinite(r.Prcc[p]), c.given);
    }
  }
}

struct TIndices {
  std::vector<double> First, Total;
};

// Saltelli's (2010) first-order and Jansen's total estimator over `rows` (repeated for a
// resample): outcomes centred on the mean of the A and B outputs, whose sample variance divides.
TIndices Estimate(const TSaltelliDesign& d, const std::vector<double>& y, const std::vector<int>& rows) {
  std::vector<double> ab;
  for (int r : rows) ab.push_back(y[std::size_t(r)]);
  for (int r : rows) ab.push_back(y[std::size_t(d.Base + r)]);
  const double centre = Mean(ab), variance = SampleVariance(ab);
  TIndices e;
  for (int p = 0; p < d.Parameters; ++p) {
    double first = 0, total = 0;
    for (int r : rows) {
      const double a = y[std::size_t(r)] - centre, b = y[std::size_t(d.Base + r)] - centre,
                   mixed = y[std::size_t(d.Base * (2 + p) + r)] - centre;
      first += b * (mixed - a);
      total += (a - mixed) * (a - mixed) / 2;
    }
    e.First.push_back(first / double(rows.size()) / variance);
    e.Total.push_back(total / double(rows.size()) / variance);
  }
  return e;
}

// The percentile q of the values by linear interpolation between the closest ranks.
double Interpolated(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double at = q * double(v.size() - 1);
  const std::size_t lo = std::size_t(at);
  return lo + 1 < v.size() ? v[lo] + (v[lo + 1] - v[lo]) * (at - double(lo)) : v[lo];
}

std::vector<double> Evaluate(const TSaltelliDesign& d, const std::function<double(const std::vector<double>&)>& f) {
  std::vector<double> y;
  for (const auto& row : d.Rows) y.push_back(f(row));
  return y;
}

// Every digit of the indices and of their bootstrap intervals on a design of a few rows, one
// of whose evaluations failed.
TEST(GlobalSensitivityKnownAnswers, SobolIndicesAndIntervalsOfATinyDesignToTheLastDigit) {
  TStudyRandom random(21);
  const TSaltelliDesign d = SaltelliDesign(7, 3, random);
  std::vector<double> y = Evaluate(d, [](const std::vector<double>& x) { return x[0] + 2 * x[1] * x[2] + x[2]; });
  y[std::size_t(d.AB(2, 4))] = std::nan("");  // the last parameter's mix of row 4: the row is left out
  const std::vector<int> rows{0, 1, 2, 3, 5, 6};
  const int resamples = 40;
  const uint64_t seed = 17;
  const TSobolSensitivity s = SobolSensitivity(d, y, resamples, seed);
  EXPECT_EQ(s.Rows, 6);
  const TIndices e = Estimate(d, y, rows);
  // The resamples: rows drawn with the study's generator from the same seed.
  TStudyRandom draw(seed);
  std::vector<std::vector<double>> firsts(3), totals(3);
  for (int b = 0; b < resamples; ++b) {
    std::vector<int> resample;
    for (std::size_t i = 0; i < rows.size(); ++i) resample.push_back(rows[std::size_t(draw.Below(int(rows.size())))]);
    const TIndices r = Estimate(d, y, resample);
    for (std::size_t p = 0; p < 3; ++p) {
      firsts[p].push_back(r.First[p]);
      totals[p].push_back(r.Total[p]);
    }
  }
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p + 1);
    const TSobolIndex& i = s.Index[p];
    EXPECT_NEAR(i.First, e.First[p], 1e-12);
    EXPECT_NEAR(i.Total, e.Total[p], 1e-12);
    EXPECT_NEAR(i.FirstLow, Interpolated(firsts[p], 0.025), 1e-12);
    EXPECT_NEAR(i.FirstHigh, Interpolated(firsts[p], 0.975), 1e-12);
    EXPECT_NEAR(i.TotalLow, Interpolated(totals[p], 0.025), 1e-12);
    EXPECT_NEAR(i.TotalHigh, Interpolated(totals[p], 0.975), 1e-12);
  }
  // A single row that gave every outcome leaves no variance to share.
  std::vector<double> one(y.size(), std::nan(""));
  for (int p = -2; p < 3; ++p) one[std::size_t(d.Base * (2 + p) + 3)] = double(p);
  const TSobolSensitivity lone = SobolSensitivity(d, one, 10, 1);
  EXPECT_EQ(lone.Rows, 1);
  EXPECT_TRUE(std::isnan(lone.Index[0].First));
  EXPECT_TRUE(std::isnan(lone.Index[0].Total));
}

// Indices known analytically, on uniform inputs in (0, 1): a linear function gives each
// parameter a_i^2 / sum a_j^2 alone and in total; a product x1 x2 (variance 7/144) gives each
// factor 3/7 alone and 4/7 in total, the interaction taking 1/7.
TEST(GlobalSensitivityKnownAnswers, SobolIndicesOfFunctionsWithAnalyticIndices) {
  const struct {
    const char* what;
    std::function<double(const std::vector<double>&)> f;
    std::vector<double> first, total;
  } cases[] = {
      {"x1 + 2 x2 + 3 x3", [](const std::vector<double>& x) { return x[0] + 2 * x[1] + 3 * x[2]; },
       {1 / 14.0, 4 / 14.0, 9 / 14.0}, {1 / 14.0, 4 / 14.0, 9 / 14.0}},
      {"x1 x2, x3 unused", [](const std::vector<double>& x) { return x[0] * x[1]; }, {3 / 7.0, 3 / 7.0, 0},
       {4 / 7.0, 4 / 7.0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TStudyRandom random(5);
    const TSaltelliDesign d = SaltelliDesign(4096, 3, random);
    const TSobolSensitivity s = SobolSensitivity(d, Evaluate(d, c.f), 50, 3);
    EXPECT_EQ(s.Rows, 4096);
    for (std::size_t p = 0; p < 3; ++p) {
      SCOPED_TRACE(p + 1);
      EXPECT_NEAR(s.Index[p].First, c.first[p], 0.02);
      EXPECT_NEAR(s.Index[p].Total, c.total[p], 0.02);
    }
  }
}

}  // namespace
}  // namespace vostrel::test
