// The initial abundances dialog's logic: cell checks, OK, Auto Fill with Cancel, Continue.

#include "editing/initial_abundance_edit.h"

#include <gtest/gtest.h>

#include "editing/dialog_preparation.h"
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

// A row typed here is the population's initial abundance by stage: OK makes the population's
// total (the Populations dialog's "Initial abundance") the row's sum, so that model preparation,
// which scales every row to its population's total, keeps what was typed.
TEST_F(InitialAbundanceEditTest, ATypedRowSetsThePopulationsTotalAndPreparationKeepsIt) {
  TInitialAbundancesEdit edit(model);
  ASSERT_EQ(edit.SetCell(1, 1, "46"), "");
  bool changed = false;
  ASSERT_EQ(edit.Ok(changed), "");
  EXPECT_TRUE(changed);
  EXPECT_EQ(model.PopList.Items(1).InitAbund, "106");
  EXPECT_EQ(model.PopList.Items(2).InitAbund, "200") << "a row left alone keeps its population's total";
  ASSERT_TRUE(PrepareAfterEdit(model));
  EXPECT_DOUBLE_EQ(model.StInit(1, 1), 46.0);
  EXPECT_DOUBLE_EQ(model.StInit(1, 2), 60.0);
  EXPECT_DOUBLE_EQ(model.StInit(2, 1), 80.0);
}

// Zeros typed in every stage empty the population: its total becomes 0, and preparation leaves
// the zeros (it spreads a total over the stages only while the row is empty and the total is not).
TEST_F(InitialAbundanceEditTest, ARowTypedAllZeroEmptiesThePopulation) {
  TInitialAbundancesEdit edit(model);
  edit.SetCell(2, 1, "0");
  edit.SetCell(2, 2, "0");
  bool changed = false;
  ASSERT_EQ(edit.Ok(changed), "");
  EXPECT_EQ(model.PopList.Items(2).InitAbund, "0");
  ASSERT_TRUE(PrepareAfterEdit(model));
  EXPECT_EQ(model.StInit(2, 1), 0.0);
  EXPECT_EQ(model.StInit(2, 2), 0.0);
  EXPECT_FALSE(boxes.Has("Equal distribution")) << boxes.All();
}

// A population whose initial abundance is no number (empty, or a text that preparation refuses)
// takes its typed row's sum; a row left alone leaves that text to preparation's complaint.
TEST_F(InitialAbundanceEditTest, ATypedRowGivesAPopulationWithoutANumberItsTotal) {
  model.PopList.Items(1).InitAbund = "";
  model.PopList.Items(3).InitAbund = "many";
  TInitialAbundancesEdit edit(model);
  edit.SetCell(1, 2, "15");
  bool changed = false;
  ASSERT_EQ(edit.Ok(changed), "");
  EXPECT_EQ(model.PopList.Items(1).InitAbund, "55");
  EXPECT_EQ(model.PopList.Items(3).InitAbund, "many");
}

// The dialog shows the total a changed row gives its population at once, and says which rows a
// run does not use as shown.
TEST_F(InitialAbundanceEditTest, TotalsAndTheNoteFollowTheTyping) {
  using U = TInitialAbundancesEdit::TRowUse;
  model.PopList.Items(3).InitAbund = "250";  // its row sums to 300
  TInitialAbundancesEdit edit(model);
  EXPECT_FALSE(edit.SetsTotal(1));
  EXPECT_EQ(edit.TotalText(1), "100");
  EXPECT_EQ(edit.RowUse(1), U::AsShown);
  EXPECT_EQ(edit.RowUse(3), U::Scaled);
  const std::string unused = "The stage abundances of C sum to 300, not to its initial abundance 250: a run uses them "
                             "scaled to sum to 250.";
  EXPECT_NE(edit.Note().find(unused), std::string::npos) << edit.Note();

  edit.SetCell(1, 1, "10.25");
  EXPECT_TRUE(edit.SetsTotal(1));
  EXPECT_EQ(edit.TotalText(1), "70");
  EXPECT_EQ(edit.RowUse(1), U::Scaled);
  EXPECT_NE(edit.Note().find("The stage abundances of A sum to 70.25, but an initial abundance is a whole number, 70: "
                             "a run uses them scaled to sum to 70. The rows of 1 other population are not used as "
                             "shown either."),
            std::string::npos)
      << edit.Note();
  edit.SetCell(1, 1, "10");
  EXPECT_EQ(edit.RowUse(1), U::AsShown);
  edit.SetCell(3, 1, "0");
  edit.SetCell(3, 2, "0");
  EXPECT_EQ(edit.TotalText(3), "0");
  EXPECT_EQ(edit.RowUse(3), U::AsShown);
  EXPECT_EQ(edit.Note(),
            "A population's initial abundance (Populations dialog) is the sum of its stage abundances: a row changed "
            "here makes it the row's sum.");
  bool changed = false;
  ASSERT_EQ(edit.Ok(changed), "");
  EXPECT_EQ(model.PopList.Items(1).InitAbund, "70");
  EXPECT_EQ(model.PopList.Items(3).InitAbund, "0");
}

TEST_F(InitialAbundanceEditTest, AnEmptyRowAndAMissingTotalAreNamed) {
  using U = TInitialAbundancesEdit::TRowUse;
  model.StInit(2, 1) = model.StInit(2, 2) = 0.0;
  model.PopList.Items(3).InitAbund = "";
  TInitialAbundancesEdit edit(model);
  EXPECT_EQ(edit.RowUse(2), U::Equal);
  EXPECT_EQ(edit.RowUse(3), U::NoTotal);
  EXPECT_NE(edit.Note().find("B has no stage abundances: a run divides its initial abundance, 200, equally among the "
                             "stages. The rows of 1 other population are not used as shown either."),
            std::string::npos)
      << edit.Note();
  edit.SetCell(2, 1, "5");
  EXPECT_NE(edit.Note().find("C has no initial abundance: change its row here, or give it in the Populations dialog."),
            std::string::npos)
      << edit.Note();
}

TEST_F(InitialAbundanceEditTest, OkRefusesARowBeyondTheLargestInitialAbundance) {
  TInitialAbundancesEdit edit(model);
  edit.SetCell(1, 1, "2147479999");
  edit.SetCell(1, 2, "2147479999");
  bool changed = false;
  EXPECT_EQ(edit.Ok(changed).rfind("The stage abundances of A sum to ", 0), 0u);
  EXPECT_DOUBLE_EQ(model.StInit(1, 1), 40.0) << "nothing written";
  EXPECT_EQ(model.PopList.Items(1).InitAbund, "100");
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
