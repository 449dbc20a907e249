// The numerical helpers of the random routines: the normal distribution function, the log
// gamma function, the drawing of one vital rate, and the 1-based heap sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/random/random.h"
#include "engine/random/random_math.h"
#include "random/sample_moments.h"

namespace vostrel {
namespace {

TEST(NormSDist, KnownValues) {
  EXPECT_NEAR(NormSDist(0.0), 0.5, 1e-7);
  EXPECT_NEAR(NormSDist(1.96), 0.975, 1e-4);
  EXPECT_NEAR(NormSDist(-1.96), 0.025, 1e-4);
  EXPECT_NEAR(NormSDist(1.0), 0.841344746, 1e-7);
  EXPECT_EQ(NormSDist(-40.0), 0.0);
  EXPECT_EQ(NormSDist(40.0), 1.0);
}

TEST(NormSDist, WithinTheApproximationErrorEverywhere) {
  for (int k = -48; k <= 48; ++k) {
    const double x = k / 8.0;
    EXPECT_NEAR(NormSDist(x), 0.5 * std::erfc(-x / std::sqrt(2.0)), 1e-7) << x;
  }
}

TEST(Gammln, AgreesWithLgamma) {
  for (double x : {0.5, 1.0, 1.5, 2.0, 3.7, 10.0, 25.0, 101.0, 1001.0, 1e5, 2147483648.0}) {
    const double exact = std::lgamma(x);
    EXPECT_NEAR(gammln(x), exact, 1e-9 * std::max(1.0, std::fabs(exact))) << x;
  }
}

TEST(Gammln, TheTableOfWholeNumbersGivesTheSameValues) {
  for (double x = 1; x <= 70000; x += 1) ASSERT_EQ(gammlnWhole(x), gammln(x)) << x;
  EXPECT_EQ(gammlnWhole(3e6), gammln(3e6));
}

TEST(DeviateOfVitalRate, NormalIsMeanPlusSdTimesDeviate) {
  for (bool mirror : {false, true}) {
    EXPECT_DOUBLE_EQ(Deviate(DistType::Normal, mirror, 1.5, 0.1f, 0.5), 0.5 + double(0.1f) * 1.5);
    EXPECT_DOUBLE_EQ(Deviate(DistType::Normal, mirror, -2.0, 0.3f, 0.95), 0.95 - 2.0 * double(0.3f));
    EXPECT_EQ(Deviate(DistType::Normal, mirror, 3.0, 0.2f, 0.0), 0.0 + 3.0 * double(0.2f));
  }
}

TEST(DeviateOfVitalRate, LognormalMeansThatNeverVary) {
  const struct {
    bool mirror;
    double mean;
  } fixed[] = {{false, 0.0}, {true, 0.0}, {true, 1.0}, {true, 1.3}};
  for (const auto& c : fixed)
    for (double dev : {-3.0, 0.0, 2.5})
      EXPECT_EQ(Deviate(DistType::LogNorm, c.mirror, dev, 0.2f, c.mean), c.mean) << c.mean;
  // Without mirroring a mean of 1 or more varies.
  EXPECT_GT(Deviate(DistType::LogNorm, false, 1.0, 0.2f, 1.3), 1.3);
}

TEST(DeviateOfVitalRate, LognormalExactForms) {
  // Plain: exp(ln mean - s2/2 + dev * s), s2 = ln(sd^2/mean^2 + 1).
  const double s2 = std::log(0.25 * 0.25 / (0.6 * 0.6) + 1.0);
  EXPECT_NEAR(Deviate(DistType::LogNorm, false, 0.0, 0.25f, 0.6), 0.6 * std::exp(-s2 / 2), 1e-7);
  EXPECT_NEAR(Deviate(DistType::LogNorm, false, 1.0, 0.25f, 0.6),
              0.6 * std::exp(-s2 / 2 + std::sqrt(s2)), 1e-7);
  // A survival at or below 0.5 is not mirrored even with mirror set.
  EXPECT_EQ(Deviate(DistType::LogNorm, true, 1.0, 0.25f, 0.5), Deviate(DistType::LogNorm, false, 1.0, 0.25f, 0.5));
  // Mirrored 0.8 is 1 minus a lognormal of mean 0.2 moving the other way.
  for (double dev : {-2.0, -0.5, 0.0, 0.7, 3.0})
    EXPECT_NEAR(Deviate(DistType::LogNorm, true, dev, 0.1f, 0.8),
                1.0 - Deviate(DistType::LogNorm, false, -dev, 0.1f, 0.2), 1e-12)
        << dev;
}

TEST(DeviateOfVitalRate, LognormalHasTheGivenMeanAndSd) {
  const struct {
    bool mirror;
    double mean;
    float sd;
  } cases[] = {{false, 0.6, 0.3f}, {false, 2.5, 1.0f}, {true, 0.8, 0.1f}, {true, 0.95, 0.04f}};
  for (const auto& c : cases) {
    TRandomGenerator g(606);
    constexpr int N = 100000;
    double lo = 1e300, hi = -1e300;
    const test::Moments m = test::SampleMoments(N, [&] {
      const double d = Deviate(DistType::LogNorm, c.mirror, g.rnorm(), c.sd, c.mean);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
      return d;
    });
    EXPECT_TRUE(test::FitsMoments(m, N, c.mean, double(c.sd) * c.sd, 0.1)) << c.mean;
    // The plain form stays above 0, the mirrored one below 1.
    if (c.mirror) {
      EXPECT_LT(hi, 1.0);
    } else {
      EXPECT_GT(lo, 0.0);
    }
  }
}

TEST(DeviateOfVitalRate, ExponentsFromSixtyTakeFixedValues) {
  const double e59 = std::exp(59.0), e61 = std::exp(61.0);
  // sd 0 makes the exponent ln(mean) exactly.
  EXPECT_NEAR(Deviate(DistType::LogNorm, false, 0.0, 0.0f, e59), e59, e59 * 1e-12);
  EXPECT_EQ(Deviate(DistType::LogNorm, false, 0.0, 0.0f, e61), 2.6e30);
  EXPECT_NEAR(Deviate(DistType::LogNorm, false, 0.0, 0.0f, 1.0 / e59), 1.0 / e59, 1e-12 / e59);
  EXPECT_EQ(Deviate(DistType::LogNorm, false, 0.0, 0.0f, 1.0 / e61), 3.846153846153846e-31);
  // Extreme deviates.
  EXPECT_EQ(Deviate(DistType::LogNorm, false, 200.0, 0.2f, 0.5), 2.6e30);
  EXPECT_EQ(Deviate(DistType::LogNorm, false, -200.0, 0.2f, 0.5), 3.846153846153846e-31);
  EXPECT_EQ(Deviate(DistType::LogNorm, true, -200.0, 0.1f, 0.8), 1.0 - 2.6e30);
  EXPECT_EQ(Deviate(DistType::LogNorm, true, 200.0, 0.1f, 0.8), 1.0 - 3.846153846153846e-31);
}

TEST(HeapSort, SortsEntriesOneToNAscending) {
  TRandomGenerator g(5);
  for (int n : {0, 1, 2, 3, 10, 1000}) {
    std::vector<float> a(n + 2);
    for (float& v : a) v = float(g.RandomInt(50)) - 25.0f;  // many repeats
    a[0] = 99.0f;
    a[n + 1] = -99.0f;
    std::vector<float> expected(a);
    std::sort(expected.begin() + 1, expected.begin() + n + 1);
    sort(n, a.data());
    EXPECT_EQ(a, expected) << n;
  }
}

}  // namespace
}  // namespace vostrel
