// The stages dialog's logic: adding below a row renumbers all stage-indexed data, a stage a
// management action refers to cannot be deleted, and the checks of the typed properties.
#include <gtest/gtest.h>

#include "editing/stages_edit.h"
#include "model/model_test_support.h"
#include "model/vostrel.h"
#include "util/strutil.h"

namespace vostrel::test {
namespace {

TEST(StagesEdit, AddingBelowTheFirstStageMovesTheSecondToThird) {
  TVostrel model{SmallCapacity()};
  model.SetStages(2);
  model.StMat[1](2, 2) = 0.5;
  model.SDevMat[1](2, 1) = 0.1;
  model.CatEffNst[1][2] = 0.3;
  model.StInit[1][2] = 40;
  model.MatrixChanged.fill(false);
  TStagesEdit edit(model);
  ASSERT_TRUE(edit.CanAdd());
  EXPECT_EQ(edit.Add(1), 2);
  EXPECT_EQ(edit.Stage(2).OldIndex(), 0u);
  EXPECT_EQ(model.StMat[1](2, 2), 0.5);  // nothing written before OK
  EXPECT_TRUE(edit.Apply(model));
  EXPECT_EQ(model.Stages(), 3);
  EXPECT_EQ(model.StMat[1](3, 3), 0.5);
  EXPECT_EQ(model.StMat[1](2, 2), 0.0);
  EXPECT_EQ(model.SDevMat[1](3, 1), 0.1);
  EXPECT_FLOAT_EQ(model.CatEffNst[1][3], 0.3f);
  EXPECT_EQ(model.CatEffNst[1][2], 1.0f);
  EXPECT_EQ(model.StInit[1][3], 40);
  EXPECT_EQ(model.StProp[2].StName.str(), "Stage 3");
  EXPECT_TRUE(model.MatrixChanged[1]);
}

// Deleting a stage moves the stage below into its row with that stage's own constraints: the
// question says so when they differ (the first row's fecundities would be read as survivals).
TEST(StagesEdit, DeleteQuestionSaysHowTheConstraintsChange) {
  TVostrel model{SmallCapacity()};
  model.SetStages(3);
  for (uint32_t i = 1; i <= 3; ++i)
    for (uint32_t j = 1; j <= 3; ++j) model.ConstraintsMatrix.SetRCCells(i, j, i == 1 ? 0.0 : 1.0);
  model.StProp[2].StName = "Juvenile";
  TStagesEdit edit(model);
  const std::string first = edit.DeleteQuestion(1);
  EXPECT_NE(first.find("row 1 of the stage matrices will be stage \"Juvenile\"'s, whose constraints are 1, 1 (now 0, 0;"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("a fecundity there is taken as a survival"), std::string::npos) << first;
  EXPECT_TRUE(first.ends_with("Delete it?")) << first;
  EXPECT_EQ(edit.DeleteQuestion(2), "") << "stage 3 moves up with the same constraints, and nothing holds values";
  EXPECT_EQ(edit.DeleteQuestion(3), "") << "no stage moves up";
  model.Override = true;  // constraints ignored
  EXPECT_EQ(TStagesEdit(model).DeleteQuestion(1), "");
  model.Override = false;
  model.StMat[1](1, 2) = 0.7;
  const std::string withValues = TStagesEdit(model).DeleteQuestion(1);
  EXPECT_NE(withValues.find("has values in:"), std::string::npos) << withValues;
  EXPECT_NE(withValues.find("whose constraints are 1, 1"), std::string::npos) << withValues;
}

TEST(StagesEdit, ReferencedStageCannotBeDeleted) {
  TVostrel model{SmallCapacity()};
  model.SetStages(3);
  model.PopManList.Items(3).BegStage = 1;
  model.PopManList.Items(3).EndStage = 2;
  TStagesEdit edit(model);
  EXPECT_EQ(edit.DeleteRefusal(2),
            "Cannot delete this stage because population management action #3 refers to it.  Please change the "
            "referring population management action before deleting.");
  EXPECT_EQ(edit.DeleteRefusal(3), "");
  EXPECT_TRUE(edit.MoveDown(2));
  EXPECT_FALSE(edit.MoveDown(3));
  EXPECT_EQ(edit.DeleteRefusal(2), "");  // old stage 3 now stands second
  edit.Delete(2);
  edit.Delete(2);
  EXPECT_FALSE(edit.CanDelete());
}

TEST(StagesEdit, PropertyChecks) {
  struct Case {
    std::string (*check)(const std::string&);
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {CheckStageDispersal, "1", ""},
      {CheckStageDispersal, "0", ""},
      {CheckStageDispersal, "1.01", "Relative dispersal must be between 0 and 1, inclusive."},
      {CheckStageBreeding, "-0.01", "Breeding must be between 0 and 1, inclusive."},
      {CheckStageBreeding, "half", "\"half\" is not a valid number."},
      {CheckStageWeight, "250", ""},
      {CheckStageWeight, "", "\"\" is not a valid number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.check(c.text), c.message);
  }
}

}  // namespace
}  // namespace vostrel::test
