// Eigenvectors by power iteration: scaling and rounding of the stable distribution, the
// stopping rules of the iteration, the shortcut for populations with the same settings, the
// left vector, and the two mismatches that stop the program.

#include "engine/analysis/eigen_vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_prep/prep_test_support.h"
#include "util/errors.h"

namespace vostrel {
namespace {

TEST(EVectorTest, TwoStageExampleSplitsEvenly) {
  auto model = test::MakeModel(2, 1);
  TVostrel& m = *model;
  m.PopList.Items(1).InitN = 1000;
  m.PopList.Items(1).RelFec = m.PopList.Items(1).RelSur = 1.0f;
  EVector(m, true, 1, 1);
  EXPECT_EQ(m.StInit(1, 1), 500.0);
  EXPECT_EQ(m.StInit(1, 2), 500.0);
}

TEST(EVectorTest, RoundingDifferenceGoesToTheFirstLargestStage) {
  // The identity matrix keeps the start vector 10000 x StInit + 1 as the distribution.
  struct Case {
    double start[3];
    int32_t initN;
    double expected[3];
  } cases[] = {
      {{0, 0, 0}, 100, {34, 33, 33}},   // equal thirds: the first stage gets the rest
      {{2, 5, 3}, 1, {0, 1, 0}},        // 0.2, 0.5, 0.3 of one individual all round to 0
      {{1, 1, 3}, 2, {0, 0, 2}},        // the largest stage last
      {{36, 36, 28}, 2, {0, 1, 1}},     // 1 + 1 + 1 is one too many: the first largest gives it back
  };
  for (const Case& c : cases) {
    auto model = test::MakeModel(3, 1);
    TVostrel& m = *model;
    test::SetMatrix(m.StMat[1], {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    for (std::size_t s = 1; s <= 3; ++s) m.StInit(1, s) = c.start[s - 1];
    m.PopList.Items(1).InitN = c.initN;
    m.PopList.Items(1).RelFec = m.PopList.Items(1).RelSur = 1.0f;
    EVector(m, true, 1, 1);
    for (std::size_t s = 1; s <= 3; ++s)
      EXPECT_EQ(m.StInit(1, s), c.expected[s - 1]) << "start " << c.start[0] << "," << c.start[1] << ","
                                                    << c.start[2] << " stage " << s;
  }
}

TEST(EVectorTest, LeftVectorInProportions) {
  auto model = test::MakeModel(2, 1);
  TVostrel& m = *model;
  EVector(m, false, 1, 0);
  EXPECT_NEAR(m.StInit(1, 2) / m.StInit(1, 1), 2.4, 1e-9);
  EXPECT_NEAR(m.StInit(1, 1) + m.StInit(1, 2), 1.0, 1e-12);
}

// A declining matrix whose second eigenvalue is close to the first: the iteration keeps
// going until the proportions settle instead of stopping when the vector grows small. With
// diag(0.5, 0.45) and the start vector (1, 1) an unnormalised iteration falls below 1e-6
// after 20 steps, when stage 2 still holds 10 % of the vector.
TEST(EVectorTest, SlowlyConvergingDecliningMatrixReachesTheEigenvector) {
  auto model = test::MakeModel(2, 1);
  TVostrel& m = *model;
  test::SetMatrix(m.StMat[1], {{0.5, 0.0}, {0.0, 0.45}});
  m.StInit(1, 1) = m.StInit(1, 2) = 0.0;
  TPopulation& p = m.PopList.Items(1);
  p.InitN = 100000;
  p.RelFec = p.RelSur = 1.0f;
  EVector(m, true, 1, 1);
  EXPECT_EQ(m.StInit(1, 1), 100000.0);
  EXPECT_EQ(m.StInit(1, 2), 0.0);
}

TEST(EVectorTest, LimitsOfTheIteration) {
  struct Case {
    const char* name;
    test::Rows matrix;
    double first, second;  // expected stage abundances of 1000
  } cases[] = {
      // Elements whose powers leave the range of a double.
      {"huge elements", {{1e20, 0.0}, {0.0, 1e19}}, 1000.0, 0.0},
      // No positive eigenvalue: the vector dies after one step, which is kept.
      {"nilpotent", {{0.0, 0.0}, {0.5, 0.0}}, 0.0, 1000.0},
      // Nothing ever arrives anywhere: the start vector (1, 1) is kept.
      {"all zero", {{0.0, 0.0}, {0.0, 0.0}}, 500.0, 500.0},
  };
  for (const Case& c : cases) {
    auto model = test::MakeModel(2, 1);
    TVostrel& m = *model;
    test::SetMatrix(m.StMat[1], c.matrix);
    TPopulation& p = m.PopList.Items(1);
    p.InitN = 1000;
    p.RelFec = p.RelSur = 1.0f;
    m.StInit(1, 1) = m.StInit(1, 2) = 0.0;
    EVector(m, true, 1, 1);
    EXPECT_EQ(m.StInit(1, 1), c.first) << c.name;
    EXPECT_EQ(m.StInit(1, 2), c.second) << c.name;
  }
}

TEST(EVectorTest, AllPopulationsAndTheShortcut) {
  auto model = test::MakeModel(2, 3);
  TVostrel& m = *model;
  // Every vector is an eigenvector of the identity: each population keeps its start.
  test::SetMatrix(m.StMat[1], {{1.0, 0.0}, {0.0, 1.0}});
  for (int i = 1; i <= 3; ++i) {
    TPopulation& p = m.PopList.Items(i);
    p.InitN = 10002;
    p.RelFec = p.RelSur = 1.0f;
  }
  m.PopList.Items(2).RelFecStr = "1";
  m.PopList.Items(3).RelFecStr = "1.0";  // another text: no shortcut
  m.StInit(1, 1) = 1.0, m.StInit(1, 2) = 0.0;
  m.StInit(2, 1) = 0.0, m.StInit(2, 2) = 1.0;
  m.StInit(3, 1) = 0.0, m.StInit(3, 2) = 1.0;
  EVector(m, true, 0, 3);
  // Start (10001, 1) for population 1 and (1, 10001) for population 3; population 2 takes
  // population 1's vector.
  EXPECT_EQ(m.StInit(1, 1), 10001.0);
  EXPECT_EQ(m.StInit(1, 2), 1.0);
  EXPECT_EQ(m.StInit(2, 1), 10001.0);
  EXPECT_EQ(m.StInit(2, 2), 1.0);
  EXPECT_EQ(m.StInit(3, 1), 1.0);
  EXPECT_EQ(m.StInit(3, 2), 10001.0);
}

// A mismatch must stop the program: EVector raises EAbort, and the program's top level
// reports it through MAbort. EVector itself reports nothing.
TEST(EVectorTest, MismatchesStopTheProgram) {
  auto model = test::MakeModel(2, 2);
  TVostrel& m = *model;
  test::Messages messages;
  m.PopList.Items(2).Matrix = 2;
  const struct {
    int stmi, popi;
    const char* message;
  } cases[] = {{1, 2, "Error in EVector: matrix does not match Pop.!"},
               {0, 1, "Error in EVector: matrix=0, but Pop<>pops"}};
  for (const auto& c : cases) {
    try {
      EVector(m, true, c.stmi, c.popi);
      ADD_FAILURE() << "no EAbort for " << c.message;
    } catch (const EAbort& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_TRUE(messages.all.empty()) << messages.All();
}

}  // namespace
}  // namespace vostrel
