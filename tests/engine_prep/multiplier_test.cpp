// The density-dependence multiplier: for each kind of vital rate density dependence acts
// on, with and without the constraints' limits on survivals, and the targets it cannot reach.
// Expected factors are solved by hand from the characteristic polynomial of the scaled
// 2 x 2 matrix.

#include "engine/analysis/eigen_multiplier.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/analysis/eigen_value.h"
#include "engine_prep/prep_test_support.h"

namespace vostrel {
namespace {

// The example matrix A = [[0, 1.2], [0.5, 0.7]] with the default constraints (row 1
// fecundity) and, for the column rescaling, B = [[0.45, 1.0], [0.45, 0.5]] whose element (1, 2)
// alone is fecundity.
enum class Mat { A, B, Tiny, AllSurvival };

struct Case {
  const char* name;
  Mat matrix;
  DDactionType acting;
  bool override;
  double target;
  double expected;  // -1: none
};

const Case kCases[] = {
    // lambda(xA) = 1.2x.
    {"all rates", Mat::A, DDactionType::Both, false, 1.0, 1.0 / 1.2},
    {"all rates, target reached at once", Mat::A, DDactionType::Both, false, 1.2, 1.0},
    // l^2 - 0.7 l - 0.6 x = 0 at l = 1.
    {"fecundities", Mat::A, DDactionType::Fec, false, 1.0, 0.5},
    // l^2 - 0.7x l - 0.6 x = 0 at l = 1.
    {"survivals", Mat::A, DDactionType::Surv, false, 1.0, 1.0 / 1.3},
    // Unscaled survivals reach l = 2 at x = 2, where 0.7x > 1; capped at 1 they never can.
    {"survivals capped by constraints", Mat::A, DDactionType::Surv, false, 2.0, -1.0},
    {"survivals without constraints", Mat::A, DDactionType::Surv, true, 2.0, 2.0},
    // Above x = 1/0.9 column 1 of B is rescaled to survivals 0.5 and 0.5:
    // l^2 - (0.5 + 0.5x) l + 0.25x - 0.5 = 0 at l = 1.4 gives x = 0.76 / 0.45.
    {"survival column rescaled to 1", Mat::B, DDactionType::Surv, false, 1.4, 0.76 / 0.45},
    // Without the rescaling: 0.225x^2 - 1.78x + 1.96 = 0.
    {"survival column not rescaled", Mat::B, DDactionType::Surv, true, 1.4,
     (1.78 - std::sqrt(1.78 * 1.78 - 4 * 0.225 * 1.96)) / 0.45},
    {"target beyond 2^30", Mat::Tiny, DDactionType::Both, false, 1.0, -1.0},
    {"nothing to scale: no action", Mat::A, DDactionType::NullAct, false, 1.0, -1.0},
    {"nothing to scale: no fecundities", Mat::AllSurvival, DDactionType::Fec, false, 1.0, -1.0},
};

TEST(MultiplierTest, FactorsForEachActionAndConstraint) {
  auto model = test::MakeModel(2, 1);
  TVostrel& m = *model;
  MatrixX matr(2, 2);
  for (const Case& c : kCases) {
    switch (c.matrix) {
      case Mat::A: test::SetTwoStageExample(matr); break;
      case Mat::B: test::SetMatrix(matr, {{0.45, 1.0}, {0.45, 0.5}}); break;
      case Mat::Tiny: test::SetMatrix(matr, {{0.0, 1e-12}, {1e-12, 0.0}}); break;
      case Mat::AllSurvival: test::SetMatrix(matr, {{0.0, 0.0}, {0.5, 0.7}}); break;
    }
    if (c.matrix == Mat::B) test::SetConstraints(m, {{1.0, 0.0}, {1.0, 1.0}});
    else test::DefaultConstraints(m);
    m.DDacting = c.acting;
    m.Override = c.override;
    const double x = Multiplier(m, matr, true, 2, c.target);
    if (c.expected < 0.0) EXPECT_EQ(x, -1.0) << c.name;
    else EXPECT_NEAR(x, c.expected, 2e-6 * c.expected) << c.name;
  }
}

TEST(MultiplierTest, PrecisionFollowsTheFlag) {
  auto model = test::MakeModel(2, 1);
  MatrixX matr(2, 2);
  test::SetTwoStageExample(matr);
  // Target 1 needs 1/1.2: the coarse search stops within 0.001 of the target lambda.
  const double coarse = Multiplier(*model, matr, false, 2, 1.0);
  const double fine = Multiplier(*model, matr, true, 2, 1.0);
  EXPECT_NEAR(coarse * 1.2, 1.0, 0.001);
  EXPECT_GT(std::fabs(coarse * 1.2 - 1.0), 1e-6);
  EXPECT_NEAR(fine * 1.2, 1.0, 1e-6);
}

}  // namespace
}  // namespace vostrel
