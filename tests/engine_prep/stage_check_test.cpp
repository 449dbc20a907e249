// The stage-matrix check: each kind of repair with its message, the rescaling of a column
// whose survivals sum to more than 1, and what ignoring constraints leaves alone.

#include <gtest/gtest.h>

#include "engine/preparation/preparation.h"
#include "engine_prep/prep_test_support.h"

namespace vostrel {
namespace {

const std::string kNegative = "Stage matrix 1: Stage matrix elements cannot be less than zero.";
const std::string kAboveOne =
    "Stage matrix 1: A survival (a stage matrix element multiplied by its constraint) cannot be greater than one.";
const std::string kColumnSum =
    "Stage matrix 1: For each column of the stage matrix, the survivals (matrix elements multiplied by their "
    "constraints) must sum up to 1.0 or less.";

struct StageCase {
  const char* name;
  test::Rows matrix;
  bool override;
  std::vector<std::string> messages;
  test::Rows repaired;
};

const StageCase kCases[] = {
    {"valid", {{0.0, 1.2}, {0.5, 0.7}}, false, {}, {{0.0, 1.2}, {0.5, 0.7}}},
    {"negative element", {{-1.0, 1.2}, {0.5, 0.7}}, false, {kNegative}, {{0.0, 1.2}, {0.5, 0.7}}},
    // 1.5 x 1 > 1: cut to 1 / 1.
    {"survival above one", {{0.0, 1.2}, {0.5, 1.5}}, false, {kAboveOne}, {{0.0, 1.2}, {0.5, 1.0}}},
    {"negative element and survival above one", {{0.0, 1.2}, {-0.5, 1.5}}, false, {kNegative, kAboveOne},
     {{0.0, 1.2}, {0.0, 1.0}}},
    // Ignoring constraints repairs only negative elements.
    {"constraints ignored", {{0.0, 1.2}, {-0.5, 1.5}}, true, {kNegative}, {{0.0, 1.2}, {0.0, 1.5}}},
};

TEST(CheckStageTest, RepairsAndMessages) {
  for (const StageCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto model = test::MakeModel(2, 1);
    TVostrel& m = *model;
    test::SetMatrix(m.StMat[1], c.matrix);
    m.Override = c.override;
    m.MatrixChanged[1] = false;
    test::Messages messages;
    CheckStage(m, 1);
    EXPECT_EQ(messages.all, c.messages);
    EXPECT_EQ(m.MatrixChanged[1], !c.messages.empty());
    MatrixX expected(2, 2);
    test::SetMatrix(expected, c.repaired);
    for (std::size_t i = 1; i <= 2; ++i)
      for (std::size_t j = 1; j <= 2; ++j) EXPECT_DOUBLE_EQ(m.StMat[1](i, j), expected(i, j)) << i << "," << j;
  }
}

// Column 1 holds a fecundity with a survival part of 0.5 (2.0 x 0.5 = 1.0 survival) and a
// survival of 0.6: survivals 1.6. Each survival part is divided by 1.6; the fecundity part
// of element (1, 1) stays, and its constraint becomes the new survival fraction.
TEST(CheckStageTest, ColumnOfSurvivalsRescaledToOne) {
  auto model = test::MakeModel(2, 1);
  TVostrel& m = *model;
  test::SetMatrix(m.StMat[1], {{2.0, 1.2}, {0.6, 0.7}});
  test::SetConstraints(m, {{0.5, 0.0}, {1.0, 1.0}});
  test::Messages messages;
  CheckStage(m, 1);
  EXPECT_EQ(messages.all, std::vector<std::string>{kColumnSum});
  const double s11 = 1.0 / 1.6, s21 = 0.6 / 1.6;
  EXPECT_DOUBLE_EQ(m.StMat[1](1, 1), 1.0 + s11);
  EXPECT_DOUBLE_EQ(m.StMat[1](2, 1), s21);
  EXPECT_DOUBLE_EQ(m.ConstraintsMatrix.RCCells(1, 1), s11 / (1.0 + s11));
  EXPECT_DOUBLE_EQ(m.ConstraintsMatrix.RCCells(2, 1), 1.0);
  // Survivals of the column now sum to 1; column 2 is untouched.
  EXPECT_NEAR(m.StMat[1](1, 1) * m.ConstraintsMatrix.RCCells(1, 1) + m.StMat[1](2, 1), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(m.StMat[1](2, 2), 0.7);
}

TEST(CheckStageTest, AllStagesChecked) {
  auto model = test::MakeModel(2, 1);
  TVostrel& m = *model;
  m.SMats = 2;
  test::SetMatrix(m.StMat[2], {{0.0, 1.0}, {-0.5, 0.5}});
  test::Messages messages;
  CheckAllStages(m);
  EXPECT_EQ(messages.all, std::vector<std::string>{"Stage matrix 2: Stage matrix elements cannot be less than zero."});
}

}  // namespace
}  // namespace vostrel
