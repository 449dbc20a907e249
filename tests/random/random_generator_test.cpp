// The uniform generator and the standard normal deviate: exact values of the congruential
// sequence, the whole-number draw, repeatability, and the shape of rnorm's distribution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/random/random.h"
#include "engine/random/random_math.h"
#include "random/sample_moments.h"

namespace vostrel {
namespace {

// The congruential step computed independently in 64-bit arithmetic.
uint32_t NextState(uint32_t s) { return uint32_t((uint64_t(s) * 134775813ull + 1ull) % 4294967296ull); }

TEST(UniformGenerator, FirstValuesForSeed12345) {
  // 12345 * 134775813 + 1 = 1663807411486 = 387 * 2^32 + 1655067934, and so on.
  TRandomGenerator g(12345);
  EXPECT_EQ(g.Random(), 1655067934.0 / 4294967296.0);
  EXPECT_EQ(g.RandSeed, 1655067934u);
  EXPECT_DOUBLE_EQ(g.Random(), 0.2893544191028923);
  EXPECT_EQ(g.RandSeed, 1242767767u);
  EXPECT_DOUBLE_EQ(g.Random(), 0.07973503787070513);
  EXPECT_EQ(g.RandSeed, 342459380u);
}

TEST(UniformGenerator, FollowsTheCongruentialSequenceForAnySeed) {
  for (uint32_t seed : {0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu}) {
    TRandomGenerator g;
    g.SetSeed(seed);
    uint32_t s = seed;
    for (int i = 0; i < 1000; ++i) {
      s = NextState(s);
      const double u = g.Random();
      ASSERT_EQ(u, double(s) / 4294967296.0) << "seed " << seed << " draw " << i;
      ASSERT_GE(u, 0.0);
      ASSERT_LT(u, 1.0);
    }
  }
}

TEST(UniformGenerator, RandomIntIsTheHighWordOfNTimesTheState) {
  TRandomGenerator g(987654321);
  uint32_t s = 987654321;
  for (int32_t N : {1, 2, 6, 1000, 65537, 2147483647}) {
    for (int i = 0; i < 200; ++i) {
      s = NextState(s);
      const int32_t r = g.RandomInt(N);
      ASSERT_EQ(r, int32_t((uint64_t(N) * s) >> 32));
      ASSERT_GE(r, 0);
      ASSERT_LT(r, N);
    }
  }
}

TEST(UniformGenerator, RandomIntIsUniform) {
  TRandomGenerator g(4242);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) ++counts[g.RandomInt(6)];
  for (int c : counts) EXPECT_NEAR(c, 10000, 600);  // sd about 91
}

TEST(UniformGenerator, EqualSeedsGiveEqualStreams) {
  TRandomGenerator a(777), b(777);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(a.Random(), b.Random());
    ASSERT_EQ(a.rnorm(), b.rnorm());
    ASSERT_EQ(a.bnldev(100, 0.3), b.bnldev(100, 0.3));
    ASSERT_EQ(a.poidev(20.0), b.poidev(20.0));
  }
  TRandomGenerator c(778);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.Random() == c.Random();
  EXPECT_LT(same, 3);
}

TEST(NormalDeviate, DrawsUThenVAndUsesTheTrapezoidBelowItsBound) {
  // For seed 12345, u = 0.38535... and v = 0.28935... (see FirstValuesForSeed12345).
  TRandomGenerator g(12345);
  const double u = 1655067934.0 / 4294967296.0, v = 1242767767.0 / 4294967296.0;
  EXPECT_DOUBLE_EQ(g.rnorm(), (v + 0.825339282536923 * u) * 2.40375765693742 - 2.11402808333742);
  EXPECT_EQ(g.RandSeed, 1242767767u);  // exactly two draws
}

