// The asymptotic analysis of a projection matrix: published growth rates, sensitivities
// against finite differences of lambda, elasticities summing to 1, and the convergence
// indices of matrices whose eigenvalues are known.
#include "engine/matrix/asymptotic_analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/matrix/eigenvalues.h"
#include "matrix/published_matrices.h"
#include "matrix/two_stage_matrices.h"

namespace vostrel::test {
namespace {

TEST(AsymptoticAnalysis, PublishedGrowthRates) {
  // To the four decimals their sources print: loggerhead 0.9450 (Crouse et al. 1987), killer
  // whale 1.0254 (Caswell 2001).
  EXPECT_NEAR(AnalyseAsymptotics(Loggerhead()).Lambda, 0.9450, 0.5e-4);
  EXPECT_NEAR(AnalyseAsymptotics(KillerWhale()).Lambda, 1.0254, 0.5e-4);
}

TEST(AsymptoticAnalysis, KillerWhaleAgreesWithAnIndependentLinearAlgebraLibrary) {
  // Computed with R 4.2's eigen() (LAPACK): lambda, rho = lambda / |lambda 2|, w and v (v_1 = 1).
  const TAsymptoticAnalysis r = AnalyseAsymptotics(KillerWhale());
  ASSERT_TRUE(r.Valid);
  EXPECT_NEAR(r.Lambda, 1.02544132553, 1e-10);
  EXPECT_NEAR(r.DampingRatio, 1.04594178451, 1e-10);
  const double w[] = {0.0369718682859, 0.3160712111901, 0.3229096768047, 0.3240472437193};
  const double v[] = {1.0, 1.04904483430, 1.57132033825, 0.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(r.StableDistribution[std::size_t(i)], w[i], 1e-11);
    EXPECT_NEAR(r.ReproductiveValue[std::size_t(i)], v[i], 1e-10);
  }
}

TEST(AsymptoticAnalysis, SensitivitiesAreTheDerivativesOfLambdaAndElasticitiesSumToOne) {
  for (const TDenseMatrix& a : {Loggerhead(), KillerWhale()}) {
    const TAsymptoticAnalysis r = AnalyseAsymptotics(a);
    ASSERT_TRUE(r.Valid) << r.Problem;
    double elasticities = 0.0;
    for (int i = 0; i < a.n; ++i)
      for (int j = 0; j < a.n; ++j) {
        // A central difference of lambda itself, found afresh for each perturbed matrix.
        const double h = 1e-6;
        TDenseMatrix up = a, down = a;
        up(i, j) += h;
        down(i, j) -= h;
        const double derivative = (Eigenvalues(up).front().real() - Eigenvalues(down).front().real()) / (2 * h);
        EXPECT_NEAR(r.Sensitivity(i, j), derivative, 1e-6 * std::max(1.0, std::fabs(derivative)))
            << "element " << i + 1 << "," << j + 1;
        elasticities += r.Elasticity(i, j);
      }
    EXPECT_NEAR(elasticities, 1.0, 1e-12);
  }
}

TEST(AsymptoticAnalysis, ConvergenceIndicesFollowTheSubdominantEigenvalue) {
  // Eigenvalues 2 and 0.5 + 0.5i, 0.5 - 0.5i (a block-triangular matrix): rho = 2 / sqrt(0.5),
  // theta = pi / 4, so the period is 8 steps.
  const TDenseMatrix complexPair = MatrixOf(3, {2, 1, 1, 0, 0.5, -0.5, 0, 0.5, 0.5});
  const TAsymptoticAnalysis c = AnalyseAsymptotics(complexPair);
  ASSERT_TRUE(c.Valid) << c.Problem;
  EXPECT_NEAR(c.DampingRatio, 2.0 / std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(c.Period, 8.0, 1e-10);
  EXPECT_NEAR(c.ConvergenceTime, std::log(10.0) / std::log(2.0 / std::sqrt(0.5)), 1e-10);
  // A negative subdominant eigenvalue alternates: period 2; a positive one does not oscillate.
  EXPECT_NEAR(AnalyseAsymptotics(MatrixOf(2, {1, 0, 0, -0.5})).Period, 2.0, 1e-12);
  EXPECT_TRUE(std::isinf(AnalyseAsymptotics(MatrixOf(2, {1, 0, 0, 0.5})).Period));
  // The imprimitive cycle never converges (its three eigenvalues have one modulus).
  const TAsymptoticAnalysis cycle = AnalyseAsymptotics(MatrixOf(3, {0, 0, 2, 0.3, 0, 0, 0, 0.6, 0}));
  EXPECT_NEAR(cycle.DampingRatio, 1.0, 1e-12);
  EXPECT_NEAR(cycle.Period, 3.0, 1e-9);
  EXPECT_TRUE(std::isinf(cycle.ConvergenceTime));
}

TEST(AsymptoticAnalysis, TwoStageMatricesAgreeWithTheirClosedForm) {
  // Non-symmetric, so that an element read transposed shows; a negative second eigenvalue
  // alternates (period 2), a positive one does not oscillate.
  const TTwoStage cases[] = {
      {0.5, 2.0, 0.3, 0.8},   // det < 0
      {0.9, 0.1, 0.2, 0.4},   // det > 0
      {0.0, 1.8, 0.45, 0.6},  // fecundity only in the second stage
  };
  for (const TTwoStage& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
    const TAsymptoticAnalysis r = AnalyseAsymptotics(c.Matrix());
    ASSERT_TRUE(r.Valid) << r.Problem;
    const double lambda = c.Lambda(), rho = lambda / std::fabs(c.Second());
    EXPECT_NEAR(r.Lambda, lambda, 1e-13);
    EXPECT_NEAR(r.DampingRatio, rho, 1e-12);
    EXPECT_NEAR(r.ConvergenceTime, std::log(10.0) / std::log(rho), 1e-10);
    if (c.Second() < 0.0) {
      EXPECT_NEAR(r.Period, 2.0, 1e-12);
    } else {
      EXPECT_TRUE(std::isinf(r.Period));
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(r.StableDistribution[std::size_t(i)], c.W()[std::size_t(i)], 1e-13);
      EXPECT_NEAR(r.ReproductiveValue[std::size_t(i)], c.V()[std::size_t(i)], 1e-12);
      for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(r.Sensitivity(i, j), c.Sensitivity(i, j), 1e-12) << i << "," << j;
        EXPECT_NEAR(r.Elasticity(i, j), c.Matrix()(i, j) * c.Sensitivity(i, j) / lambda, 1e-12) << i << "," << j;
      }
    }
  }
}

TEST(AsymptoticAnalysis, RefusesAMatrixWithoutAPositiveDominantEigenvalue) {
  for (const TDenseMatrix& m : {TDenseMatrix(2), MatrixOf(2, {-1, 0, 0, 0.5}), TDenseMatrix()}) {
    const TAsymptoticAnalysis r = AnalyseAsymptotics(m);
    EXPECT_FALSE(r.Valid);
    EXPECT_FALSE(r.Problem.empty());
  }
  // Every eigenvalue 0 (a zero matrix, a nilpotent one): 0 is no growth rate.
  for (const TDenseMatrix& m : {TDenseMatrix(2), MatrixOf(2, {0, 1, 0, 0})})
    EXPECT_EQ(AnalyseAsymptotics(m).Problem, "The matrix has no positive dominant eigenvalue.");
}

}  // namespace
}  // namespace vostrel::test
