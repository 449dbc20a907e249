// The initial abundances dialog's logic: cell checks, OK, Auto Fill with Cancel, Continue.

#include "editing/initial_abundance_edit.h"

#include <gtest/gtest.h>

#include "editing/editing_test_support.h"
#include "editing/number_entry.h"

namespace vostrel {
namespace {

class InitialAbundanceEditTest : public ::testing::Test {
 protected:
  InitialAbundanceEditTest() { test::MakeThreePopulations(model); }
  test::BoxCapture boxes;
  TVostrel model{test::EditingCapacity()};
};

TEST_F(InitialAbundanceEditTest, CellsAcceptTheirLimitsAndRefuseJustBeyond) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"0", true}, {"2147479999", true}, {"12.5", true}, {"2147480000", false}, {"-1", false}, {"", false},
               {"ten", false}};
  for (const auto& c : cases) {
    const double before = model.StInit(2, 1);
    TInitialAbundancesEdit edit(model);
    EXPECT_EQ(edit.SetCell(2, 1, c.typed), c.accepted ? "" : "Number must be between 0 and 2147479999") << c.typed;
    EXPECT_EQ(edit.IsInvalid(2, 1), !c.accepted);
    bool changed = false;
    EXPECT_EQ(edit.Ok(changed), c.accepted ? "" : "Please correct the highlighted cells.") << c.typed;
    if (!c.accepted) {
      EXPECT_DOUBLE_EQ(model.StInit(2, 1), before) << "nothing written";
    }
  }
}

TEST_F(InitialAbundanceEditTest, OkMarksTheInputChangedOnlyWhenAValueDiffers) {
  model.StInit(1, 1) = 1.0 / 3.0;  // shown shorter than it is
  bool changed = true;
  TInitialAbundancesEdit unchanged(model);
  EXPECT_EQ(unchanged.Ok(changed), "");
  EXPECT_FALSE(changed);
  EXPECT_FALSE(model.InputChanged);
  EXPECT_EQ(model.StInit(1, 1), 1.0 / 3.0);

  TInitialAbundancesEdit edit(model);
  edit.SetCell(3, 2, "5");
  EXPECT_EQ(edit.Ok(changed), "");
  EXPECT_TRUE(changed);
  EXPECT_TRUE(model.InputChanged);
  EXPECT_DOUBLE_EQ(model.StInit(3, 2), 5.0);
  EXPECT_DOUBLE_EQ(model.StInit(3, 1), 120.0);
}

TEST_F(InitialAbundanceEditTest, CancelAfterAutoFillRestoresTheStartingAbundances) {
  TInitialAbundancesEdit edit(model);
  ASSERT_TRUE(edit.AutoFill());
  // The stable distribution of the matrix, for every population's own total.
  const double juveniles = model.StInit(1, 1), adults = model.StInit(1, 2);
  EXPECT_DOUBLE_EQ(juveniles + adults, 100.0);
  EXPECT_NE(juveniles, 40.0);
  EXPECT_EQ(edit.CellText(1, 1), RegionalNumberText(juveniles));
  edit.Cancel();
  EXPECT_DOUBLE_EQ(model.StInit(1, 1), 40.0);
  EXPECT_DOUBLE_EQ(model.StInit(3, 2), 180.0);
}

TEST_F(InitialAbundanceEditTest, ContinueTakesTheFinalAbundancesAndTheirTotals) {
  model.State = StateType::SimResult;
  const float finals[3][2] = {{10.4f, 20.2f}, {0.0f, 3.5f}, {7.25f, 2.5f}};
  for (int p = 1; p <= 3; ++p)
    for (int s = 1; s <= 2; ++s) model.FinalSta(p, s) = finals[p - 1][s - 1];
  TInitialAbundancesEdit edit(model);
  ASSERT_TRUE(edit.CanContinue());
  edit.ContinueFromResults();
  EXPECT_EQ(edit.CellText(1, 1), "10.4");  // the last value is at most 10: one decimal
  bool changed = false;
  ASSERT_EQ(edit.Ok(changed), "");
  EXPECT_EQ(model.PopList.Items(1).InitAbund, "31");
  EXPECT_EQ(model.PopList.Items(2).InitAbund, "4");  // 3.5 to the even neighbour
  EXPECT_EQ(model.PopList.Items(3).InitAbund, "10");
  EXPECT_NEAR(model.StInit(3, 1), 7.3, 1e-9);

  model.FinalSta(3, 2) = 25.0f;
  TInitialAbundancesEdit whole(model);
  whole.ContinueFromResults();
  EXPECT_EQ(whole.CellText(1, 2), "20");  // the last value is above 10: no decimals
}

}  // namespace
}  // namespace vostrel