TEST(NormalDeviate, HasStandardMomentsAndDistribution) {
  constexpr int N = 400000;
  TRandomGenerator g(20240601);
  std::vector<double> x(N);
  for (double& d : x) d = g.rnorm();

  const test::Moments m = test::SampleMoments(N, [&, i = 0]() mutable { return x[i++]; });
  EXPECT_NEAR(m.mean, 0.0, 0.01);
  EXPECT_NEAR(m.var, 1.0, 0.015);

  // The empirical distribution function against the normal one, on a grid that crosses the
  // trapezoid, the three wedges (0..0.29, 0.29..1.84, 1.84..2.11) and the tail on both sides.
  std::sort(x.begin(), x.end());
  auto below = [&](double t) { return double(std::upper_bound(x.begin(), x.end(), t) - x.begin()); };
  for (int k = -35; k <= 35; ++k) {
    const double t = k / 10.0;
    EXPECT_NEAR(below(t) / N, NormSDist(t), 0.004) << "at " << t;
  }

  // Tails: P(z > 3.5) = 2.33e-4, about 93 of N, on either side.
  EXPECT_NEAR(N - below(3.5), 93, 45);
  EXPECT_NEAR(below(-3.5), 93, 45);
}

// rnorm picks its method by the first uniform u: a trapezoid covers most of the normal
// density, and three wedges and the tail draw what the trapezoid misses. Conditional on the
// method, |x| must follow that method's share of the density: the trapezoid's own shape, or
// the normal density minus the trapezoid on the method's interval.
struct NormalMethod {
  const char* name;
  double uLow, uHigh;  // range of the first uniform
  double xLow, xHigh;  // range of |x|
  bool trapezoid;
};

// Density of the trapezoid method's x (weighted by its probability): x = A v + B u' - shift,
// u' uniform on [0, 1), the sum of two uniforms of widths A and B.
double TrapezoidDensity(double x) {
  const double uMax = 0.919544405706926, shift = 2.11402808333742;
  const double A = 2.40375765693742, B = A * 0.825339282536923 * uMax;
  const double t = x + shift;
  double f = 0.0;
  if (t > 0 && t < B) f = t / (A * B);
  else if (t >= B && t <= A) f = 1.0 / A;
  else if (t > A && t < A + B) f = (A + B - t) / (A * B);
  return uMax * f;
}

double NormalDensity(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * std::numbers::pi); }

// Expected mean of |x| for a method, by Simpson's rule over its interval.
double ExpectedMeanAbs(const NormalMethod& m) {
  auto d = [&](double x) {
    return m.trapezoid ? TrapezoidDensity(x) : NormalDensity(x) - TrapezoidDensity(x);
  };
  const int n = 4000;
  const double h = (m.xHigh - m.xLow) / n;
  double mass = 0, first = 0;
  for (int i = 0; i <= n; ++i) {
    const double x = m.xLow + i * h, w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
    mass += w * d(x);
    first += w * x * d(x);
  }
  return first / mass;
}

TEST(NormalDeviate, EachMethodDrawsItsShareOfTheDensity) {
  const double edge = 2.11402808333742;
  const NormalMethod methods[] = {
      {"trapezoid", 0.0, 0.919544405706926, 0.0, edge, true},
      {"wedge near 0", 0.919544405706926, 0.925852333707704, 0.0, 0.2897295736, false},
      {"middle wedge", 0.925852333707704, 0.949990708733028, 0.2897295736, 1.84039874739771, false},
      {"outer wedge", 0.949990708733028, 0.965487131213858, 1.84039874739771, edge, false},
      {"tail", 0.965487131213858, 1.0, edge, 12.0, false},
  };
  for (const NormalMethod& m : methods) {
    // Start rnorm from every state of one long sequence whose next uniform picks m.
    constexpr int N = 20000;
    std::vector<double> absX;
    int positive = 0;
    for (uint32_t s = 99; int(absX.size()) < N; s = NextState(s)) {
      const double u = NextState(s) / 4294967296.0;
      if (u < m.uLow || u >= m.uHigh) continue;
      TRandomGenerator g(s);
      const double x = g.rnorm();
      absX.push_back(std::fabs(x));
      positive += x > 0;
    }
    const test::Moments mo = test::SampleMoments(N, [&, i = 0]() mutable { return absX[i++]; });
    const auto [lo, hi] = std::minmax_element(absX.begin(), absX.end());
    EXPECT_GE(*lo, m.xLow - 1e-12) << m.name;
    EXPECT_LE(*hi, m.xHigh) << m.name;
    EXPECT_NEAR(mo.mean, ExpectedMeanAbs(m), 6 * std::sqrt(mo.var / N)) << m.name;
    EXPECT_NEAR(positive, N / 2, 500) << m.name;  // sd 71
  }
}

}  // namespace
}  // namespace vostrel
