// Applying an edited population list, and the deletion of a population by number.

#include "model/population_list_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/model_test_support.h"
#include "model/vostrel.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using test::MessageCaptureBoxes;
using test::SmallCapacity;

// Six populations whose values name them: rate (i, j) is 10 i + j, correlation (i, j) with
// i >= j is 100 + 10 i + j, initial abundance of stage 2 is i.
class PopulationListTest : public ::testing::Test {
 protected:
  PopulationListTest() {
    model.Pops = 6;
    model.SetStages(2);
    for (int i = 1; i <= 6; ++i) {
      model.PopList.Items(i).Name = "P" + std::to_string(i);
      model.StInit(i, 2) = i;
      // Rates are filled for every pair, but correlations only for j <= i, the lower triangle that
      // Corr stores.
      for (int j = 1; j <= 6; ++j) model.RMig.Set(i, j, float(10 * i + j));
      for (int j = 1; j <= i; ++j) model.Corr.Set(i, j, float(100 + 10 * i + j));
    }
    // Both flags start true, so a test can see whether an edit clears them.
    model.Map_Migr = model.Mig_Filled = true;
    // VitalChange is cleared so a test can see which entries an edit sets.
    model.VitalChange.fill(false);
  }

  // Returns the 1-based index of the new action in the model's list.
  int AddAction(PopManageKind kind, int beg, int end) {
    int a = model.PopManList.Add();
    model.PopManList.Items(a).Manage = kind;
    model.PopManList.Items(a).BegPop = beg;
    model.PopManList.Items(a).EndPop = end;
    return a;
  }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 1; i <= model.Pops; ++i) names.push_back(model.PopList.Items(i).Name);
    return names;
  }

  TVostrel model{SmallCapacity()};
};

TEST_F(PopulationListTest, DeletingPopulationMovesItsSuccessorsData) {
  // Deleting population 2 moves populations 3 to 6 down one place in names, rates, correlations
  // and initial abundances. For example, RMig(2,1) is the old (3,1), 31.
  ASSERT_TRUE(DeletePopulation(model, 2));
  EXPECT_EQ(model.Pops, 5);
  EXPECT_EQ(model.PopList.Count(), 5);
  EXPECT_THAT(Names(), ::testing::ElementsAre("P1", "P3", "P4", "P5", "P6"));
  EXPECT_EQ(model.RMig(1, 1), 11.0f);  // population 1 is unchanged
  EXPECT_EQ(model.RMig(1, 2), 13.0f);
  EXPECT_EQ(model.RMig(2, 1), 31.0f);
  EXPECT_EQ(model.RMig(2, 2), 33.0f);
  EXPECT_EQ(model.RMig(5, 5), 66.0f);
  // The old last row and column are cleared to 0.
  EXPECT_EQ(model.RMig(6, 6), 0.0f);  // outside the populations
  EXPECT_EQ(model.RMig(1, 6), 0.0f);
  // Corr(2,1) is the old (3,1), 131, and Corr(5,2) is the old (6,3), 100 + 60 + 3 = 163.
  EXPECT_EQ(model.Corr(2, 1), 131.0f);
  EXPECT_EQ(model.Corr(5, 2), 163.0f);
  EXPECT_EQ(model.Corr(6, 6), 0.0f);
  EXPECT_EQ(model.StInit(2, 2), 3.0);
  EXPECT_EQ(model.StInit(6, 2), 0.0);
  EXPECT_TRUE(model.VitalChange[1]);
  EXPECT_TRUE(model.InputChanged);
  EXPECT_TRUE(model.Map_Migr);  // nothing added: the distance function still gives the rates
  // The moved population's Index is updated to its new position.
  EXPECT_EQ(model.PopList.Items(2).Index(), 2u);
}

TEST_F(PopulationListTest, IndexBeyondTheCountIsRefused) {
  MessageCaptureBoxes messages;
  // 7 is past the count of 6, and 0 and -1 are below 1. Each refusal shows a box and leaves the
  // populations, rates and InputChanged untouched.
  for (int index : {7, 0, -1}) EXPECT_FALSE(DeletePopulation(model, index)) << index;
  ASSERT_EQ(messages.texts.size(), 3u);
  EXPECT_EQ(messages.texts[0], "Index of population to delete is greater than population count");
  EXPECT_EQ(model.Pops, 6);
  EXPECT_EQ(model.RMig(6, 6), 66.0f);
  EXPECT_FALSE(model.InputChanged);

  // A one-population model cannot lose population 2.
  TVostrel single{SmallCapacity()};
  // A fresh model has one population, so index 2 is past the count.
  EXPECT_FALSE(DeletePopulation(single, 2));
  EXPECT_EQ(single.Pops, 1);
}

