#include "engine/random/correlation.h"

#include <cmath>

namespace vostrel {

TCorrType CHKCOR(TTriPairMatrix& Corr, bool& Cor_Filled, int pops) {
  constexpr double Cap = 0.99999;
  if (!Cor_Filled) {
    Cor_Filled = true;
    for (int i = 1; i <= pops; ++i) {
      Corr.Set(std::size_t(i), std::size_t(i), 1.0f);
      Corr.UpdateRow(std::size_t(i), [&](std::size_t j, float v) {
        if (int(j) == i) return v;
        if (v > Cap) v = float(Cap);
        if (v < -Cap) v = float(-Cap);
        return v;
      });
    }
  }
  return ClassifyCorrelation(Corr, pops);
}

TCorrType ClassifyCorrelation(const TTriPairMatrix& Corr, int pops) {
  // A cell that is 0 is no correlation, and not a full one: only the cells kept are looked at,
  // and full correlation needs every pair kept.
  constexpr double Tol = 2e-5;
  bool none = true, full = true;
  std::size_t kept = 0;
  for (int i = 2; i <= pops; ++i)
    Corr.ForEachInRow(std::size_t(i), [&](std::size_t j, float v) {
      if (int(j) >= i) return;
      ++kept;
      if (std::fabs(double(v)) > Tol) none = false;
      if (std::fabs(double(v) - 1.0) > Tol) full = false;
    });
  if (pops >= 2 && kept < std::size_t(pops) * std::size_t(pops - 1) / 2) full = false;
  if (none) return NOCORR;
  return full ? ONECORR : MEDCORR;
}

namespace {

void SetIdentity(TTriPairMatrix& Corr, TCorrFactor& C, int n) {
  for (int i = 1; i <= n; ++i) {
    Corr.UpdateRow(std::size_t(i), [](std::size_t, float) { return 0.0f; });
    Corr.Set(std::size_t(i), std::size_t(i), 1.0f);
  }
  C.Identity(n);
}

}  // namespace

bool corrC(TTriPairMatrix& Corr, TCorrFactor& C, int n, TRunReporter& reporter) {
  if (C.Factorize(Corr, n)) return true;
  reporter.RunWarning("Error in Correlation Matrix... Defaulting");
  SetIdentity(Corr, C, n);
  return false;
}

void CorrelatedDeviates(TRandomGenerator& gen, TCorrType corrtype, const TCorrFactor& C, int n,
                        double* TempArray, double* out) {
  switch (corrtype) {
    case NOCORR:
      for (int m = 1; m <= n; ++m) out[m] = gen.rnorm();
      break;
    case ONECORR: {
      const double d = gen.rnorm();
      for (int m = 1; m <= n; ++m) out[m] = d;
      break;
    }
    case MEDCORR:
      for (int m = 1; m <= n; ++m) TempArray[m] = gen.rnorm();
      // From the last row up: row i reads TempArray[1..i] only, so out may alias TempArray.
      for (int i = n; i >= 1; --i) {
        const double* ci = C.Row(i);
        double sum = 0.0;
        for (int j = C.First(i); j <= i; ++j) sum += ci[j] * TempArray[j];
        out[i] = sum;
      }
      break;
  }
}

}  // namespace vostrel
