#pragma once
// Deterministic numerical helpers of the random-number routines: the standard normal
// distribution function, the logarithm of the gamma function, the drawing of one vital rate
// from a normal or lognormal distribution given a standard normal deviate, and the heap sort
// of the per-replication lists. None of them draws from a generator.

#include "model/rg_types.h"

namespace vostrel {

// Standard normal distribution function (polynomial approximation, absolute error < 7.5e-8).
double NormSDist(double x);

// Natural logarithm of the gamma function for x > 0 (Lanczos series).
double gammln(double x);
// gammln of a whole number x >= 1: the same value, looked up in a table below 65536 (the
// binomial and Poisson rejection methods evaluate it at whole numbers for every candidate).
namespace random_math_detail {
inline constexpr int kGammlnTableSize = 65536;
extern const double* const GammlnTable;  // entries 1..kGammlnTableSize-1
}  // namespace random_math_detail
inline double gammlnWhole(double x) {
  using namespace random_math_detail;
  return x >= 1.0 && x < kGammlnTableSize ? GammlnTable[int(x)] : gammln(x);
}

// One vital rate with mean `mean` and standard deviation `sd`, for the standard normal
// deviate `dev`. Normal: mean + sd * dev. Lognormal: a lognormal with that mean and standard
// deviation; with `mirror` set, a survival above 0.5 is drawn as 1 minus a lognormal of mean
// 1 - mean (so it stays below 1), and a mean of 1 or more does not vary. A mean of 0 never
// varies. Exponents of 60 or more in size give fixed values instead of overflowing.
// Any distribution other than LogNorm is taken as Normal.
double Deviate(DistType dist, bool mirror, double dev, float sd, double mean);

// Sorts a[1..n] ascending in place (heap sort); a points to element 0, which is untouched.
void sort(int n, float* a);

}  // namespace vostrel
