// The dominant eigenvalue: known matrices, matrices without a positive real eigenvalue,
// a QR iteration that does not converge within its limit, and published stage matrices.

#include "engine/analysis/eigen_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine_prep/prep_test_support.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using test::Rows;

MatrixX Square(int n, const Rows& rows) {
  MatrixX m{std::size_t(n), std::size_t(n)};
  test::SetMatrix(m, rows);
  return m;
}

TEST(EValueTest, TwoStageExampleHasLambda12) {
  MatrixX m(2, 2);
  test::SetTwoStageExample(m);
  EXPECT_NEAR(EValue(m, 2), 1.2, 1e-6);
}

TEST(EValueTest, UsesOnlyTheLeadingBlock) {
  // The third row and column would raise lambda to 3.
  const MatrixX m = Square(3, {{0.0, 1.2, 0.0}, {0.5, 0.7, 0.0}, {0.0, 0.0, 3.0}});
  EXPECT_NEAR(EValue(m, 2), 1.2, 1e-6);
  EXPECT_NEAR(EValue(m, 3), 3.0, 1e-6);
}

TEST(EValueTest, NoPositiveRealEigenvalueGivesZero) {
  struct Case {
    const char* name;
    int n;
    MatrixX m;
  } cases[] = {
      {"rotation: +i and -i", 2, Square(2, {{0.0, -1.0}, {1.0, 0.0}})},
      {"negative real eigenvalues", 2, Square(2, {{-2.0, 0.0}, {0.0, -1.0}})},
      {"complex pair and a negative one", 3, Square(3, {{-1.0, 0.0, 0.0}, {0.0, 0.0, -2.0}, {0.0, 2.0, 0.0}})},
      {"all zero", 3, Square(3, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})},
  };
  for (const Case& c : cases) EXPECT_EQ(EValue(c.m, c.n), 0.0f) << c.name;
}

TEST(EValueTest, IterationLimitGivesZero) {
  // Found by search: the shifted QR iteration needs about 55 iterations for this matrix, more
  // than its limit of 40. Its eigenvalues are 0.42 (real), 4.00 +- 0.39i and 1.29 +- 0.32i, so
  // a converged iteration would give 0.42.
  const MatrixX m = Square(5, {{2, 0, -1, 1, 1},
                               {1, 2, -1, -1, -1},
                               {0, -1, 3, -1, 0},
                               {1, -1, 0, 2, 1},
                               {0, -1, 0, 1, 2}});
  TEigenMatrix a;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) a[i][j] = m(std::size_t(i), std::size_t(j));
  balanc(a, 5);
  elmhes(a, 5);
  TEigenValues w;
  EXPECT_FALSE(hqr(a, 5, w));
  EXPECT_EQ(EValue(m, 5), 0.0f);
}

TEST(EValueTest, NonFiniteElementsGiveZeroWithoutHanging) {
  for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    const MatrixX m = Square(3, {{0.0, bad, 1.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}});
    EXPECT_EQ(EValue(m, 3), 0.0f) << bad;
  }
}

TEST(EValueTest, OrderLimits) {
  MatrixX m(2, 2);
  test::SetTwoStageExample(m);
  EXPECT_EQ(EValue(m, 0), 0.0f);
  EXPECT_THROW(EValue(m, 3), EAssertionFailed);
  MatrixX big(MaxEigenOrder + 1, MaxEigenOrder + 1);
  EXPECT_THROW(EValue(big, MaxEigenOrder + 1), EAssertionFailed);
}

TEST(EValueTest, FiftyStagesWithKnownLambda) {
  // Every column sums to 1.1, so 1.1 is an eigenvalue of this positive matrix and, by
  // Perron-Frobenius, the dominant one.
  const int n = MaxEigenOrder;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(0.001, 1.0);
  MatrixX m{std::size_t(n), std::size_t(n)};
  for (std::size_t j = 1; j <= std::size_t(n); ++j) {
    double sum = 0.0;
    for (std::size_t i = 1; i <= std::size_t(n); ++i) sum += m(i, j) = u(gen) * (i == 1 ? 1000.0 : 1.0);
    for (std::size_t i = 1; i <= std::size_t(n); ++i) m(i, j) *= 1.1 / sum;
  }
  EXPECT_NEAR(EValue(m, n), 1.1, 1e-6);
}

// Published stage matrices, compared at the precision of the publication (4 decimals).
TEST(EValueTest, PublishedMatrices) {
  // Killer whale, females of the resident population: Brault and Caswell (1993), as given
  // in Caswell, Matrix Population Models, 2nd ed. (2001); lambda 1.0254.
  const MatrixX whale = Square(4, {{0.0, 0.0043, 0.1132, 0.0},
                                   {0.9775, 0.9111, 0.0, 0.0},
                                   {0.0, 0.0736, 0.9534, 0.0},
                                   {0.0, 0.0, 0.0452, 0.9804}});
  EXPECT_NEAR(EValue(whale, 4), 1.0254, 0.00005);
  // Loggerhead sea turtle, seven stages: Crouse, Crowder and Caswell (1987), as analysed in
  // Caswell (2001); lambda 0.9450.
  const MatrixX turtle = Square(7, {{0, 0, 0, 0, 127, 4, 80},
                                    {0.6747, 0.7370, 0, 0, 0, 0, 0},
                                    {0, 0.0486, 0.6610, 0, 0, 0, 0},
                                    {0, 0, 0.0147, 0.6907, 0, 0, 0},
                                    {0, 0, 0, 0.0518, 0, 0, 0},
                                    {0, 0, 0, 0, 0.8091, 0, 0},
                                    {0, 0, 0, 0, 0, 0.8091, 0.8089}});
  EXPECT_NEAR(EValue(turtle, 7), 0.9450, 0.00005);
}

}  // namespace
}  // namespace vostrel
