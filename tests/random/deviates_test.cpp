// Binomial and Poisson deviates: every method each of them switches between, checked against
// the theoretical mean and variance, plus the draws each method consumes, the mirroring of
// binomial probabilities above 0.5, the Poisson cache, invalid arguments and the 32-bit cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "random/sample_moments.h"
#include "support/reporter_capture.h"
#include "util/output.h"

namespace vostrel {
namespace {

// A generator whose run warnings are collected.
struct WatchedGenerator {
  explicit WatchedGenerator(uint32_t seed) : g(seed) { g.Reporter = &reporter; }
  TRandomGenerator g;
  test::ReporterCapture reporter;
  std::vector<std::string>& warnings = reporter.warnings;
};

// The number of uniforms drawn between the states `from` and `to` (at most limit).
int DrawsBetween(uint32_t from, uint32_t to, int limit = 100000) {
  TRandomGenerator probe(from);
  for (int k = 0; k <= limit; ++k) {
    if (probe.RandSeed == to) return k;
    probe.Random();
  }
  return -1;
}

struct BinomialCase {
  const char* method;
  int32_t n;
  double p;
};

class BinomialMethods : public ::testing::TestWithParam<BinomialCase> {};

TEST_P(BinomialMethods, MatchBinomialMeanAndVariance) {
  const BinomialCase c = GetParam();
  constexpr int N = 20000;
  TRandomGenerator g(31337);
  int32_t lo = c.n, hi = 0;
  const test::Moments m = test::SampleMoments(N, [&] {
    const int32_t k = g.bnldev(c.n, c.p);
    lo = std::min(lo, k);
    hi = std::max(hi, k);
    return k;
  });
  EXPECT_TRUE(test::FitsMoments(m, N, c.n * c.p, c.n * c.p * (1 - c.p))) << c.method;
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, c.n);
  EXPECT_FALSE(g.Overflow);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMethod, BinomialMethods,
    ::testing::Values(BinomialCase{"direct", 20, 0.3}, BinomialCase{"direct, p above 0.5", 24, 0.8},
                      BinomialCase{"product", 30, 0.01}, BinomialCase{"product", 200, 0.004},
                      BinomialCase{"product, p above 0.5", 50, 0.99},
                      BinomialCase{"rejection", 25, 0.2}, BinomialCase{"rejection", 100, 0.3},
                      BinomialCase{"rejection", 20000, 0.5},
                      BinomialCase{"rejection, p above 0.5", 100, 0.8},
                      BinomialCase{"normal approximation", 1000000, 0.5},
                      BinomialCase{"normal approximation", 2000000, 0.01},
                      BinomialCase{"normal approximation, p above 0.5", 50000, 0.9}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(BinomialDeviate, DirectMethodCountsNUniformsBelowP) {
  TRandomGenerator g(555), copy(555);
  for (int i = 0; i < 100; ++i) {
    int below = 0;
    for (int j = 0; j < 20; ++j) below += copy.Random() < 0.3;
    ASSERT_EQ(g.bnldev(20, 0.3), below);
    ASSERT_EQ(g.RandSeed, copy.RandSeed);
  }
}

TEST(BinomialDeviate, ProductMethodDrawsOneMoreThanItsResult) {
  TRandomGenerator g(556);
  for (int i = 0; i < 200; ++i) {
    const uint32_t before = g.RandSeed;
    const int32_t k = g.bnldev(30, 0.01);
    ASSERT_EQ(DrawsBetween(before, g.RandSeed), k + 1);
  }
}

// The rejection method under a Lorentzian envelope of width sqrt(2 n q (1 - q)), written out here
// with std::lgamma and the routine's own value of pi (3.141592654, as published): each deviate,
// and the uniforms it takes, must be the method's. A wider envelope would keep the distribution
// but not the numbers.
TEST(BinomialDeviate, RejectionMethodFollowsItsEnvelope) {
  const struct {
    int32_t n;
    double p;
  } cases[] = {{100, 0.3}, {60, 0.75}, {25, 0.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.p);
    const double q = std::min(c.p, 1.0 - c.p), a = c.n * q, s = std::sqrt(2.0 * a * (1.0 - q));
    TRandomGenerator g(557), copy(557);
    for (int i = 0; i < 200; ++i) {
      double k = 0.0;
      for (;;) {
        const double y = std::tan(3.141592654 * copy.Random()), e = s * y + a;
        if (e < 0.0 || e >= c.n + 1.0) continue;
        k = std::floor(e);
        const double h = std::lgamma(c.n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(c.n - k + 1.0) + k * std::log(q) +
                         (c.n - k) * std::log(1.0 - q);
        if (copy.Random() <= 1.2 * s * (1.0 + y * y) * std::exp(h)) break;
      }
      ASSERT_EQ(g.bnldev(c.n, c.p), int32_t(c.p > 0.5 ? c.n - k : k)) << "deviate " << i;
      ASSERT_EQ(g.RandSeed, copy.RandSeed) << "deviate " << i;
    }
  }
}

TEST(BinomialDeviate, ProbabilityAboveHalfMirrorsItsComplement) {
  // p and 1 - p exact in binary, so both calls take the same method with the same q.
  const struct {
    int32_t n;
    double p;
  } cases[] = {{20, 0.75}, {50, 1.0 - 1.0 / 64}, {100, 0.75}, {100000, 0.75}};
  for (const auto& c : cases) {
    TRandomGenerator a(99), b(99);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(a.bnldev(c.n, c.p), c.n - b.bnldev(c.n, 1.0 - c.p)) << c.n << " " << c.p;
      ASSERT_EQ(a.RandSeed, b.RandSeed);
    }
  }
}

TEST(BinomialDeviate, CacheFollowsEveryChangeOfProbability) {
  // The rejection method keeps the logarithms of the last q: after any earlier draw, each draw
  // must be exactly what a fresh generator draws (q repeated, changed, mirrored, other methods
  // in between).
  const struct {
    int32_t n;
    double p;
  } draws[] = {{100, 0.3}, {80, 0.3}, {100, 0.31}, {100, 0.69}, {100, 0.7}, {10, 0.3}, {100, 0.7}, {500, 0.3}};
  TRandomGenerator g(5);
  for (int round = 0; round < 20; ++round)
    for (const auto& d : draws) {
      TRandomGenerator fresh(g.RandSeed);
      ASSERT_EQ(g.bnldev(d.n, d.p), fresh.bnldev(d.n, d.p)) << d.n << " " << d.p;
      ASSERT_EQ(g.RandSeed, fresh.RandSeed);
    }
}

TEST(BinomialDeviate, NormalApproximationRoundsHalvesToEven) {
  TRandomGenerator g(2024), copy(2024);
  for (int i = 0; i < 200; ++i) {
    const double k = 500000.0 + std::sqrt(250000.0) * copy.rnorm();
    ASSERT_EQ(g.bnldev(1000000, 0.5), int32_t(std::nearbyint(k)));
  }
}

TEST(BinomialDeviate, DegenerateProbabilities) {
  TRandomGenerator g(1);
  for (int32_t n : {0, 10, 30, 5000}) {
    EXPECT_EQ(g.bnldev(n, 0.0), 0);
    EXPECT_EQ(g.bnldev(n, 1.0), n);
  }
}

TEST(BinomialDeviate, InvalidArgumentsWarnAndDrawNothing) {
  const struct {
    int32_t n;
    double p;
    int32_t result;
  } cases[] = {{-1, 0.5, 0}, {10, -0.1, 0}, {10, 1.5, 10}, {10, std::nan(""), 0}};
  for (const auto& c : cases) {
    WatchedGenerator w(7);
    EXPECT_EQ(w.g.bnldev(c.n, c.p), c.result) << c.n << " " << c.p;
    EXPECT_EQ(w.warnings, std::vector<std::string>{"Invalid argument for BNLDEV"});
    EXPECT_EQ(w.g.RandSeed, 7u);
  }
}

struct PoissonCase {
  const char* method;
  double mean;
};

class PoissonMethods : public ::testing::TestWithParam<PoissonCase> {};

TEST_P(PoissonMethods, MatchPoissonMeanAndVariance) {
  const PoissonCase c = GetParam();
  constexpr int N = 20000;
  TRandomGenerator g(4711);
  int32_t lo = 0x7FFFFFFF;
  const test::Moments m = test::SampleMoments(N, [&] {
    const int32_t k = g.poidev(c.mean);
    lo = std::min(lo, k);
    return k;
  });
  EXPECT_TRUE(test::FitsMoments(m, N, c.mean, c.mean)) << c.method;
  EXPECT_GE(lo, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, PoissonMethods,
                         ::testing::Values(PoissonCase{"product", 0.2}, PoissonCase{"product", 3.0},
                                           PoissonCase{"product", 11.9},
                                           PoissonCase{"rejection", 12.0},
                                           PoissonCase{"rejection", 50.0},
                                           PoissonCase{"rejection", 5000.0},
                                           PoissonCase{"normal approximation", 20000.0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PoissonDeviate, MeanZeroIsZeroAfterOneDraw) {
  TRandomGenerator g(3), copy(3);
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(g.poidev(0.0), 0);
    copy.Random();
    ASSERT_EQ(g.RandSeed, copy.RandSeed);
  }
}

TEST(PoissonDeviate, ProductMethodDrawsOneMoreThanItsResult) {
  TRandomGenerator g(8);
  for (int i = 0; i < 200; ++i) {
    const uint32_t before = g.RandSeed;
    const int32_t k = g.poidev(4.0);
    ASSERT_EQ(DrawsBetween(before, g.RandSeed), k + 1);
  }
}

TEST(PoissonDeviate, CacheFollowsEveryChangeOfMean) {
  // Each pair of means, the second drawn right after the first: a generator that comes with
  // a cache filled for the first mean must draw exactly what a fresh one draws.
  const double means[] = {3.0, 50.0, 3.0, 4.0, 50.0, 60.0, 20000.0, 50.0, 3.0};
  TRandomGenerator g(12);
  for (double mean : means) {
    TRandomGenerator fresh(g.RandSeed);
    ASSERT_EQ(g.poidev(mean), fresh.poidev(mean)) << mean;
    ASSERT_EQ(g.RandSeed, fresh.RandSeed);
  }
}

TEST(PoissonDeviate, NormalApproximationRoundsHalvesToEven) {
  TRandomGenerator g(2025), copy(2025);
  for (int i = 0; i < 200; ++i) {
    const double k = 20000.0 + std::sqrt(20000.0) * copy.rnorm();
    ASSERT_EQ(g.poidev(20000.0), int32_t(std::nearbyint(k)));
  }
}

TEST(PoissonDeviate, NegativeOrUndefinedMeanWarnsAndDrawsNothing) {
  for (double mean : {-0.5, -1e9, std::nan("")}) {
    WatchedGenerator w(9);
    EXPECT_EQ(w.g.poidev(mean), 0);
    EXPECT_EQ(w.warnings, std::vector<std::string>{"Negative argument for POIDEV"});
    EXPECT_EQ(w.g.RandSeed, 9u);
  }
}

TEST(DeviateCap, ResultsAtThe32BitLimitAreCappedAndFlagged) {
  // p = 1 makes the normal approximation exact: the result is n itself.
  TRandomGenerator g(10);
  EXPECT_EQ(g.bnldev(2147483646, 1.0), 2147483646);
  EXPECT_FALSE(g.Overflow);
  EXPECT_EQ(g.bnldev(2147483647, 1.0), MaxDeviate);
  EXPECT_TRUE(g.Overflow);

  const double inf = std::numeric_limits<double>::infinity();
  for (double mean : {1e10, inf}) {
    g.Overflow = false;
    EXPECT_EQ(g.poidev(mean), MaxDeviate) << mean;
    EXPECT_TRUE(g.Overflow);
  }
  g.Overflow = false;
  EXPECT_NEAR(g.poidev(1e9), 1e9, 6 * std::sqrt(1e9));
  EXPECT_FALSE(g.Overflow);
}

TEST(DeviateCap, WarningsGoToRunErrorsWithoutAReporterOfItsOwn) {
  std::vector<std::string> shown;
  SetDisplayRunErrorProc([&](const std::string& text) { shown.push_back(text); });
  TRandomGenerator g(1);
  g.bnldev(-3, 0.5);
  g.poidev(-3.0);
  SetDisplayRunErrorProc(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"Invalid argument for BNLDEV", "Negative argument for POIDEV"}));
}

}  // namespace
}  // namespace vostrel
