#pragma once
// Sample mean and variance of a number of draws, for the distribution checks of the random
// routines (fixed seeds, so every check is repeatable).

#include <gtest/gtest.h>

#include <cmath>

namespace vostrel::test {

struct Moments {
  double mean = 0.0;
  double var = 0.0;  // with the n - 1 divisor
};

template <class Draw>
Moments SampleMoments(int n, Draw draw) {
  // Welford's update: stable for large means with small variances.
  double mean = 0.0, m2 = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double x = double(draw());
    const double d = x - mean;
    mean += d / i;
    m2 += d * (x - mean);
  }
  return {mean, n > 1 ? m2 / (n - 1) : 0.0};
}

// Success when the sample of n draws fits a distribution with mean mu and variance sigma2:
// the mean within 6 standard errors, the variance within relVar of sigma2.
inline ::testing::AssertionResult FitsMoments(const Moments& m, int n, double mu, double sigma2,
                                              double relVar = 0.1) {
  const double se = std::sqrt(sigma2 / n);
  if (std::fabs(m.mean - mu) <= 6.0 * se + 1e-12 &&
      std::fabs(m.var - sigma2) <= relVar * sigma2 + 1e-12)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "sample mean " << m.mean << ", variance " << m.var
                                       << "; expected " << mu << ", " << sigma2;
}

}  // namespace vostrel::test
