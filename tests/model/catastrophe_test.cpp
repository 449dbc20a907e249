// Catastrophe settings: probability and multiplier texts, file data through the model's
// caches, use, density-dependence conflicts, editability and the spread codes.

#include "model/catastrophe.h"

#include <gtest/gtest.h>

#include <utility>

#include "model/model_test_support.h"
#include "model/vostrel.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using test::MessageCaptureBoxes;
using test::SmallCapacity;

class CatastropheTest : public ::testing::Test {
 protected:
  CatastropheTest() {
    test::WriteFileBytes(dir.file("fire.pch"), "0.1\n0.2 0.5\n0.3\n");
    test::WriteFileBytes(dir.file("never.pch"), "0\n0 1\n");
    test::WriteFileBytes(dir.file("mult.mch"), "0.5 0.8\n1 0.9\n");
    model.SetFilename(dir.file("model.mp"));
    model.Pops = 2;
  }

  test::TempDir dir;
  TVostrel model{SmallCapacity()};
};

TEST_F(CatastropheTest, ProbabilityTextRules) {
  TCatastrophe& cat = model.PopList.Items(1).Cat1();
  cat.SetProbStr("0.05");
  EXPECT_TRUE(cat.ProbabilityIsStatic());
  EXPECT_FLOAT_EQ(cat.GetProbSinceLast(1), 0.05f);
  EXPECT_FLOAT_EQ(cat.GetProbSinceLast(40), 0.05f);
  for (uint32_t t : {1u, 2u, 100u}) EXPECT_EQ(cat.GetProbSinceTime0(t), 1.0f);

  cat.SetProbStr("");
  EXPECT_TRUE(cat.ProbabilityIsStatic());
  EXPECT_EQ(cat.GetProbSinceLast(1), 0.0f);
  EXPECT_TRUE(cat.ProbabilityIsZero());

  cat.SetProbStr("fire.pch");
  EXPECT_FALSE(cat.ProbabilityIsStatic());
  EXPECT_EQ(cat.ProbabilityFileNo(), 0u);  // loaded on first use
  EXPECT_FLOAT_EQ(cat.GetProbSinceLast(2), 0.2f);
  EXPECT_FLOAT_EQ(cat.GetProbSinceLast(10), 0.3f);
  EXPECT_FLOAT_EQ(cat.GetProbSinceTime0(1), 1.0f);
  EXPECT_FLOAT_EQ(cat.GetProbSinceTime0(3), 0.5f);
  EXPECT_EQ(cat.ProbabilityFileNo(), 1u);
  EXPECT_FALSE(cat.ProbabilityIsZero());

  // Ignored: no probability whatever the settings.
  cat.SetIgnore(true);
  EXPECT_EQ(cat.GetProbSinceLast(2), 0.0f);
  EXPECT_EQ(cat.GetProbSinceTime0(3), 1.0f);
  cat.SetIgnore(false);

  // Another file name gets its own entry; the old number is not used for it.
  cat.SetProbStr("never.pch");
  EXPECT_EQ(cat.GetProbSinceLast(1), 0.0f);
  EXPECT_TRUE(cat.ProbabilityIsZero());
  EXPECT_EQ(cat.ProbabilityFileNo(), 2u);

  // A second object naming a loaded file shares it.
  TCatastrophe& other = model.PopList.Items(2).Cat1();
  other.SetProbStr("fire.pch");
  other.LoadProbabilityData(model.Filename());
  EXPECT_EQ(other.ProbabilityFileNo(), 1u);
  EXPECT_EQ(model.ProbabilityData.Count(), 2u);
}

TEST_F(CatastropheTest, MultiplierFromNumberOrFile) {
  TCatastrophe& cat = model.PopList.Items(1).Cat2();
  EXPECT_EQ(cat.GetMultiplier(1, 1), 1.0f);
  EXPECT_FALSE(cat.MultiplierIsNotOne());
  cat.SetMultiplierStr("0.5");
  EXPECT_TRUE(cat.MultiplierIsNotOne());
  ArrayPtrR multipliers;
  cat.GetMultipliers(3, 2, multipliers);
  EXPECT_EQ(multipliers.size(), 2u);
  EXPECT_EQ(multipliers[2], 0.5f);

  cat.SetMultiplierStr("mult.mch");
  EXPECT_FALSE(cat.MultiplierIsStatic());
  EXPECT_EQ(cat.GetMultiplier(1, 2), 0.8f);
  EXPECT_EQ(cat.GetMultiplier(5, 1), 1.0f);
  EXPECT_FALSE(cat.MultiplierIsNotOne());  // the file holds a 1
  cat.GetMultipliers(1, 3, multipliers);
  EXPECT_EQ(multipliers[1], 0.5f);
  EXPECT_EQ(multipliers[3], 0.8f);  // the last column answers higher stages

  cat.SetMultiplierStr("absent.mch");
  EXPECT_THROW(cat.GetMultiplier(1, 1), Exception);
  EXPECT_EQ(model.MultiplierData.Count(), 1u);
}