TEST_F(PopulationListTest, ManagementActionsFollowOrGo) {
  struct Case {
    PopManageKind kind;
    int beg, end;
    bool kept;
    int newBeg, newEnd;
  };
  // Population 5 of 6 is deleted.
  const Case cases[] = {
      {PopManageKind::Harvest, 5, 6, false, 0, 0},  // first and last are now both 5
      {PopManageKind::Harvest, 2, 6, true, 2, 5},
      {PopManageKind::Introd, 1, 5, true, 1, 4},    // removed last one: one smaller
      {PopManageKind::Harvest, 5, 5, false, 0, 0},
      {PopManageKind::Transl, 5, 1, false, 0, 0},   // a translocation needs both populations
      {PopManageKind::Transl, 6, 1, true, 5, 1},
      {PopManageKind::Harvest, 6, 6, true, 5, 5},
      {PopManageKind::Introd, 3, 4, true, 3, 4},
  };
  for (const Case& c : cases) AddAction(c.kind, c.beg, c.end);
  ASSERT_TRUE(DeletePopulation(model, 5));
  // Kept actions keep their order, so a counts through the kept cases to find each one's new
  // index.
  int a = 0;
  for (const Case& c : cases) {
    if (!c.kept) continue;
    ++a;
    ASSERT_LE(a, model.NPopManage());
    const TPopMan& action = model.PopManList.Items(a);
    EXPECT_EQ(action.Manage, c.kind) << "action " << a;
    EXPECT_EQ(action.BegPop, c.newBeg) << "action " << a;
    EXPECT_EQ(action.EndPop, c.newEnd) << "action " << a;
  }
  // Exactly the kept actions remain; all the others are removed.
  EXPECT_EQ(model.NPopManage(), a);
}

TEST_F(PopulationListTest, RemovedFirstPopulationBeyondTheListAndSwappedEnds) {
  model.Pops = 3;
  model.PopList.SetSize(3);
  AddAction(PopManageKind::Harvest, 3, 1);  // reversed range whose first population goes
  // The reversed range 3..1 comes back as the ascending range 1..2.
  ASSERT_TRUE(DeletePopulation(model, 3));
  ASSERT_EQ(model.NPopManage(), 1);
  EXPECT_EQ(model.PopManList.Items(1).BegPop, 1);
  EXPECT_EQ(model.PopManList.Items(1).EndPop, 2);
}

TEST_F(PopulationListTest, MoveAndDeleteInOneApply) {
  // Copies of the populations in model order, edited as a plain vector and applied in one step.
  std::vector<TPopulation> list = LoadPopulationCopies(model);
  // Population 3 to the top, then population 2 removed: 3, 1, 4, 5, 6.
  std::rotate(list.begin(), list.begin() + 2, list.begin() + 3);
  list.erase(list.begin() + 2);
  ASSERT_EQ(list[0].Name.str(), "P3");
  ApplyPopulationList(model, list);
  EXPECT_THAT(Names(), ::testing::ElementsAre("P3", "P1", "P4", "P5", "P6"));
  // New position 1 is the old 3 and new position 2 is the old 1, so (1,1) is the old (3,3) = 33,
  // (1,2) is the old (3,1) = 31 and (2,1) is the old (1,3) = 13.
  EXPECT_EQ(model.RMig(1, 1), 33.0f);
  EXPECT_EQ(model.RMig(1, 2), 31.0f);
  EXPECT_EQ(model.RMig(2, 1), 13.0f);
  EXPECT_EQ(model.Corr(2, 1), 131.0f);  // the pair (3, 1) stored at (max, min)
  // Corr(1,1) is the old (3,3), 133.
  EXPECT_EQ(model.Corr(1, 1), 133.0f);
  EXPECT_EQ(model.StInit(1, 2), 3.0);
  EXPECT_EQ(model.StInit(2, 2), 1.0);
  // Every remaining rate is 10 i + j; no tens or units digit of 2 means no row or column of P2
  // survives.
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      float v = model.RMig(i, j);
      EXPECT_NE(int(v) / 10, 2) << i << "," << j;  // nothing of population 2 remains
      EXPECT_NE(int(v) % 10, 2) << i << "," << j;
    }
}

TEST_F(PopulationListTest, ApplyTwiceRearrangesOnce) {
  std::vector<TPopulation> list = LoadPopulationCopies(model);
  // The swap puts P2 first, so RMig(1,2) becomes the old (2,1), 21.
  std::swap(list[0], list[1]);  // move population 2 up
  ApplyPopulationList(model, list);
  EXPECT_EQ(model.RMig(1, 2), 21.0f);
  // Apply resets the copy's Index to its new position 1, so a second Apply with the same list
  // finds nothing moved.
  EXPECT_EQ(list[0].Index(), 1u);
  model.InputChanged = false;
  ApplyPopulationList(model, list);  // OK after Apply
  EXPECT_EQ(model.RMig(1, 2), 21.0f);
  EXPECT_EQ(model.RMig(2, 1), 12.0f);
  // The second Apply leaves the rates as they are and does not set InputChanged.
  EXPECT_FALSE(model.InputChanged);
}

