// The designs and the global sensitivity measures of a study, on functions whose answers are
// known: a Latin hypercube fills every slice once, a Saltelli design swaps one column, a linear
// outcome gives its parameter the whole index and an unused one none, and the Ishigami function
// gets its published Sobol indices; an outcome that barely varies is told apart, and the
// bootstrap resamples its intervals lose are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <tuple>

#include "ensemble/distributions.h"
#include "ensemble/global_sensitivity.h"
#include "ensemble/sampling.h"

namespace vostrel::test {
namespace {

TEST(StudyDesign, LatinHypercubeFillsEverySliceOnceAndFollowsTheSeed) {
  TStudyRandom r1(7), r2(7);
  const TDesign d = LatinHypercube(50, 3, r1);
  EXPECT_EQ(d, LatinHypercube(50, 3, r2));
  for (int p = 0; p < 3; ++p) {
    std::set<int> slices;
    for (const auto& row : d) {
      ASSERT_GT(row[std::size_t(p)], 0.0);
      ASSERT_LT(row[std::size_t(p)], 1.0);
      slices.insert(int(row[std::size_t(p)] * 50));
    }
    EXPECT_EQ(slices.size(), 50u);
  }
  TStudyRandom r3(7);
  const TSaltelliDesign s = SaltelliDesign(8, 3, r3);
  ASSERT_EQ(s.Rows.size(), 8u * 5);
  for (int row = 0; row < 8; ++row)
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q)
        EXPECT_EQ(s.Rows[std::size_t(s.AB(p, row))][std::size_t(q)],
                  s.Rows[std::size_t(q == p ? s.B(row) : s.A(row))][std::size_t(q)]);
}

TEST(StudyDesign, DistributionsByTheirQuantiles) {
  EXPECT_NEAR(NormalQuantile(0.975), 1.959963984540054, 1e-12);
  EXPECT_NEAR(NormalQuantile(1e-10), -6.361340902404056, 1e-9);
  TDistribution normal{TDistributionKind::Normal, 0, 0, 10, 2, {}};
  EXPECT_NEAR(normal.Quantile(0.5), 10, 1e-12);
  TDistribution lognormal{TDistributionKind::Lognormal, 0, 0, std::log(3.0), 0.5, {}};
  EXPECT_NEAR(lognormal.Quantile(0.5), 3, 1e-12);
  TDistribution truncated{TDistributionKind::TruncatedNormal, 0, 1, 0, 1, {}};
  EXPECT_NEAR(truncated.Quantile(0.5), NormalQuantile((0.5 + NormalCdf(1)) / 2), 1e-12);  // median of N(0,1) on [0,1]
  TDistribution values{TDistributionKind::Values, 0, 0, 0, 0, {5, 7, 9}};
  EXPECT_EQ(values.Quantile(0.1), 5);
  EXPECT_EQ(values.Quantile(0.5), 7);
  EXPECT_EQ(values.Quantile(0.99), 9);
}

TEST(GlobalSensitivity, AParameterThatCountsGetsTheWholeIndexAndOneThatDoesNotNone) {
  TStudyRandom random(3);
  const TDesign x = LatinHypercube(200, 2, random);
  std::vector<double> y;
  // The second parameter does nothing; a little noise of its own keeps the ranks' partial
  // correlations defined.
  for (std::size_t i = 0; i < x.size(); ++i) y.push_back(5 + 3 * x[i][0] + 0.01 * std::sin(37.0 * double(i)));
  y[10] = std::nan("");  // a sample without an outcome is left out
  const TRegressionSensitivity r = RegressionSensitivity(x, y);
  EXPECT_EQ(r.Samples, 199);
  EXPECT_NEAR(r.RSquared, 1, 1e-4);
  EXPECT_NEAR(r.Src[0], 1, 1e-3);
  EXPECT_NEAR(r.Src[1], 0, 0.01);
  EXPECT_GT(r.Prcc[0], 0.99);
  EXPECT_LT(std::fabs(r.Prcc[1]), 0.2);

  TStudyRandom s(5);
  const TSaltelliDesign d = SaltelliDesign(500, 2, s);
  std::vector<double> f;
  for (const auto& row : d.Rows) f.push_back(5 + 3 * row[0]);
  const TSobolSensitivity sobol = SobolSensitivity(d, f, 200, 9);
  for (const auto& [index, low, high] : {std::tuple{sobol.Index[0].First, sobol.Index[0].FirstLow, sobol.Index[0].FirstHigh},
                                         std::tuple{sobol.Index[0].Total, sobol.Index[0].TotalLow, sobol.Index[0].TotalHigh}}) {
    EXPECT_NEAR(index, 1, 0.1);
    EXPECT_LE(low, 1.0);
    EXPECT_GE(high, 1.0);
  }
  EXPECT_EQ(sobol.Index[1].Total, 0);  // f(A) and f(AB_2) are equal row by row
  EXPECT_EQ(sobol.Index[1].First, 0);
}

TEST(GlobalSensitivity, IshigamiFunctionHasItsPublishedIndices) {
  // f = sin x1 + 7 sin^2 x2 + 0.1 x3^4 sin x1 on [-pi, pi]^3 (Ishigami & Homma 1990); indices
  // as tabulated by Saltelli et al. (2008), Global Sensitivity Analysis: The Primer.
  const double first[] = {0.3139, 0.4424, 0.0}, total[] = {0.5576, 0.4424, 0.2437};
  TStudyRandom random(11);
  const TSaltelliDesign d = SaltelliDesign(8192, 3, random);
  std::vector<double> y;
  for (const auto& u : d.Rows) {
    const double x1 = -M_PI + 2 * M_PI * u[0], x2 = -M_PI + 2 * M_PI * u[1], x3 = -M_PI + 2 * M_PI * u[2];
    y.push_back(std::sin(x1) + 7 * std::pow(std::sin(x2), 2) + 0.1 * std::pow(x3, 4) * std::sin(x1));
  }
  const TSobolSensitivity s = SobolSensitivity(d, y, 100, 1);
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p + 1);
    const TSobolIndex& i = s.Index[std::size_t(p)];
    EXPECT_NEAR(i.First, first[p], 0.03);
    EXPECT_NEAR(i.Total, total[p], 0.03);
    EXPECT_LE(i.FirstLow, i.First);
    EXPECT_GE(i.FirstHigh, i.First);
  }
}