TEST_F(CatastropheTest, InitializeKeepsTheMultiplier) {
  TCatastrophe& cat = model.PopList.Items(1).Cat1();
  cat.SetName("Fire");
  cat.SetCatType(CatKind::Whole);
  cat.SetEffect({TCatastropheEffect::Vital});
  cat.SetProbStr("0.1");
  cat.SetMultiplierStr("0.7");
  cat.SetTimeSinceLast(4);
  cat.SetIgnore(true);
  cat.Initialize();
  EXPECT_EQ(cat.Name(), "");
  EXPECT_EQ(cat.CatType(), CatKind::CatSingle);
  EXPECT_TRUE(cat.Effect().Empty());
  EXPECT_EQ(cat.ProbStr(), "");
  EXPECT_EQ(cat.GetProbSinceLast(1), 0.0f);
  EXPECT_EQ(cat.TimeSinceLast(), 0u);
  EXPECT_FALSE(cat.Ignore());
  EXPECT_EQ(cat.MultiplierStr(), "0.7");

  TCatastrophe copy(model);
  cat.SetTimeSinceLast(3);
  copy.AssignFrom(cat);
  EXPECT_EQ(copy.MultiplierStr(), "0.7");
  EXPECT_EQ(copy.TimeSinceLast(), 3u);
  EXPECT_THROW(copy.AssignFrom(copy), EAssertionFailed);
}

TEST_F(CatastropheTest, AffectsStr) {
  TCatastrophe& cat = model.Cat1();
  cat.SetEffect({TCatastropheEffect::CarCap, TCatastropheEffect::Abund});
  EXPECT_EQ(cat.AffectsStr(), "Abundances, Carrying Capacities");
}

TEST_F(CatastropheTest, IsUsed) {
  TCatastrophe& cat = model.Cat1();
  cat.SetCatType(CatKind::CatSingle);
  // Without effects a catastrophe is not used.
  model.PopList.Items(1).Cat1().SetProbStr("0.1");
  EXPECT_FALSE(cat.IsUsed(model.PopList, 1));

  cat.SetEffect({TCatastropheEffect::Abund});
  EXPECT_TRUE(cat.IsUsed(model.PopList, 1));
  EXPECT_EQ(model.CatastrophesUsed(), 1);
  EXPECT_FALSE(model.Cat2().IsUsed(model.PopList, 2));

  // A local catastrophe whose populations all give probability files counts as not used.
  model.PopList.Items(1).Cat1().SetProbStr("fire.pch");
  model.PopList.Items(2).Cat1().SetProbStr("fire.pch");
  EXPECT_FALSE(cat.IsUsed(model.PopList, 1));

  // A regional catastrophe with a probability file is used; with probability 0 it is not.
  cat.SetCatType(CatKind::Whole);
  cat.SetProbStr("fire.pch");
  EXPECT_TRUE(cat.IsUsed(model.PopList, 1));
  cat.SetProbStr("0");
  EXPECT_FALSE(cat.IsUsed(model.PopList, 1));
}

