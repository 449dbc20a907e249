// The stochastic growth rate: both estimates without variation, the exact case of one
// lognormal rate, the approximation's covariances against the draws themselves, agreement
// at small noise and the warning at large noise, repeatability, and bad input.

#include "engine/analysis/stochastic_growth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/analysis/dominant_eigen.h"
#include "engine/random/random.h"
#include "engine/analysis/small_noise_growth.h"
#include "growth/growth_test_support.h"
#include "util/errors.h"

namespace vostrel {
namespace {

TStochasticGrowth Growth(const TVostrel& m, int steps = 20000, uint32_t seed = 7) {
  TStochasticGrowthOptions o;
  o.Steps = steps;
  o.Seed = seed;
  return StochasticGrowth(m, o);
}

struct Rules {
  const char* name;
  DistType dist;
  bool poolVar, negSurvCorr, override;
  CorrWithinKind corrWithin;
};

const Rules kRules[] = {
    {"normal", DistType::Normal, false, false, false, CorrWithinKind::FSK},
    {"lognormal", DistType::LogNorm, false, false, false, CorrWithinKind::FSK},
    {"lognormal, F and S apart", DistType::LogNorm, false, false, false, CorrWithinKind::SSS},
    {"normal, pooled", DistType::Normal, true, false, false, CorrWithinKind::FSS},
    {"lognormal, pooled", DistType::LogNorm, true, false, false, CorrWithinKind::FSK},
    {"lognormal, pooled, apart", DistType::LogNorm, true, false, false, CorrWithinKind::SSS},
    {"normal, negative survivals", DistType::Normal, false, true, false, CorrWithinKind::FSK},
    {"lognormal, negative survivals", DistType::LogNorm, false, true, false, CorrWithinKind::FSK},
    {"lognormal, negative and pooled", DistType::LogNorm, true, true, false, CorrWithinKind::FSK},
    {"lognormal, override", DistType::LogNorm, false, false, true, CorrWithinKind::FSK},
};

void Apply(const Rules& r, TVostrel& m) {
  m.Distrib = r.dist;
  m.PoolVar = r.poolVar;
  m.NegSurvCorr = r.negSurvCorr;
  m.Override = r.override;
  m.CorrWithin = r.corrWithin;
}

TEST(StochasticGrowthTest, WithoutVariationBothEstimatesAreLogLambda1) {
  for (const Rules& r : kRules) {
    SCOPED_TRACE(r.name);
    auto model = test::GrowthModel(test::kFourStages, 0.0, [&](TVostrel& m) { Apply(r, m); });
    const TStochasticGrowth g = Growth(*model, 1000);
    EXPECT_NEAR(g.Lambda1, test::PowerLambda(test::kFourStages), 1e-12);
    EXPECT_EQ(g.Tau2, 0.0);
    EXPECT_DOUBLE_EQ(g.LogLambdaSApprox, g.LogLambda1);
    EXPECT_NEAR(g.Simulation.LogLambdaS, g.LogLambda1, 1e-12);
    EXPECT_NEAR(g.Simulation.High - g.Simulation.Low, 0.0, 1e-12);
    EXPECT_FALSE(g.Disagree);
    EXPECT_EQ(g.Simulation.TruncatedSteps, 0);
  }
}

// One stage with a lognormal rate R of mean m and CV c: E[log R] = log m - log(1 + c^2) / 2
// exactly; the approximation, log m - c^2 / 2, lies below it by at most c^4 / 4.
TEST(StochasticGrowthTest, OneLognormalRate) {
  for (double cv : {0.1, 0.3}) {
    SCOPED_TRACE(cv);
    auto model = test::GrowthModel({{1.05}}, cv, [](TVostrel& m) { m.Distrib = DistType::LogNorm; });
    const TStochasticGrowth g = Growth(*model, 400000);
    const double exact = std::log(1.05) - std::log1p(cv * cv) / 2.0;
    EXPECT_LE(g.Simulation.Low, exact);
    EXPECT_GE(g.Simulation.High, exact);
    EXPECT_LT(g.Simulation.High - g.Simulation.Low, 0.01 * cv);
    EXPECT_GE(exact - g.LogLambdaSApprox, 0.0);
    EXPECT_LE(exact - g.LogLambdaSApprox, std::pow(cv, 4) / 4.0);
    EXPECT_NEAR(g.LambdaS, std::exp(g.Simulation.LogLambdaS), 1e-15);
  }
}

// tau^2 is the variance of the first-order change of lambda: the sum of sensitivity x
// (drawn element - mean) over the elements, sampled from the draws themselves.
TEST(StochasticGrowthTest, TauSquaredIsTheVarianceOfTheDrawnFirstOrderChange) {
  for (const Rules& r : kRules) {
    SCOPED_TRACE(r.name);
    auto model = test::GrowthModel(test::kFourStages, 0.2, [&](TVostrel& m) { Apply(r, m); });
    const TGrowthMatrices g = PopulationGrowthMatrices(*model, 1);
    const TDominantEigen e = DominantEigen(g.Mean, g.Stages);
    TRandomGenerator rng(99);
    MatrixX drawn(4, 4);
    MatrixX constraints = g.Constraints;
    const int samples = 200000;
    double sum = 0.0, squares = 0.0;
    for (int k = 0; k < samples; ++k) {
      drawn = g.Mean;
      const double rt1 = rng.rnorm();
      const double rt2 = r.corrWithin == CorrWithinKind::SSS ? rng.rnorm() : rt1;
      DrawVitalRates(g.Rules, 4, rt1, rt2, g.SD, constraints, drawn);
      double change = 0.0;
      for (std::size_t i = 1; i <= 4; ++i)
        for (std::size_t j = 1; j <= 4; ++j) change += e.Left[i] * e.Right[j] * (drawn(i, j) - g.Mean(i, j));
      sum += change;
      squares += change * change;
    }
    const double variance = squares / samples - (sum / samples) * (sum / samples);
    const double tau2 = LambdaVariance(g, e);
    EXPECT_GT(tau2, 0.0);
    EXPECT_NEAR(tau2, variance, 0.03 * variance);
  }
}

TEST(StochasticGrowthTest, SmallNoiseAgreesLargeNoiseParts) {
  auto small = test::GrowthModel(test::kFourStages, 0.05, [](TVostrel& m) { m.Distrib = DistType::LogNorm; });
  const TStochasticGrowth s = Growth(*small, 200000);
  EXPECT_GT(s.Difference, 0.0);
  EXPECT_GE(s.LogLambdaSApprox, s.Simulation.Low);
  EXPECT_LE(s.LogLambdaSApprox, s.Simulation.High);
  EXPECT_FALSE(s.Disagree);

  // Normal draws with CV 50%: many truncations at 0 and 1 that the approximation knows nothing of.
  auto large = test::GrowthModel(test::kFourStages, 0.5, [](TVostrel& m) { m.Distrib = DistType::Normal; });
  const TStochasticGrowth l = Growth(*large, 200000);
  EXPECT_GT(l.Simulation.TruncatedSteps, 0);
  EXPECT_TRUE(l.Disagree);
  EXPECT_LT(l.Simulation.LogLambdaS, l.LogLambda1);
}

TEST(StochasticGrowthTest, TheSameSeedGivesTheSameEstimate) {
  auto model = test::GrowthModel(test::kFourStages, 0.1);
  const TStochasticGrowth a = Growth(*model, 5000, 11), b = Growth(*model, 5000, 11), c = Growth(*model, 5000, 12);
  EXPECT_EQ(a.Simulation.LogLambdaS, b.Simulation.LogLambdaS);
  EXPECT_EQ(a.Simulation.Low, b.Simulation.Low);
  EXPECT_NE(a.Simulation.LogLambdaS, c.Simulation.LogLambdaS);
}

TEST(StochasticGrowthTest, BurnInAndBatches) {
  auto model = test::GrowthModel(test::kFourStages, 0.1);
  const TGrowthSimulation s = Growth(*model, 1234).Simulation;
  EXPECT_EQ(s.Steps, 1234);
  EXPECT_EQ(s.Batches, 20);
  EXPECT_EQ(s.BatchLength, (1234 - 123) / 20);
  EXPECT_EQ(s.BurnIn + s.Batches * s.BatchLength, 1234);
  EXPECT_GE(s.BurnIn, 123);
}

TEST(StochasticGrowthTest, DoublingTime) {
  EXPECT_NEAR(DoublingTime(std::log(2.0) / 10.0), 10.0, 1e-12);
  EXPECT_NEAR(DoublingTime(-std::log(2.0) / 4.0), 4.0, 1e-12);
  EXPECT_TRUE(std::isinf(DoublingTime(0.0)));
}

TEST(StochasticGrowthTest, BadOptions) {
  auto model = test::GrowthModel(test::kFourStages, 0.1);
  const struct {
    int pop, steps;
    const char* message;
  } cases[] = {
      {0, 1000, "Population 0 does not exist; the model has populations 1 to 1"},
      {2, 1000, "Population 2 does not exist; the model has populations 1 to 1"},
      {1, 99, "At least 100 time steps are needed for the stochastic growth rate (given: 99)"},
      {1, 100, ""},
  };
  for (const auto& c : cases) {
    TStochasticGrowthOptions o;
    o.Pop = c.pop;
    o.Steps = c.steps;
    EXPECT_EQ(StochasticGrowthOptionsError(*model, o), c.message);
    if (*c.message) {
      EXPECT_THROW(StochasticGrowth(*model, o), Exception);
    }
  }
}

// The warnings: a difference must be outside the simulation's interval and larger than half a
// percent of lambda_s; truncation must be frequent.
TEST(StochasticGrowthTest, WarningsNeedAStatisticalAndAPracticalDifferenceOrFrequentTruncation) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double approx, estimate, halfWidth;
    int drawn, truncated;
    bool disagree, frequent;
  };
  for (const Case& c : {Case{0.10003, 0.1, 1e-5, 2000000, 0, false, false},   // significant, but 3e-5 apart
                        Case{0.11, 0.1, 1e-3, 100000, 0, true, false},        // both
                        Case{0.09, 0.1, 0.02, 100000, 0, false, false},       // inside a wide interval
                        Case{0.1, 0.1, 1e-3, 100000, 28000, false, true},     // 28% truncated
                        Case{0.1, 0.1, 1e-3, 100000, 5000, false, false},     // 5%: not more
                        Case{0.1, 0.1, 1e-3, 100000, 5001, false, true},
                        Case{0.05, -inf, 0, 35, 1, true, false}}) {          // projected to 0
    TStochasticGrowth g;
    g.LogLambda1 = 0.12;
    g.LogLambdaSApprox = c.approx;
    g.Simulation.LogLambdaS = c.estimate;
    g.Simulation.Low = c.estimate - c.halfWidth;
    g.Simulation.High = c.estimate + c.halfWidth;
    g.Simulation.Drawn = c.drawn;
    g.Simulation.TruncatedSteps = c.truncated;
    SetGrowthWarnings(g);
    EXPECT_EQ(g.Disagree, c.disagree) << c.approx << " " << c.estimate << " +- " << c.halfWidth;
    EXPECT_EQ(g.FrequentTruncation, c.frequent) << c.truncated << " of " << c.drawn;
  }
}

// A normal fecundity with a large deviation is truncated to 0 now and then; a one-stage
// population then dies out, and the estimate says so instead of averaging minus infinity.
TEST(StochasticGrowthTest, ADrawThatProjectsToZero) {
  auto model = test::GrowthModel({{1.0}}, 0.6, [](TVostrel& m) { m.Distrib = DistType::Normal; });
  const TStochasticGrowth g = Growth(*model, 10000);
  EXPECT_GT(g.Simulation.ZeroStep, 0);
  EXPECT_EQ(g.Simulation.Drawn, g.Simulation.ZeroStep);
  EXPECT_TRUE(std::isinf(g.Simulation.LogLambdaS) && g.Simulation.LogLambdaS < 0);
  EXPECT_TRUE(g.Disagree);
}

}  // namespace
}  // namespace vostrel