// One outcome of 512 that differs from the rest is what a rare extinction gives: the measure
// barely varies. 30 of 512 (about 6%) is enough for the indices to say something.
TEST(GlobalSensitivity, AnOutcomeThatBarelyVariesIsToldApart) {
  const double nan = std::nan("");
  auto outcome = [](int size, int differing, double common, double other) {
    std::vector<double> y(std::size_t(size), common);
    for (int i = 0; i < differing; ++i) y[std::size_t(i * 7 % size)] = other + i;
    return y;
  };
  const struct {
    const char* what;
    std::vector<double> y;
    int values, differing;
    double common;
    bool barely;
  } cases[] = {
      {"one risk in 512", outcome(512, 1, 0.0, 0.5), 512, 1, 0.0, true},
      {"30 in 512", outcome(512, 30, 0.0, 0.5), 512, 30, 0.0, false},
      {"exactly 1 in 20 is not fewer than 1 in 20", outcome(20, 1, 0.0, 0.5), 20, 1, 0.0, false},
      {"constant", outcome(64, 0, 20.0, 0.0), 64, 0, 20.0, true},
      {"the most common value is not the smallest", {3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
       21, 1, 3.0, true},
      {"samples without an outcome are not counted", {nan, 0, 0, 1, nan, 2, 0}, 5, 2, 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TOutcomeVariation v = OutcomeVariation(c.y);
    EXPECT_EQ(v.Values, c.values);
    EXPECT_EQ(v.Differing, c.differing);
    EXPECT_EQ(v.Common, c.common);
    EXPECT_EQ(v.Barely(), c.barely);
    EXPECT_EQ(VariationWarning(v).empty(), !c.barely) << VariationWarning(v);
  }
}

// A resample that misses the one row where the outcome differs has no variance and no indices:
// it is dropped and counted. Each of n rows is missed with probability (1 - 1/n)^n.
TEST(GlobalSensitivity, ResamplesWithoutVariationAreCounted) {
  const int base = 128, resamples = 500;
  TStudyRandom random(20261214);
  const TSaltelliDesign d = SaltelliDesign(base, 2, random);
  std::vector<double> rare(d.Rows.size(), 0.0), linear;
  rare[std::size_t(d.A(base / 2))] = 1.0;
  for (const auto& row : d.Rows) linear.push_back(row[0] + 2 * row[1]);
  const uint64_t seed = 7;
  const TSobolSensitivity s = SobolSensitivity(d, rare, resamples, seed);
  EXPECT_EQ(s.Resamples, resamples);
  const double p = std::pow(1.0 - 1.0 / base, base), sd = std::sqrt(resamples * p * (1 - p));
  EXPECT_NEAR(s.Dropped, resamples * p, 6 * sd);
  const TSobolSensitivity varied = SobolSensitivity(d, linear, resamples, seed);
  EXPECT_EQ(varied.Resamples, resamples);
  EXPECT_EQ(varied.Dropped, 0);
}

}  // namespace
}  // namespace vostrel::test
