#include "engine/analysis/dominant_eigen.h"

#include <algorithm>
#include <cmath>

namespace vostrel {

namespace {

constexpr int kMaxIterations = 200000;
constexpr double kTolerance = 1e-14;

// Normalised power iteration on (a + I) or its transpose; v sums to 1 on return. Returns the
// dominant eigenvalue of a, and whether the vector settled.
double Iterate(const MatrixX& a, int n, bool transpose, Vec1<double>& v, bool& converged) {
  Vec1<double> next(std::size_t(n), 0.0);
  for (int i = 1; i <= n; ++i) v[std::size_t(i)] = 1.0 / n;
  converged = false;
  for (int it = 0; it < kMaxIterations && !converged; ++it) {
    double sum = 0.0;
    for (int i = 1; i <= n; ++i) {
      double s = v[std::size_t(i)];  // the identity's share
      for (int j = 1; j <= n; ++j) s += (transpose ? a[j][i] : a[i][j]) * v[std::size_t(j)];
      next[std::size_t(i)] = s;
      sum += s;
    }
    double change = 0.0;
    for (int i = 1; i <= n; ++i) {
      const double x = next[std::size_t(i)] / sum;
      change = std::max(change, std::fabs(x - v[std::size_t(i)]));
      v[std::size_t(i)] = x;
    }
    converged = change <= kTolerance;
  }
  // The eigenvalue of a itself, without the cancellation of subtracting the identity's 1.
  double lambda = 0.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) lambda += (transpose ? a[j][i] : a[i][j]) * v[std::size_t(j)];
  return lambda;
}

}  // namespace

TDominantEigen DominantEigen(const MatrixX& a, int n) {
  TDominantEigen r;
  r.Right.resize(std::size_t(n), 0.0);
  r.Left.resize(std::size_t(n), 0.0);
  bool rightSettled = false, leftSettled = false;
  r.Lambda = Iterate(a, n, false, r.Right, rightSettled);
  Iterate(a, n, true, r.Left, leftSettled);
  r.Converged = rightSettled && leftSettled;
  if (r.Lambda < 1e-300) r.Lambda = 0.0;  // only rounding kept it off 0
  double vw = 0.0;
  for (int i = 1; i <= n; ++i) vw += r.Left[std::size_t(i)] * r.Right[std::size_t(i)];
  if (vw > 0.0)
    for (int i = 1; i <= n; ++i) r.Left[std::size_t(i)] /= vw;
  return r;
}

}  // namespace vostrel
