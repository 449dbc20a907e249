// The population management dialog's logic: list operations, quantities and ranges.

#include "editing/management_edit.h"

#include <gtest/gtest.h>

#include "editing/editing_test_support.h"

namespace vostrel {
namespace {

class ManagementEditTest : public ::testing::Test {
 protected:
  ManagementEditTest() { test::MakeThreePopulations(model); }
  TVostrel model{test::EditingCapacity()};
};

TEST_F(ManagementEditTest, SelectionAndQuantityRefusals) {
  TManagementEdit edit(model);
  EXPECT_EQ(edit.Delete(0), "Please select a management action first");
  EXPECT_EQ(edit.SetProportion(1, "0.5"), "No manager selected");
  ASSERT_EQ(edit.Add(), 1);
  const char* proportion = "The proportion must be a number between 0 and 1, inclusive.";
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {{"0", ""}, {"1", ""}, {"1.01", proportion}, {"-0.01", proportion}, {"half", proportion}};
  for (const auto& c : cases) EXPECT_EQ(edit.SetProportion(1, c.typed), c.message) << c.typed;
  EXPECT_FLOAT_EQ(edit.Item(1).Prop, 1.0f);
  EXPECT_EQ(edit.SetNumber(1, "25"), "");
  EXPECT_EQ(edit.SetNumber(1, "2.5"), "This value must be between 0 and 2147483647, inclusive.");
  EXPECT_EQ(edit.Item(1).Number, 25);
}

TEST_F(ManagementEditTest, ReversedRangesAreRefusedExceptATranslocationsPopulations) {
  const char* reversed = "\"to\" value cannot be less than \"from\" value";
  TManagementEdit edit(model);
  edit.Add();
  EXPECT_EQ(edit.Item(1).EndPop, 3);
  EXPECT_EQ(edit.Item(1).EndStage, 2);
  EXPECT_EQ(edit.Item(1).EndTime, 10);
  edit.Item(1).BegStage = 2;
  EXPECT_EQ(edit.CheckRange(1, TManagementRange::Stages), "");
  edit.Item(1).BegStage = 3;
  EXPECT_EQ(edit.CheckRange(1, TManagementRange::Stages), reversed);
  edit.Item(1).BegStage = 1;
  edit.Item(1).BegTime = 11;
  EXPECT_EQ(edit.CheckRange(1, TManagementRange::TimeSteps), reversed);
  edit.Item(1).BegTime = 1;
  edit.Duplicate(1);
  edit.Item(2).BegPop = 3;
  edit.Item(2).EndPop = 1;
  EXPECT_EQ(edit.CheckRange(2, TManagementRange::Populations), reversed);
  bool changed = false;
  int failed = 0;
  EXPECT_EQ(edit.Ok(changed, failed), reversed);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(model.NPopManage(), 0) << "nothing written";
  edit.Item(2).Manage = PopManageKind::Transl;
  EXPECT_EQ(edit.Ok(changed, failed), "");
  EXPECT_TRUE(changed);
  EXPECT_EQ(model.NPopManage(), 2);
  EXPECT_EQ(model.PopManList.Item(2).Manage, PopManageKind::Transl);
  EXPECT_TRUE(model.InputChanged);
}

TEST_F(ManagementEditTest, MovingAndDeletingWriteTheListInItsNewOrder) {
  for (int a = 1; a <= 3; ++a) model.PopManList.Items(a).Number = 10 * a;
  model.InputChanged = false;
  bool changed = true;
  int failed = 0;
  ASSERT_EQ(TManagementEdit(model).Ok(changed, failed), "");
  EXPECT_FALSE(changed);
  EXPECT_FALSE(model.InputChanged);

  TManagementEdit edit(model);
  EXPECT_TRUE(edit.MoveUp(3));
  EXPECT_FALSE(edit.MoveDown(3));
  EXPECT_EQ(edit.Delete(1), "");
  ASSERT_EQ(edit.Ok(changed, failed), "");
  ASSERT_EQ(model.NPopManage(), 2);
  EXPECT_EQ(model.PopManList.Item(1).Number, 30);
  EXPECT_EQ(model.PopManList.Item(2).Number, 20);
}

}  // namespace
}  // namespace vostrel
