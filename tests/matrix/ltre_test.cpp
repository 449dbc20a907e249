// The fixed-design life table response experiment: its contributions add up to the
// difference of the two growth rates to first order, and they lie where the matrices differ.
#include "engine/matrix/ltre.h"

#include <gtest/gtest.h>

#include <cmath>

#include "matrix/published_matrices.h"
#include "matrix/two_stage_matrices.h"

namespace vostrel::test {
namespace {

TEST(Ltre, ContributionsAddUpToTheDifferenceOfTheGrowthRates) {
  const TDenseMatrix first = KillerWhale();
  TDenseMatrix second = first;
  second(1, 0) -= 0.02;  // yearling survival
  second(0, 2) += 0.01;  // fecundity of mature females
  const TLtre r = AnalyseLtre(first, second);
  ASSERT_TRUE(r.Valid) << r.Problem;
  // Second-order terms are of the size of the squared differences.
  EXPECT_NEAR(r.ContributionSum, r.Lambda1 - r.Lambda2, 1e-5);
  EXPECT_GT(r.Contribution(1, 0), 0.0) << "the first matrix's higher yearling survival raises its lambda";
  EXPECT_LT(r.Contribution(0, 2), 0.0) << "its lower fecundity lowers it";
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const bool changed = (i == 1 && j == 0) || (i == 0 && j == 2);
      if (!changed) {
        EXPECT_EQ(r.Contribution(i, j), 0.0);
      }
    }
}

TEST(Ltre, ContributionsWeighTheDifferencesByTheMeanMatrixsSensitivities) {
  // Two matrices far apart, whose sensitivities differ from those of their mean: each
  // contribution is the element's difference times the mean matrix's sensitivity (closed form).
  const TTwoStage first{0.5, 2.0, 0.3, 0.8}, second{0.2, 1.0, 0.6, 0.7};
  const TTwoStage mean{(first.a + second.a) / 2, (first.b + second.b) / 2, (first.c + second.c) / 2,
                       (first.d + second.d) / 2};
  const TLtre r = AnalyseLtre(first.Matrix(), second.Matrix());
  ASSERT_TRUE(r.Valid) << r.Problem;
  EXPECT_NEAR(r.Lambda1, first.Lambda(), 1e-13);
  EXPECT_NEAR(r.Lambda2, second.Lambda(), 1e-13);
  double sum = 0.0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const double difference = first.Matrix()(i, j) - second.Matrix()(i, j);
      ASSERT_GT(std::fabs(mean.Sensitivity(i, j) - first.Sensitivity(i, j)), 0.01) << "the case tells them apart";
      ASSERT_GT(std::fabs(mean.Sensitivity(i, j) - second.Sensitivity(i, j)), 0.01) << "the case tells them apart";
      EXPECT_NEAR(r.Contribution(i, j), difference * mean.Sensitivity(i, j), 1e-12) << i << "," << j;
      sum += difference * mean.Sensitivity(i, j);
    }
  EXPECT_NEAR(r.ContributionSum, sum, 1e-12);
}

TEST(Ltre, RefusesMatricesOfDifferentSizes) {
  const TLtre r = AnalyseLtre(KillerWhale(), Loggerhead());
  EXPECT_FALSE(r.Valid);
  EXPECT_EQ(r.Problem, "The two matrices must have the same number of stages.");
}

}  // namespace
}  // namespace vostrel::test