TEST_F(CatastropheTest, DensityDependenceConflictAndEditability) {
  TCatastrophe& cat = model.Cat1();
  TPopulation& pop1 = model.PopList.Items(1);
  TPopulation& pop2 = model.PopList.Items(2);
  pop2.DensDep = DDType::Bevholt;
  cat.SetEffect({TCatastropheEffect::Abund});
  EXPECT_FALSE(cat.DensityDependenceConflict(pop2));  // not on vital rates

  cat.SetEffect({TCatastropheEffect::Vital});
  EXPECT_TRUE(cat.DensityDependenceConflict(pop2));
  EXPECT_FALSE(cat.DensityDependenceConflict(pop1));
  EXPECT_TRUE(TCatastrophe::ProbabilityIsEditable(model, 1, pop1));
  EXPECT_FALSE(TCatastrophe::ProbabilityIsEditable(model, 1, pop2));

  // A regional catastrophe conflicts through any population; its probability is the model's.
  cat.SetCatType(CatKind::Whole);
  EXPECT_TRUE(cat.DensityDependenceConflict(pop1));
  EXPECT_FALSE(TCatastrophe::ProbabilityIsEditable(model, 1, pop1));
  pop2.DensDep = DDType::Ceiling;
  cat.SetProbStr("0.1");
  EXPECT_TRUE(TCatastrophe::MultiplierIsEditable(model, 1, pop1));
  cat.SetProbStr("0");
  EXPECT_FALSE(TCatastrophe::MultiplierIsEditable(model, 1, pop1));

  // Local: the population's own probability, or spread, makes the multiplier editable.
  cat.SetCatType(CatKind::CatCorr);
  pop1.Cat1().SetProbStr("0");
  EXPECT_FALSE(TCatastrophe::MultiplierIsEditable(model, 1, pop1));
  cat.SetSpread(TCatSpread::CarriedByDispersers);
  EXPECT_TRUE(TCatastrophe::MultiplierIsEditable(model, 1, pop1));

  // The time since the last occurrence: local kinds everywhere, regional only for population 1.
  EXPECT_TRUE(TCatastrophe::TimeSinceLastIsEditable(model, 1, 2));
  cat.SetCatType(CatKind::Whole);
  EXPECT_TRUE(TCatastrophe::TimeSinceLastIsEditable(model, 1, 1));
  EXPECT_FALSE(TCatastrophe::TimeSinceLastIsEditable(model, 1, 2));

  // A deterministic run has no conflict and nothing to edit.
  model.MaxRep = 0;
  pop2.DensDep = DDType::Logistic;
  EXPECT_FALSE(cat.DensityDependenceConflict(pop2));
  EXPECT_FALSE(TCatastrophe::ProbabilityIsEditable(model, 1, pop1));
  EXPECT_FALSE(TCatastrophe::TimeSinceLastIsEditable(model, 1, 1));
}

TEST_F(CatastropheTest, ConstEditabilityReadsOnlyLoadedFiles) {
  model.PopList.Items(2);  // both populations exist
  TCatastrophe& cat = model.Cat1();
  cat.SetEffect({TCatastropheEffect::Abund});
  cat.SetCatType(CatKind::Whole);
  cat.SetProbStr("fire.pch");
  const TVostrel& prepared = model;
  // Not loaded yet: the const forms read a probability of 0 (and load nothing).
  EXPECT_FALSE(TCatastrophe::MultiplierIsEditable(prepared, 1, prepared.PopList.Item(1)));
  EXPECT_TRUE(std::as_const(cat).IsUsed(prepared.PopList, 1)) << "a regional probability file is in use";
  EXPECT_EQ(prepared.CatastrophesUsed(), 1);
  EXPECT_EQ(model.ProbabilityData.Count(), 0u);

  // The form for a model that may change loads the file; the const form then reads it.
  EXPECT_TRUE(TCatastrophe::MultiplierIsEditable(model, 1, model.PopList.Items(1)));
  EXPECT_EQ(model.ProbabilityData.Count(), 1u);
  EXPECT_TRUE(TCatastrophe::MultiplierIsEditable(prepared, 1, prepared.PopList.Item(1)));
}

TEST_F(CatastropheTest, ConflictUsesTheModelWideTypeWhenNotPopulationSpecific) {
  TCatastrophe& cat = model.Cat2();
  cat.SetEffect({TCatastropheEffect::Vital});
  TPopulation& pop = model.PopList.Items(1);
  model.SetPopSpecificDD(false);
  model.SetDDforAllPop(DDType::LogAllee);
  EXPECT_TRUE(cat.DensityDependenceConflict(pop));
  model.SetDDforAllPop(DDType::CeAllee);
  EXPECT_FALSE(cat.DensityDependenceConflict(pop));
}

TEST(CatastropheSpread, Codes) {
  MessageCaptureBoxes messages;
  struct Case {
    const char* text;
    TCatSpread expected;
  };
  for (const Case& c : {Case{"CARRIED BY DISPERSERS", TCatSpread::CarriedByDispersers},
                        Case{"  spread by vector ", TCatSpread::SpreadByVector}, Case{"", TCatSpread::NotSpread},
                        Case{"not spread", TCatSpread::NotSpread}}) {
    EXPECT_EQ(StrToTCatSpread(c.text), c.expected) << c.text;
    EXPECT_EQ(DecodeTCatSpread(c.text), c.expected) << c.text;
  }
  EXPECT_TRUE(messages.texts.empty());

  EXPECT_EQ(DecodeTCatSpread("by wind"), TCatSpread::NotSpread);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(StrToTCatSpread("by wind"), TCatSpread::NotSpread);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.kinds[0], MessageKind::Warning);
  EXPECT_EQ(messages.texts[0], "Unknown catastrophe spread type \"by wind\".\r\n\r\nDefaulting to \"not spread\".");
}

}  // namespace
}  // namespace vostrel
