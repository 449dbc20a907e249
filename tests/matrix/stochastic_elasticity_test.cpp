// Stochastic elasticities: without variation they are the deterministic ones; they sum to 1;
// and each is the derivative of the stochastic growth rate, checked by finite differences of
// log lambda_s along the same sequence of matrices, projected here independently.
#include "engine/matrix/stochastic_elasticity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/matrix/asymptotic_analysis.h"
#include "matrix/published_matrices.h"

namespace vostrel::test {
namespace {

constexpr int kSteps = 20000, kBurnIn = 1000;

// A sequence of matrices: each step the killer whale's survivals scaled up or down at random
// (a fixed generator), replayed from the start by every sampler made.
std::vector<TDenseMatrix> Sequence(int steps) {
  std::vector<TDenseMatrix> sequence;
  uint64_t state = 12345;
  for (int t = 0; t < steps; ++t) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = double(state >> 11) / 9007199254740992.0;
    TDenseMatrix a = KillerWhale();
    for (int i = 1; i < a.n; ++i)
      for (int j = 0; j < a.n; ++j) a(i, j) *= 0.85 + 0.3 * u;
    a(0, 2) *= 1.4 - 0.8 * u;
    sequence.push_back(a);
  }
  return sequence;
}

TDenseMatrix Mean(const std::vector<TDenseMatrix>& sequence) {
  TDenseMatrix mean(sequence.front().n);
  for (const TDenseMatrix& a : sequence) mean = mean + a;
  return mean.Scaled(1.0 / double(sequence.size()));
}

TMatrixSampler Replay(const std::vector<TDenseMatrix>& sequence) {
  auto t = std::make_shared<std::size_t>(0);
  return [&sequence, t](TDenseMatrix& matrix) { matrix = sequence[(*t)++]; };
}

// The mean log growth over the counted steps, projecting an even start.
double LogGrowth(const std::vector<TDenseMatrix>& sequence) {
  const int n = sequence.front().n;
  std::vector<double> w(std::size_t(n), 1.0 / n);
  double total = 0.0;
  for (int t = 0; t < int(sequence.size()); ++t) {
    w = sequence[std::size_t(t)] * w;
    const double r = Sum(w);
    for (double& x : w) x /= r;
    if (t >= kBurnIn && t < int(sequence.size()) - kBurnIn) total += std::log(r);
  }
  return total / double(sequence.size() - 2 * kBurnIn);
}

TEST(StochasticElasticity, WithoutVariationTheyAreTheDeterministicOnes) {
  // The whale's structure settles slowly (damping ratio 1.046): a long burn-in.
  const std::vector<TDenseMatrix> constant(2000, KillerWhale());
  const TStochasticElasticities e = AnalyseStochasticElasticities(KillerWhale(), Replay(constant), 2000, 600);
  ASSERT_TRUE(e.Valid) << e.Problem;
  const TAsymptoticAnalysis a = AnalyseAsymptotics(KillerWhale());
  EXPECT_NEAR(e.LogLambdaS, std::log(a.Lambda), 1e-12);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(e.Total(i, j), a.Elasticity(i, j), 1e-9);
      EXPECT_NEAR(e.Variation(i, j), 0.0, 1e-12);
    }
}

TEST(StochasticElasticity, EachIsTheDerivativeOfTheStochasticGrowthRate) {
  const std::vector<TDenseMatrix> sequence = Sequence(kSteps);
  const TDenseMatrix mean = Mean(sequence);
  const TStochasticElasticities e = AnalyseStochasticElasticities(mean, Replay(sequence), kSteps, kBurnIn);
  ASSERT_TRUE(e.Valid) << e.Problem;
  EXPECT_NEAR(e.LogLambdaS, LogGrowth(sequence), 1e-12);
  double sum = 0.0;
  for (double x : e.Total.a) sum += x;
  EXPECT_NEAR(sum, 1.0, 1e-9);
  const double h = 1e-4, base = LogGrowth(sequence);
  for (const auto& [i, j] : {std::pair{1, 0}, std::pair{2, 2}, std::pair{0, 2}, std::pair{2, 1}}) {
    SCOPED_TRACE(std::to_string(i + 1) + "," + std::to_string(j + 1));
    // Every drawn element scaled by 1 + h, and the mean element added h times throughout.
    std::vector<TDenseMatrix> scaled = sequence, shifted = sequence;
    for (std::size_t t = 0; t < sequence.size(); ++t) {
      scaled[t](i, j) *= 1 + h;
      shifted[t](i, j) += h * mean(i, j);
    }
    EXPECT_NEAR((LogGrowth(scaled) - base) / h, e.Total(i, j), 2e-3 * std::max(0.05, e.Total(i, j)));
    EXPECT_NEAR((LogGrowth(shifted) - base) / h, e.Mean(i, j), 2e-3 * std::max(0.05, e.Mean(i, j)));
    EXPECT_DOUBLE_EQ(e.Variation(i, j), e.Total(i, j) - e.Mean(i, j));
  }
}

TEST(StochasticElasticity, TooFewStepsAreRefused) {
  // Steps beyond the burn-in at both ends must remain to be counted.
  const std::vector<TDenseMatrix> constant(40, KillerWhale());
  const struct {
    TDenseMatrix mean;
    int steps, burnIn;
  } cases[] = {{KillerWhale(), 20, 10}, {KillerWhale(), 10, 10}, {KillerWhale(), 20, -1}, {TDenseMatrix(), 20, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mean.n << " stages, " << c.steps << " steps, burn-in " << c.burnIn);
    const TStochasticElasticities e = AnalyseStochasticElasticities(c.mean, Replay(constant), c.steps, c.burnIn);
    EXPECT_FALSE(e.Valid);
    EXPECT_EQ(e.Problem, "Too few steps for the stochastic elasticities.");
  }
  EXPECT_TRUE(AnalyseStochasticElasticities(KillerWhale(), Replay(constant), 21, 10).Valid) << "one step counted";
}

}  // namespace
}  // namespace vostrel::test
