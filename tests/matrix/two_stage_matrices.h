#pragma once
// Two-stage matrices, whose asymptotic analysis has a closed form: the eigenvalues are the roots
// of x^2 - tr x + det, and the eigenvectors of lambda follow from one row of (A - lambda I). The
// tests compare the analysis with these formulas, written here independently of it.

#include <cmath>
#include <vector>

#include "engine/matrix/dense_matrix.h"

namespace vostrel::test {

struct TTwoStage {
  double a, b, c, d;  // [[a, b], [c, d]], b and c > 0

  TDenseMatrix Matrix() const {
    TDenseMatrix m(2);
    m(0, 0) = a;
    m(0, 1) = b;
    m(1, 0) = c;
    m(1, 1) = d;
    return m;
  }
  double Root() const { return std::sqrt((a - d) * (a - d) + 4.0 * b * c); }
  double Lambda() const { return (a + d + Root()) / 2.0; }
  double Second() const { return (a + d - Root()) / 2.0; }
  // A w = lambda w: a w1 + b w2 = lambda w1; scaled to sum 1.
  std::vector<double> W() const {
    const double w1 = b, w2 = Lambda() - a;
    return {w1 / (w1 + w2), w2 / (w1 + w2)};
  }
  // v'A = lambda v': a v1 + c v2 = lambda v1; the first stage's value 1.
  std::vector<double> V() const { return {1.0, (Lambda() - a) / c}; }
  // d lambda / d a_ij = v_i w_j / v'w.
  double Sensitivity(int i, int j) const {
    const std::vector<double> v = V(), w = W();
    return v[std::size_t(i)] * w[std::size_t(j)] / (v[0] * w[0] + v[1] * w[1]);
  }
};

}  // namespace vostrel::test
