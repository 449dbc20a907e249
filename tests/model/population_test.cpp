// Populations and the population list.

#include "model/population.h"

#include <gtest/gtest.h>

#include "model/model_test_support.h"
#include "model/vostrel.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using test::SmallCapacity;

class PopulationTest : public ::testing::Test {
 protected:
  TVostrel model{SmallCapacity()};
};

TEST_F(PopulationTest, ListGrowsOnReadAndNamesNewPopulations) {
  // Reading item 3 of an empty list creates items 1 to 3, named "Pop i", and returns a reference
  // that later reads give back unchanged.
  TPopulation& third = model.PopList.Items(3);
  EXPECT_EQ(model.PopList.Count(), 3);
  EXPECT_EQ(&third, &model.PopList.Items(3));
  EXPECT_EQ(model.PopList.Items(1).Name.str(), "Pop 1");
  EXPECT_EQ(model.PopList.Items(2).Name.str(), "Pop 2");
  EXPECT_EQ(third.Name.str(), "Pop 3");
  try {
    model.PopList.Items(0);
    FAIL();
  } catch (const ERangeError& e) {
    // The message names the method and the offending index.
    EXPECT_STREQ(e.what(), "TPopList.GetItems: Index (0) < 1");
  }
  // Item, unlike Items, does not grow the list, so 4 past the count of 3 throws.
  EXPECT_THROW(model.PopList.Item(4), ERangeError);
}

TEST_F(PopulationTest, SizeDeleteAndAdd) {
  model.PopList.Items(2).Name = "B";
  // Populations created by SetSize are unnamed and have RelFecStr "1".
  model.PopList.SetSize(4);
  EXPECT_EQ(model.PopList.Count(), 4);
  EXPECT_EQ(model.PopList.Items(4).Name.str(), "");  // default populations are unnamed
  EXPECT_EQ(model.PopList.Items(4).RelFecStr, "1");
  model.PopList.Delete(1);
  EXPECT_EQ(model.PopList.Items(1).Name.str(), "B");
  // After the delete the count is 3, so index 4 throws.
  EXPECT_THROW(model.PopList.Delete(4), ERangeError);
  model.PopList.SetSize(1);
  EXPECT_EQ(model.PopList.Count(), 1);
  // Add returns the new 1-based index: 2 after shrinking to one population.
  EXPECT_EQ(model.PopList.Add(std::make_unique<TPopulation>(model)), 2);
}

TEST_F(PopulationTest, NameKeepsSixteenCharacters) {
  TPopulation& pop = model.PopList.Items(1);
  // Only the first 16 characters are kept, including the trailing space.
  pop.Name = "Northern valley wetland";
  EXPECT_EQ(pop.Name.str(), "Northern valley ");
}

TEST_F(PopulationTest, InitAbundValueRoundsHalvesToEven) {
  TPopulation& pop = model.PopList.Items(1);
  struct Case {
    const char* text;
    int32_t value;
  };
  // Halves round to even (12.5 gives 12, 13.5 gives 14, -2.5 gives -2), and unreadable or empty
  // text gives 0.
  for (const Case& c : {Case{"12.5", 12}, Case{"13.5", 14}, Case{"abc", 0}, Case{"", 0}, Case{"100", 100},
                        Case{"1e20", 2147479999}, Case{"-2.5", -2}}) {
    pop.InitAbund = c.text;
    EXPECT_EQ(pop.InitAbundValue(), c.value) << c.text;
  }
}

TEST_F(PopulationTest, ClearAndInitialize) {
  TPopulation& pop = model.PopList.Items(1);
  pop.K = "100";
  pop.Cat1().SetProbStr("0.1");
  // Clear empties every text field, including defaults such as RelFecStr, and leaves relative
  // dispersal static at 0; Initialize then restores the defaults checked below.
  pop.Clear();
  EXPECT_EQ(pop.K, "");
  EXPECT_EQ(pop.RelFecStr, "");
  EXPECT_EQ(pop.Matrix, 0);
  EXPECT_FALSE(pop.Sum);
  EXPECT_EQ(pop.Cat1().ProbStr(), "");
  EXPECT_TRUE(pop.RelDispIsStatic());
  EXPECT_EQ(pop.RelDispValue(), 0.0);
  pop.Initialize();
  EXPECT_EQ(pop.RelSurStr, "1");
  EXPECT_EQ(pop.RelVarFecStr, "1");
  EXPECT_EQ(pop.RelDispStr(), "1.0");
  EXPECT_EQ(pop.RelDispValue(), 1.0);
  EXPECT_EQ(pop.Cat2().MultiplierStr(), "1");
  EXPECT_EQ(pop.SDMatrix, 1);
  EXPECT_EQ(pop.DensityDependenceTypeStr(), "Exponential");
  pop.DensDep = DDType::BHAllee;
  EXPECT_EQ(pop.DensityDependenceTypeStr(), "Contest-Allee");
}

