// The catastrophes dialog's logic and its advanced settings: refusals, OK and Cancel.

#include "editing/catastrophe_edit.h"

#include <gtest/gtest.h>

#include "editing/editing_test_support.h"

namespace vostrel {
namespace {

class CatastropheEditTest : public ::testing::Test {
 protected:
  CatastropheEditTest() { test::MakeThreePopulations(model); }
  test::BoxCapture boxes;
  TVostrel model{test::EditingCapacity()};
};

TEST_F(CatastropheEditTest, ValuesAcceptTheirLimitsAndRefuseJustBeyond) {
  const char* probability = "The catastrophe probability must be between 0 and 1, inclusive.";
  const char* cell = "Number must be between 0 and 999999";
  const char* infection = "Please enter a number between 0 and 1, inclusive.";
  TCatastrophesEdit edit(model);
  EXPECT_EQ(edit.SetProbability(1, "1"), "");
  EXPECT_EQ(edit.SetProbability(1, "1.0001"), probability);
  EXPECT_EQ(edit.SetProbability(2, "-0.1"), probability);
  EXPECT_EQ(edit.SetProbability(2, "DROUGHT.PCH"), "");
  EXPECT_EQ(edit.ProbabilityText(1), "1");
  EXPECT_EQ(edit.SetAbundanceCell(1, 2, "999999"), "");
  EXPECT_EQ(edit.SetAbundanceCell(1, 2, "1000000"), cell);
  EXPECT_EQ(edit.SetVitalRateCell(2, 1, 2, "-0.5"), cell);
  EXPECT_EQ(edit.SetInfection(1, "1"), "");
  EXPECT_EQ(edit.SetInfection(2, "1.5"), infection);
  EXPECT_EQ(edit.SetInfection(2, "a lot"), infection);
}

TEST_F(CatastropheEditTest, OkRefusesWhileAValueIsHighlighted) {
  const char* message = "Please correct the highlighted values or click Cancel";
  bool changed = false;
  {
    TCatastrophesEdit edit(model);
    edit.SetVitalRateCell(2, 2, 2, "x");
    EXPECT_EQ(edit.Ok(changed), message);
    edit.SetVitalRateCell(2, 2, 2, "0.5");
    EXPECT_EQ(edit.Ok(changed), "");
  }
  {
    TCatastrophesEdit edit(model);
    edit.SetInfection(1, "2");
    EXPECT_EQ(edit.Ok(changed), message);
  }
}

TEST_F(CatastropheEditTest, OkWritesBothCatastrophesAndCancelWritesNothing) {
  auto edit = [&](TCatastrophesEdit& e) {
    e.Catastrophe(1).SetName("Drought");
    e.Catastrophe(1).SetEffect({TCatastropheEffect::Abund});
    e.Catastrophe(2).SetCatType(CatKind::Whole);
    e.Catastrophe(2).SetSpread(TCatSpread::SpreadByVector);
    e.SetVectorFunction(2, TDistanceFunctionEdit(TriFunctionType{0.5f, 10, 1, 50}));
    e.SetProbability(2, "0.05");
    e.SetAbundanceCell(1, 1, "0.4");
    e.SetVitalRateCell(2, 2, 1, "0.7");
    e.ResetVRateTrendAfterCat = true;
  };
  {
    TCatastrophesEdit cancelled(model);
    edit(cancelled);
  }
  EXPECT_EQ(model.Cat1().Name(), "");
  EXPECT_FLOAT_EQ(model.CatEffNst(1, 1), 1.0f);
  EXPECT_FALSE(model.ResetVRateTrendAfterCat);

  TCatastrophesEdit ok(model);
  edit(ok);
  bool changed = false;
  ASSERT_EQ(ok.Ok(changed), "");
  EXPECT_TRUE(changed);
  EXPECT_TRUE(model.InputChanged);
  EXPECT_EQ(model.Cat1().Name(), "Drought");
  EXPECT_TRUE(model.Cat1().Effect().Contains(TCatastropheEffect::Abund));
  EXPECT_EQ(model.Cat2().CatType(), CatKind::Whole);
  EXPECT_EQ(model.Cat2().ProbStr(), "0.05");
  EXPECT_EQ(model.Cat2().VectorProbDistFunc().Dmax, 50.0f);
  EXPECT_FLOAT_EQ(model.CatEffNst(1, 1), 0.4f);
  EXPECT_FLOAT_EQ(model.CatEffNst(1, 2), 1.0f);
  EXPECT_FLOAT_EQ(model.Cat2EffMat(2, 1), 0.7f);
  EXPECT_TRUE(model.ResetVRateTrendAfterCat);

  TCatastrophesEdit again(model);
  ASSERT_EQ(again.Ok(changed), "");
  EXPECT_FALSE(changed);
}

}  // namespace
}  // namespace vostrel
