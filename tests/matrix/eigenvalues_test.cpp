// Every eigenvalue of a real matrix, against matrices whose eigenvalues are known in closed
// form, and the dominant eigenvectors against their defining equations.
#include "engine/matrix/eigenvalues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "matrix/published_matrices.h"

namespace vostrel::test {
namespace {

using Complex = std::complex<double>;

bool Contains(const std::vector<Complex>& values, Complex wanted, double tolerance) {
  return std::any_of(values.begin(), values.end(), [&](Complex v) { return std::abs(v - wanted) < tolerance; });
}

TEST(Eigenvalues, MatchClosedFormsInOrderOfModulus) {
  struct Case {
    const char* name;
    TDenseMatrix matrix;
    std::vector<Complex> expected;  // largest modulus first
  };
  // The companion matrix of (x - 3)(x + 2)(x^2 - 2x + 5) = x^4 - 3x^3 + x^2 + 7x - 30 has the
  // roots 3, 1 +- 2i (modulus sqrt 5) and -2.
  const TDenseMatrix companion = MatrixOf(4, {3, -1, -7, 30,  //
                                              1, 0,  0,  0,   //
                                              0, 1,  0,  0,   //
                                              0, 0,  1,  0});
  // An imprimitive matrix: a cycle whose eigenvalues are the three cube roots of 2 x 0.3 x 0.6.
  const TDenseMatrix cycle = MatrixOf(3, {0, 0, 2, 0.3, 0, 0, 0, 0.6, 0});
  const double r = std::cbrt(0.36);
  const Case cases[] = {
      {"triangular", MatrixOf(3, {0.5, 4, 7, 0, -2, 1, 0, 0, 1.5}), {{-2, 0}, {1.5, 0}, {0.5, 0}}},
      {"companion", companion, {{3, 0}, {1, 2}, {1, -2}, {-2, 0}}},
      {"cycle", cycle, {{r, 0}, std::polar(r, 2.0 * M_PI / 3.0), std::polar(r, -2.0 * M_PI / 3.0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Complex> values = Eigenvalues(c.matrix);
    ASSERT_EQ(values.size(), c.expected.size());
    EXPECT_NEAR(std::abs(values.front() - c.expected.front()), 0.0, 1e-12) << "the largest first";
    for (const Complex& e : c.expected) EXPECT_TRUE(Contains(values, e, 1e-10)) << e;
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GE(std::abs(values[i - 1]) + 1e-12, std::abs(values[i]));
  }
}

TEST(Eigenvalues, AMatrixWithoutNumbersHasNone) {
  TDenseMatrix m = KillerWhale();
  m(1, 1) = std::nan("");
  EXPECT_TRUE(Eigenvalues(m).empty());
}

TEST(Eigenvalues, DominantEigenvectorsSatisfyTheirEquations) {
  for (const TDenseMatrix& a : {Loggerhead(), KillerWhale()}) {
    const double lambda = Eigenvalues(a).front().real();
    const auto w = Eigenvector(a, lambda);
    const auto v = Eigenvector(a.Transposed(), lambda);
    ASSERT_TRUE(w && v);
    const std::vector<double> aw = a * *w, va = a.Transposed() * *v;
    for (int i = 0; i < a.n; ++i) {
      EXPECT_NEAR(aw[std::size_t(i)], lambda * (*w)[std::size_t(i)], 1e-12);
      EXPECT_NEAR(va[std::size_t(i)], lambda * (*v)[std::size_t(i)], 1e-12);
      EXPECT_GE((*w)[std::size_t(i)], 0.0);
    }
    EXPECT_NEAR(Sum(*w), 1.0, 1e-14);
  }
}

TEST(Eigenvalues, AStageThatLeadsNowhereHasAReproductiveValueOfExactly0) {
  // The killer whale's post-reproductive females, the loggerhead's eggs in no stage's past: an
  // entry that is 0 in exact arithmetic stays 0, not a rounding residue.
  const TDenseMatrix whale = KillerWhale();
  const auto v = Eigenvector(whale.Transposed(), Eigenvalues(whale).front().real());
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)[3], 0.0);
  // A reducible matrix whose second stage is never reached: w's second entry is exactly 0.
  const TDenseMatrix unreached = MatrixOf(2, {1.2, 0.3, 0, 0.5});
  const auto w = Eigenvector(unreached, 1.2);
  ASSERT_TRUE(w);
  EXPECT_EQ((*w)[1], 0.0);
  EXPECT_DOUBLE_EQ((*w)[0], 1.0);
}

}  // namespace
}  // namespace vostrel::test