TEST_F(PopulationTest, CopiesAreIndependent) {
  TPopulation& pop = model.PopList.Items(1);
  pop.Name = "A";
  pop.SetUserDefined(1, 3.0);
  pop.Cat2().SetProbStr("0.2");
  // The clone's name and catastrophe can change without touching the original.
  auto copy = pop.CloneSelf();
  copy->Name = "B";
  copy->Cat2().SetProbStr("0.3");
  EXPECT_EQ(pop.Name.str(), "A");
  EXPECT_EQ(pop.Cat2().ProbStr(), "0.2");
  // Setting index 1 grew the values to two, with index 0 padded with 0.0.
  EXPECT_EQ(copy->UserDefinedValues(), (std::vector<double>{0.0, 3.0}));
  pop.AssignFrom(*copy);
  EXPECT_EQ(pop.Cat2().ProbStr(), "0.3");
  // AssignFrom copies the catastrophe text, and the catastrophe stays tied to the same model.
  EXPECT_EQ(&pop.Cat2().Model(), &model);
}

TEST_F(PopulationTest, RelativeDispersalText) {
  test::TempDir dir;
  // The dispersal file, read relative to the folder of the model's file, holds 0.5 and 0.25 on its
  // first line and 0.75 on its second.
  test::WriteFileBytes(dir.file("disp.dch"), "0.5 0.25\n0.75\n");
  model.SetFilename(dir.file("frog.mp"));
  TPopulation& pop = model.PopList.Items(1);

  pop.SetRelDispStr("0.25");
  EXPECT_TRUE(pop.RelDispIsStatic());
  EXPECT_EQ(pop.RelDispValue(), 0.25);
  // A static value is returned whatever arguments RelDisp gets.
  EXPECT_EQ(pop.RelDisp(7, 2), 0.25f);

  // Blank text reads as a static 0.
  pop.SetRelDispStr("  ");
  EXPECT_TRUE(pop.RelDispIsStatic());
  EXPECT_EQ(pop.RelDispValue(), 0.0);

  // A file name makes dispersal non-static; RelDispValue then gives -1 and the file is loaded into
  // the model's cache.
  pop.SetRelDispStr("disp.dch");
  EXPECT_FALSE(pop.RelDispIsStatic());
  EXPECT_EQ(pop.RelDispValue(), -1.0);
  EXPECT_EQ(pop.DispersalFileNo(), 1u);
  // RelDisp(1,2) gives 0.25 from the first line; RelDisp(2,2) and RelDisp(9,1) both give 0.75, the
  // second line's value.
  EXPECT_EQ(pop.RelDisp(1, 2), 0.25f);
  EXPECT_EQ(pop.RelDisp(2, 2), 0.75f);
  EXPECT_EQ(pop.RelDisp(9, 1), 0.75f);

  // A second population naming the same file shares the cache entry.
  TPopulation& other = model.PopList.Items(2);
  other.SetRelDispStr("disp.dch");
  EXPECT_EQ(other.DispersalFileNo(), 1u);
  // One cache entry, shared by both populations.
  EXPECT_EQ(model.DispersalData.Count(), 1u);

  // A missing file raises the file error and leaves no cache entry behind.
  EXPECT_THROW(other.SetRelDispStr("missing.dch"), Exception);
  EXPECT_EQ(model.DispersalData.Count(), 1u);
}

TEST_F(PopulationTest, UserDefinedValues) {
  TPopulation& pop = model.PopList.Items(1);
  EXPECT_EQ(pop.UserDefinedHigh(), -1);
  // With no parameters described, index 0 is out of range; SetUserDefined(2) grows the values to
  // three, padding with 0.
  EXPECT_THROW(pop.UserDefined(0), ERangeError);  // the model describes no parameters
  pop.SetUserDefined(2, 7.5);
  EXPECT_EQ(pop.UserDefinedHigh(), 2);
  EXPECT_EQ(pop.UserDefined(0), 0.0);
  EXPECT_EQ(pop.UserDefined(2), 7.5);
  EXPECT_THROW(pop.UserDefined(3), ERangeError);
  // Resetting the user-defined parameters leaves no values.
  pop.InitializeUserDefinedParameters();
  EXPECT_TRUE(pop.UserDefinedValues().empty());
}

TEST_F(PopulationTest, CatastropheIndex) {
  TPopulation& pop = model.PopList.Items(1);
  // Indices 1 and 2 give the two catastrophes; 0 and 3 throw.
  EXPECT_EQ(&pop.Catastrophe(1), &pop.Cat1());
  EXPECT_EQ(&pop.Catastrophe(2), &pop.Cat2());
  EXPECT_THROW(pop.Catastrophe(3), ERangeError);
  EXPECT_THROW(pop.Catastrophe(0), ERangeError);
}

}  // namespace
}  // namespace vostrel
