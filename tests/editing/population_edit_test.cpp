// The populations dialog's logic: typed fields and their refusals, the list operations and
// applying the list (with Apply pressed more than once in one showing).

#include "editing/population_edit.h"

#include <gtest/gtest.h>

#include "editing/editing_test_support.h"
#include "util/strutil.h"

namespace vostrel {
namespace {

using F = TPopulationField;

class PopulationEditTest : public ::testing::Test {
 protected:
  PopulationEditTest() { test::MakeThreePopulations(model); }
  test::BoxCapture boxes;
  TVostrel model{test::EditingCapacity()};
};

struct FieldCase {
  F field;
  const char* typed;
  const char* message;  // empty: accepted
};

TEST_F(PopulationEditTest, FieldsAcceptTheirLimitsAndRefuseJustBeyond) {
  const FieldCase cases[] = {
      {F::Cat1Prob, "1", ""},
      {F::Cat1Prob, "1.001", "The catastrophe probability must be between 0 and 1, inclusive."},
      {F::Cat2Prob, "-0.001", "The catastrophe probability must be between 0 and 1, inclusive."},
      {F::Cat2Prob, "DROUGHT.PCH", ""},
      {F::Cat1Mult, "999999", ""},
      {F::Cat1Mult, "1000000", "The multiplier must be a number between 0 and 999999, inclusive."},
      {F::InitAbund, "0", ""},
      {F::InitAbund, "-1", "This value must be between 0 and 2147479999, inclusive."},
      // The rule of the studies and scripts: individuals are counted whole.
      {F::InitAbund, "10.5", "This value must be between 0 and 2147479999, inclusive."},
      {F::InitAbund, "many", "\"many\" is not a valid number."},
      {F::RelFec, "-0.5", "This value must be between 0 and 99999, inclusive."},
      {F::RelFec, "ISLAND.FCH", ""},
      {F::XCoord, "-1000000000", ""},
      {F::XCoord, "north", "\"north\" is not a valid number."},
      {F::KChange, "-3", ""},
      {F::K, "2147483648", "This value must be between 0 and 2147483647, inclusive."},
      {F::Cat1TimeSinceLast, "2.5", "This value must be between 0 and 2147483647, inclusive."},
      {F::LocalThr, "", ""},
  };
  for (const FieldCase& c : cases) {
    TPopulationsEdit edit(model);
    const std::string before = edit.FieldText(1, c.field);
    EXPECT_EQ(edit.SetField(1, c.field, c.typed), c.message) << c.typed;
    // A refused text leaves the field as it was; a number is shown in the display form.
    const std::string shown = edit.FieldText(1, c.field), expected = *c.message ? before : std::string(c.typed);
    if (IsRegionalNumber(expected)) {
      EXPECT_DOUBLE_EQ(StrToFloatDef(shown, -1), StrToFloatDef(expected, -2)) << c.typed;
    } else {
      EXPECT_EQ(shown, expected) << c.typed;
    }
  }
}

TEST_F(PopulationEditTest, NumbersAreTypedRegionallyAndStoredInTheInternalFormat) {
  const char decimal = Regional().DecimalSeparator;
  Regional().DecimalSeparator = ',';
  TPopulationsEdit edit(model);
  EXPECT_EQ(edit.SetField(2, F::Cat1Prob, "0,25"), "");
  EXPECT_EQ(edit.SetField(2, F::K, "1500"), "");
  EXPECT_EQ(edit.Item(2).Cat1().ProbStr(), "0.25");
  EXPECT_EQ(edit.FieldText(2, F::Cat1Prob), "0,25");
  Regional().DecimalSeparator = decimal;
  EXPECT_EQ(edit.Item(2).K, "1500");
}

TEST_F(PopulationEditTest, ListOperationsNameAndRefuseAsTheDialogDoes) {
  model.PopList.Items(2).Name = "Northern wetland";
  model.PopManList.Add();
  const int action = model.PopManList.Add();
  model.PopManList.Items(action).BegPop = 2;
  model.PopManList.Items(action).EndPop = 3;
  TPopulationsEdit edit(model);
  EXPECT_EQ(edit.Add(), 4);
  EXPECT_EQ(edit.Item(4).Name.str(), "Pop 4");
  EXPECT_EQ(edit.Item(4).RelFecStr, "1");
  EXPECT_EQ(edit.Duplicate(2), 3);
  EXPECT_EQ(edit.Item(3).Name.str(), "Copy of Northern");
  EXPECT_EQ(edit.Delete(2),
            "Cannot delete this population because population management action #2 refers to it.  Please change the "
            "referring population management action before deleting.");
  EXPECT_EQ(edit.Delete(3), "");  // the copy is no population of the model yet
  EXPECT_EQ(edit.Count(), 4);
  EXPECT_FALSE(edit.MoveUp(1));
  EXPECT_FALSE(edit.MoveDown(4));
  EXPECT_TRUE(edit.MoveDown(1));
  EXPECT_EQ(edit.Item(2).Name.str(), "A");
}

TEST_F(PopulationEditTest, UniqueNamesStayWithin16CharactersAndNumberAClash) {
  model.PopList.Items(1).Name = "Copy of Northern";
  model.PopList.Items(3).Name = "Pop 4";
  TPopulationsEdit edit(model);
  const struct {
    const char* wanted;
    const char* unique;
  } cases[] = {
      {"Fresh", "Fresh"},
      {"Copy of Northern wetland", "Copy of North #2"},  // the cut name clashes
      {"Pop 4", "Pop 4 #2"},
      {"Copy of Pop 4", "Copy of Pop 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(edit.UniqueName(c.wanted), c.unique) << c.wanted;
  EXPECT_EQ(edit.Add(), 4);
  EXPECT_EQ(edit.Item(4).Name.str(), "Pop 4 #2") << "Add names uniquely too";
  edit.Duplicate(1);
  edit.Duplicate(1);
  EXPECT_EQ(edit.Item(2).Name.str(), "Copy of Copy of~");  // the cut name is taken
  EXPECT_EQ(edit.Item(3).Name.str(), "Copy of Copy of");
}

// A copy's name is "Copy of" and the source's name, cut to 16 characters; a cut name that is
// taken, or would read as the copy of another population, ends in "~" instead (and a number when
// that is taken too). No two populations share a name.
TEST_F(PopulationEditTest, DuplicateNamesACopyWhoseNameIsCutUniquely) {
  model.PopList.Items(1).Name = "Patch 2000";
  model.PopList.Items(2).Name = "Patch 20";
  model.PopList.Items(3).Name = "Copy of Northern";
  TPopulationsEdit edit(model);
  ASSERT_EQ(edit.Duplicate(1), 2);
  EXPECT_EQ(edit.Item(2).Name.str(), "Copy of Patch 2~") << "not \"Copy of Patch 20\"";
  ASSERT_EQ(edit.Duplicate(3), 4);
  EXPECT_EQ(edit.Item(4).Name.str(), "Copy of Patch 20");
  ASSERT_EQ(edit.Duplicate(1), 2);
  EXPECT_EQ(edit.Item(2).Name.str(), "Copy of Patch~2");
  const int last = edit.Count();
  ASSERT_EQ(edit.Item(last).Name.str(), "Copy of Northern");
  ASSERT_EQ(edit.Duplicate(last), last + 1);
  EXPECT_EQ(edit.Item(last + 1).Name.str(), "Copy of Copy of") << "no population is named \"Copy of\"";
  ASSERT_EQ(edit.Duplicate(last), last + 1);
  EXPECT_EQ(edit.Item(last + 1).Name.str(), "Copy of Copy of~");
  for (int a = 1; a <= edit.Count(); ++a) {
    EXPECT_LE(edit.Item(a).Name.str().size(), 16u);
    for (int b = a + 1; b <= edit.Count(); ++b) EXPECT_NE(edit.Item(a).Name, edit.Item(b).Name) << a << " " << b;
  }
}

// A copy has its source's initial stage abundances, also a copy of a copy, and a copy of a
// population that moved or was deleted in the same showing.
TEST_F(PopulationEditTest, DuplicateCopiesTheStageAbundances) {
  TPopulationsEdit edit(model);
  ASSERT_EQ(edit.Duplicate(2), 3);  // A B B' C
  ASSERT_EQ(edit.Duplicate(3), 4);  // A B B' B'' C
  ASSERT_EQ(edit.Duplicate(5), 6);  // A B B' B'' C C'
  ASSERT_TRUE(edit.MoveUp(5));      // A B B' C B'' C'
  ASSERT_EQ(edit.Delete(4), "");    // A B B' B'' C'
  EXPECT_TRUE(edit.Apply());
  ASSERT_EQ(model.Pops, 5);
  const double rows[5][2] = {{40, 60}, {80, 120}, {80, 120}, {80, 120}, {120, 180}};
  for (int p = 1; p <= 5; ++p)
    for (int s = 1; s <= 2; ++s) EXPECT_DOUBLE_EQ(model.StInit(p, s), rows[p - 1][s - 1]) << p << "," << s;
  EXPECT_FALSE(boxes.Has("Equal distribution")) << boxes.All();
  EXPECT_FALSE(edit.Apply()) << "a second Apply copies nothing again";
  EXPECT_DOUBLE_EQ(model.StInit(3, 1), 80.0);
}

TEST_F(PopulationEditTest, AtTheCapacityAddAndDuplicateSayWhy) {
  TPopulationsEdit edit(model);
  EXPECT_EQ(edit.CapacityNote(), "");
  while (edit.CanAdd()) edit.Add();
  ASSERT_EQ(edit.Count(), 8);
  EXPECT_EQ(edit.Duplicate(1), 0);
  EXPECT_EQ(edit.CapacityNote(),
            "The model holds 8 populations, the most this program allows. To allow more, raise \"Population "
            "capacity\" in View > Options and start the program again, or start it with the option -POP=n (at most "
            "8004).");
}

TEST_F(PopulationEditTest, DroppingTheEditLeavesTheModelAsItWas) {
  {
    TPopulationsEdit edit(model);
    edit.SetField(1, F::InitAbund, "7");
    edit.Delete(3);
    edit.Add();
    edit.MoveUp(2);
  }
  EXPECT_EQ(model.Pops, 3);
  EXPECT_EQ(model.PopList.Items(1).InitAbund, "100");
  EXPECT_EQ(model.PopList.Items(2).Name.str(), "B");
  EXPECT_FLOAT_EQ(model.RMig(3, 2), 0.32f);
  EXPECT_FALSE(model.InputChanged);
}

TEST_F(PopulationEditTest, ApplyTwiceInOneShowingMovesTheMatricesOnce) {
  TPopulationsEdit edit(model);
  ASSERT_TRUE(edit.MoveUp(3));  // A C B
  EXPECT_TRUE(edit.Apply());
  EXPECT_TRUE(model.InputChanged);
  EXPECT_FALSE(edit.Apply());
  EXPECT_EQ(model.PopList.Items(2).Name.str(), "C");
  EXPECT_FLOAT_EQ(model.RMig(2, 3), 0.32f);  // C receives from B as before
  EXPECT_FLOAT_EQ(model.RMig(3, 2), 0.23f);
  EXPECT_FLOAT_EQ(model.Corr(3, 2), 0.5f);
  EXPECT_DOUBLE_EQ(model.StInit(2, 2), 180.0);
}

TEST_F(PopulationEditTest, StoringUntouchedFieldsKeepsValuesShownShorterThanTheyAre) {
  model.PopList.Items(2).X_coord = 1.0f / 3.0f;
  TPopulationsEdit edit(model);
  for (F field : {F::XCoord, F::YCoord, F::InitAbund, F::Cat1Prob})
    EXPECT_EQ(edit.SetField(2, field, edit.FieldText(2, field)), "");
  EXPECT_FALSE(edit.Apply());
  EXPECT_EQ(model.PopList.Items(2).X_coord, 1.0f / 3.0f);
  EXPECT_FALSE(model.InputChanged);
}

TEST_F(PopulationEditTest, DataFilesThatCannotBeReadAreReportedNeverThrown) {
  TPopulationsEdit edit(model);
  const std::string refusal = edit.SetField(1, F::RelDisp, "nowhere.dch");
  EXPECT_NE(refusal.find("Cannot find file"), std::string::npos) << refusal;
  EXPECT_EQ(edit.FieldText(1, F::RelDisp), "1.0") << "the field keeps its value";
  ASSERT_EQ(edit.SetField(1, F::RelFec, "nowhere.fch"), "") << "other files are read by preparation";
  EXPECT_NO_THROW(edit.Apply());
  EXPECT_TRUE(boxes.Has("Cannot find file")) << boxes.All();
  EXPECT_EQ(model.State, StateType::NoData);
  EXPECT_EQ(model.PopList.Items(1).RelFecStr, "nowhere.fch");
}

TEST_F(PopulationEditTest, RenamingChangesTheDocumentButNotTheInput) {
  TPopulationsEdit edit(model);
  edit.SetField(1, F::Name, "  Valley  ");
  EXPECT_TRUE(edit.Apply());
  EXPECT_EQ(model.PopList.Items(1).Name.str(), "Valley");
  EXPECT_FALSE(model.InputChanged);
}

}  // namespace
}  // namespace vostrel
