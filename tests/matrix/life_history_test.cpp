// The life history of a matrix split into survival and fecundity, against an age-structured
// (Leslie) matrix, whose net reproductive rate, life expectancy and its variance follow from
// the survivorship schedule directly.
#include "engine/matrix/life_history.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/matrix/asymptotic_analysis.h"
#include "matrix/published_matrices.h"

namespace vostrel::test {
namespace {

TEST(LifeHistory, AgeStructuredMatrixAgreesWithItsSurvivorshipSchedule) {
  const double f1 = 0.2, f2 = 1.5, f3 = 1.0, p1 = 0.6, p2 = 0.4;
  const TDenseMatrix leslie = MatrixOf(3, {f1, f2, f3, p1, 0, 0, 0, p2, 0});
  const TAsymptoticAnalysis a = AnalyseAsymptotics(leslie);
  ASSERT_TRUE(a.Valid);
  const TLifeHistory h = AnalyseLifeHistory(SplitFirstRow(leslie), a.Lambda, a.StableDistribution, a.ReproductiveValue);
  ASSERT_TRUE(h.Valid) << h.Problem;
  // Survivorship l = 1, p1, p1 p2; a newborn lives 1, 2 or 3 steps.
  const double l2 = p1, l3 = p1 * p2;
  EXPECT_NEAR(h.NetReproductiveRate, f1 + f2 * l2 + f3 * l3, 1e-12);
  const double die1 = 1 - p1, die2 = p1 * (1 - p2), die3 = l3;
  const double mean = 1 * die1 + 2 * die2 + 3 * die3;
  EXPECT_NEAR(h.LifeExpectancy[0], mean, 1e-12);
  EXPECT_NEAR(h.LifeExpectancyVariance[0], 1 * die1 + 4 * die2 + 9 * die3 - mean * mean, 1e-12);
  EXPECT_NEAR(h.LifeExpectancy[2], 1.0, 1e-12);
  EXPECT_NEAR(h.LifeExpectancyVariance[2], 0.0, 1e-12);
  EXPECT_NEAR(h.GenerationTimeR0, std::log(h.NetReproductiveRate) / std::log(a.Lambda), 1e-12);
  // In an age-structured population the mothers' mean age is sum x l_x f_x lambda^-x / sum l_x f_x lambda^-x.
  const double l[] = {1, l2, l3}, f[] = {f1, f2, f3};
  double weighted = 0, total = 0;
  for (int x = 1; x <= 3; ++x) {
    const double share = l[x - 1] * f[x - 1] * std::pow(a.Lambda, -x);
    weighted += x * share;
    total += share;
  }
  EXPECT_NEAR(h.GenerationTimeMothers, weighted / total, 1e-10);
}

TEST(LifeHistory, KillerWhaleAgreesWithAnIndependentLinearAlgebraLibrary) {
  // Fecundities in the first row. Computed with R 4.2's solve() and eigen(): life expectancy
  // 1'N and its variance 1'(2N^2 - N) - eta^2, R0, ln R0 / ln lambda, lambda v'w / v'Fw.
  const TDenseMatrix whale = KillerWhale();
  const TAsymptoticAnalysis a = AnalyseAsymptotics(whale);
  const TLifeHistory h = AnalyseLifeHistory(SplitFirstRow(whale), a.Lambda, a.StableDistribution, a.ReproductiveValue);
  ASSERT_TRUE(h.Valid) << h.Problem;
  const double eta[] = {69.4105624464, 69.9852301242, 70.9468336691, 51.0204081633};
  const double variance[] = {3341.40537664, 3308.11404106, 2990.28417714, 2552.06164098};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(h.LifeExpectancy[std::size_t(i)], eta[i], 1e-8);
    EXPECT_NEAR(h.LifeExpectancyVariance[std::size_t(i)], variance[i], 1e-6);
  }
  EXPECT_NEAR(h.NetReproductiveRate, 2.01314401821, 1e-10);
  EXPECT_NEAR(h.GenerationTimeR0, 27.8507909326, 1e-8);
  EXPECT_NEAR(h.GenerationTimeMothers, 23.6920481124, 1e-8);
}

TEST(LifeHistory, GenerationTimeFromR0IsUndefinedWhenLambdaIsOne) {
  // ln R0 / ln lambda is 0 / 0 for a population that just replaces itself, even when R0 comes
  // out a rounding away from 1; the other indices stay defined. Leslie matrix f = (0.1, 1.5),
  // p = 0.6: lambda^2 = 0.1 lambda + 0.9 gives lambda = 1, R0 = 0.1 + 1.5 x 0.6 = 1 (in floating
  // point 1 - 2^-53), w = (1, 0.6) / 1.6, v = (1, 1.5), mothers' mean age (0.1 + 2 x 0.9) / 1 = 1.9.
  const TDenseMatrix leslie = MatrixOf(2, {0.1, 1.5, 0.6, 0.0});
  const std::vector<double> w = {0.625, 0.375}, v = {1.0, 1.5};
  const TLifeHistory h = AnalyseLifeHistory(SplitFirstRow(leslie), 1.0, w, v);
  ASSERT_TRUE(h.Valid) << h.Problem;
  EXPECT_NEAR(h.NetReproductiveRate, 1.0, 1e-12);
  EXPECT_TRUE(std::isnan(h.GenerationTimeR0)) << h.GenerationTimeR0;
  EXPECT_NEAR(h.GenerationTimeMothers, 1.9, 1e-12);
}

TEST(LifeHistory, SplitsAndTheirRefusal) {
  const TDenseMatrix whale = KillerWhale();
  TDenseMatrix constraints(4, 1.0);
  for (int j = 0; j < 4; ++j) constraints(0, j) = 0.0;
  const TMatrixSplit byConstraints = SplitByConstraints(whale, constraints), byRow = SplitFirstRow(whale);
  EXPECT_EQ(byConstraints.Survival.a, byRow.Survival.a);
  EXPECT_EQ(byConstraints.Fecundity.a, byRow.Fecundity.a);
  EXPECT_EQ(SplitByFecundity(whale, byRow.Fecundity).Survival.a, byRow.Survival.a);
  // An immortal stage has no life expectancy.
  const TDenseMatrix immortal = MatrixOf(2, {0, 2, 0.5, 1.0});
  const TAsymptoticAnalysis a = AnalyseAsymptotics(immortal);
  const TLifeHistory h = AnalyseLifeHistory(SplitFirstRow(immortal), a.Lambda, a.StableDistribution, a.ReproductiveValue);
  EXPECT_FALSE(h.Valid);
  EXPECT_NE(h.Problem.find("live for ever"), std::string::npos);
}

}  // namespace
}  // namespace vostrel::test