TEST_F(PopulationListTest, AddedPopulationHasNoRatesAndEndsDistanceFunctionRates) {
  std::vector<TPopulation> list = LoadPopulationCopies(model);
  TPopulation added(model);
  added.Name = "Pop 7";
  list.push_back(added);
  ApplyPopulationList(model, list);
  // The new population gets a zero row and column, existing rates are kept, and both migration
  // flags are cleared.
  EXPECT_EQ(model.Pops, 7);
  EXPECT_EQ(model.PopList.Items(7).Name.str(), "Pop 7");
  EXPECT_EQ(model.RMig(7, 1), 0.0f);
  EXPECT_EQ(model.RMig(1, 7), 0.0f);
  EXPECT_EQ(model.RMig(6, 6), 66.0f);
  EXPECT_EQ(model.Corr(7, 3), 0.0f);
  EXPECT_FALSE(model.Map_Migr);
  EXPECT_FALSE(model.Mig_Filled);
}

// A duplicate names the position of its source: it takes that population's initial stage
// abundances (and no rates), also when the source itself moves or goes in the same apply.
TEST_F(PopulationListTest, ADuplicateTakesItsSourcesStageAbundances) {
  std::vector<TPopulation> list = LoadPopulationCopies(model);
  TPopulation copy = list[2];  // of P3
  // Index 0 marks the copy as new, not as a move of P3.
  copy.SetIndex(0);
  list.insert(list.begin(), copy);
  list.erase(list.begin() + 3);  // P3 itself
  // sources runs parallel to the list: 0 means no source, and any other value is the 1-based
  // position of the source in the model before the apply. The resulting order is copy, P1, P2, P4,
  // P5, P6, added.
  std::vector<uint32_t> sources(list.size(), 0);
  sources[0] = 3;
  TPopulation added(model);
  list.push_back(added);  // beyond `sources`: no source
  ApplyPopulationList(model, list, sources);
  ASSERT_EQ(model.Pops, 7);
  // The copy takes P3's initial abundance, 3, although P3 itself was erased; position 2 holds P1
  // (1) and position 4 holds P4 (4).
  EXPECT_EQ(model.StInit(1, 2), 3.0);
  EXPECT_EQ(model.StInit(2, 2), 1.0);
  EXPECT_EQ(model.StInit(4, 2), 4.0);
  EXPECT_EQ(model.StInit(7, 2), 0.0);
  // The copy takes no rates, so its row is 0.
  EXPECT_EQ(model.RMig(1, 2), 0.0f);
}

TEST_F(PopulationListTest, ChangedFieldsSetTheirFlags) {
  std::vector<TPopulation> list = LoadPopulationCopies(model);
  list[1].Name = "renamed";
  // A rename alone sets neither InputChanged nor any VitalChange entry.
  ApplyPopulationList(model, list);
  EXPECT_EQ(model.PopList.Items(2).Name.str(), "renamed");
  EXPECT_FALSE(model.InputChanged);
  EXPECT_FALSE(model.VitalChange[2]);

  list[1].RelFecStr = "0.5";
  ApplyPopulationList(model, list);
  // The entry set is the 1-based position of the edited population (list[1] is population 2).
  EXPECT_TRUE(model.VitalChange[2]);
  EXPECT_FALSE(model.VitalChange[1]);
  EXPECT_TRUE(model.InputChanged);

  for (void (*edit)(TPopulation&) : {+[](TPopulation& p) { p.K = "500"; },
                                     +[](TPopulation& p) { p.Cat2().SetMultiplierStr("0.3"); },
                                     +[](TPopulation& p) { p.RelVarSurStr = "2"; },
                                     +[](TPopulation& p) { p.SetUserDefined(0, 1.0); }}) {
    // Cleared before each edit, so each edit must set InputChanged on its own.
    model.InputChanged = false;
    edit(list[3]);
    ApplyPopulationList(model, list);
    EXPECT_TRUE(model.InputChanged);
  }
  EXPECT_EQ(model.PopList.Items(4).K, "500");
}

TEST_F(PopulationListTest, ListBeyondCapacityIsRefused) {
  // Eleven populations are more than SmallCapacity allows, so the whole apply is refused.
  std::vector<TPopulation> list(11, TPopulation(model));
  EXPECT_THROW(ApplyPopulationList(model, list), ERangeError);
  // The refusal leaves the model with its six populations.
  EXPECT_EQ(model.Pops, 6);
}

}  // namespace
}  // namespace vostrel
