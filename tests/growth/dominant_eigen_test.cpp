// The double-precision dominant eigen analysis: lambda, the stable distribution and the
// sensitivities of known matrices, including a periodic one that plain power iteration does
// not settle on, and a matrix that projects everything to 0.

#include "engine/analysis/dominant_eigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vostrel {
namespace {

MatrixX Matrix(const std::vector<std::vector<double>>& rows) {
  const auto n = rows.size();
  MatrixX m(n, n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) m(i + 1, j + 1) = rows[i][j];
  return m;
}

TEST(DominantEigenTest, TwoStageExample) {
  const TDominantEigen e = DominantEigen(Matrix({{0.0, 1.2}, {0.5, 0.7}}), 2);
  EXPECT_TRUE(e.Converged);
  EXPECT_NEAR(e.Lambda, 1.2, 1e-13);
  EXPECT_NEAR(e.Right[1], 0.5, 1e-13);
  // Reproductive values 1 : 2.4, scaled so that v.w = 1: sensitivity of (1, 2) = 0.5 / 1.7.
  EXPECT_NEAR(e.Left[1] * e.Right[2], 0.5 / 1.7, 1e-13);
  EXPECT_NEAR(e.Left[2] / e.Left[1], 2.4, 1e-12);
}

// A semelparous life cycle: all eigenvalues have modulus 1, so the vector of plain power
// iteration cycles; the shift by the identity settles it.
TEST(DominantEigenTest, PeriodicMatrix) {
  const TDominantEigen e = DominantEigen(Matrix({{0.0, 0.0, 6.0}, {0.5, 0.0, 0.0}, {0.0, 1.0 / 3.0, 0.0}}), 3);
  EXPECT_TRUE(e.Converged);
  EXPECT_NEAR(e.Lambda, 1.0, 1e-12);
  // Stable distribution 1 : 0.5 : 1/6.
  EXPECT_NEAR(e.Right[2] / e.Right[1], 0.5, 1e-12);
  EXPECT_NEAR(e.Right[3] / e.Right[1], 1.0 / 6.0, 1e-12);
}

TEST(DominantEigenTest, SensitivitiesMatchFiniteDifferences) {
  const std::vector<std::vector<double>> a = {{0.0, 1.5, 2.0}, {0.5, 0.0, 0.0}, {0.0, 0.6, 0.8}};
  const TDominantEigen e = DominantEigen(Matrix(a), 3);
  const double h = 1e-6;
  for (std::size_t i = 1; i <= 3; ++i)
    for (std::size_t j = 1; j <= 3; ++j) {
      MatrixX up = Matrix(a), down = Matrix(a);
      up(i, j) += h;
      down(i, j) -= h;
      const double numeric = (DominantEigen(up, 3).Lambda - DominantEigen(down, 3).Lambda) / (2 * h);
      EXPECT_NEAR(e.Left[i] * e.Right[j], numeric, 1e-6) << i << "," << j;
    }
}

TEST(DominantEigenTest, MatrixWithoutGrowth) {
  const TDominantEigen e = DominantEigen(Matrix({{0.0, 0.0}, {0.0, 0.0}}), 2);
  EXPECT_EQ(e.Lambda, 0.0);
}

}  // namespace
}  // namespace vostrel
