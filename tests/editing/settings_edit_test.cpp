// The dialogs that edit model-wide settings: general information, density dependence, sex
// structure and stochasticity: the fields and change flags an edit sets, and the refusal of
// each number at and just beyond its limits.
#include <gtest/gtest.h>

#include "editing/general_information_edit.h"
#include "editing/model_settings_edit.h"
#include "model/model_test_support.h"
#include "model/vostrel.h"
#include "modelfile/document.h"

namespace vostrel::test {
namespace {

class SettingsEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    model.Pops = 2;
    model.MatrixChanged.fill(false);
    model.VitalChange.fill(false);
    model.InputChanged = false;
  }
  TVostrel model{SmallCapacity()};
  TDocument document{model};
};

TEST_F(SettingsEdit, GeneralInformation) {
  TGeneralInformationEdit e = TGeneralInformationEdit::Load(document);
  EXPECT_FALSE(e.Apply(document));
  EXPECT_FALSE(model.InputChanged);
  e.Title = "Island";
  e.Comment = "one\ntwo\n\nfour";
  e.Override = !model.Override;
  e.MapFile = "island.map";
  document.SetMapScale(2.5f);
  EXPECT_TRUE(e.Apply(document));
  EXPECT_EQ(model.Title, "Island");
  EXPECT_EQ(model.Comment1, "one");
  EXPECT_EQ(model.Comment3, "");
  EXPECT_EQ(model.Comment4, "four");
  EXPECT_TRUE(model.InputChanged);
  EXPECT_TRUE(model.MatrixChanged[1] && model.MatrixChanged[MaxStMat]);
  EXPECT_EQ(document.MapScale(), 1.0f);
  EXPECT_EQ(TGeneralInformationEdit::Load(document).Comment, "one\ntwo\n\nfour");

  EXPECT_TRUE(CommentFits("1\n2\n3\n4"));
  EXPECT_FALSE(CommentFits("1\n2\n3\n4\n"));  // the fifth line's break
  EXPECT_FALSE(CommentFits("1\r\n2\r\n3\r\n4\r\n5"));
}

TEST_F(SettingsEdit, DensityDependenceTypeMarksVitalRates) {
  TDensityDependenceEdit e = TDensityDependenceEdit::Load(model);
  EXPECT_FALSE(e.Apply(model));
  e.DDacting = DDactionType::Fec;
  EXPECT_TRUE(e.Apply(model));
  EXPECT_EQ(model.DDacting, DDactionType::Fec);
  EXPECT_FALSE(model.VitalChange[1]);
  e.PopSpecificDD = false;
  e.DDforAllPop = DDType::Ceiling;
  EXPECT_TRUE(e.Apply(model));
  EXPECT_FALSE(model.PopSpecificDD());
  EXPECT_EQ(model.DDforAllPop(), DDType::Ceiling);
  EXPECT_TRUE(model.VitalChange[1] && model.VitalChange[2]);
  EXPECT_TRUE(model.InputChanged);
}

TEST_F(SettingsEdit, SexStructureMarksEveryMatrix) {
  TSexStructureEdit e = TSexStructureEdit::Load(model);
  EXPECT_FALSE(e.Apply(model));
  e.SexStructure = SexStructureType::TwoSexes;
  e.MatingSystem = MatingSystemType::Polygynous;
  e.FemalesPerMale = MatesValue("unlimited");
  EXPECT_TRUE(e.Apply(model));
  EXPECT_LT(model.FemalesPerMale, 0.0f);
  EXPECT_TRUE(model.MatrixChanged[2]);
  EXPECT_EQ(MatesText(-1), "unlimited");
  EXPECT_EQ(CheckMates("unlimited"), "");
  EXPECT_EQ(CheckMates("100000"), "This value must be between 0 and 99999, or unlimited");
  EXPECT_EQ(CheckFemaleStages(3.0, 4), "");
  EXPECT_EQ(CheckFemaleStages(4.0, 4), "The number of female stages must be between 1 and 3");
  EXPECT_EQ(CheckFemaleStages(0.0, 4), "The number of female stages must be between 1 and 3");
}

TEST_F(SettingsEdit, StochasticityAndAdvancedSettings) {
  TStochasticityEdit e = TStochasticityEdit::Load(model);
  EXPECT_FALSE(e.Apply(model));
  e.Distrib = DistType::Normal;
  e.CatastropheCorrelation = TCatastropheCorrelation::ccMaxNegative;
  e.PoolVar = true;
  e.NegSurvCorr = true;  // the two are one choice: pooled variance wins
  e.FirstTforRisk = 5;
  EXPECT_TRUE(e.Apply(model));
  EXPECT_EQ(model.Distrib, DistType::Normal);
  EXPECT_EQ(model.CatastropheCorrelation(), TCatastropheCorrelation::ccMaxNegative);
  EXPECT_TRUE(model.PoolVar);
  EXPECT_FALSE(model.NegSurvCorr);
  EXPECT_EQ(model.FirstTforRisk, 5);
  EXPECT_TRUE(model.InputChanged);
}

TEST(SettingsChecks, NumbersAtAndBeyondTheirLimits) {
  using N = TStochasticityNumber;
  struct Case {
    N which;
    double limit, beyond;
    const char* message;
  };
  const Case cases[] = {
      {N::DispCV, 10, 10.001, "This value must be between 0 and 10"},
      {N::CVerror, 10, 11, "This value must be between 0 and 10"},
      {N::ExtinctThr, 99999999, 100000000, "This value must be between 0 and 99999999"},
      {N::ExplodeThr, 99999999, 100000000, "This value must be between 0 and 99999999"},
      {N::FirstTforRisk, 9999, 10000, "This value must be between 0 and 9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(CheckStochasticityNumber(c.which, 0.0), "");
    EXPECT_EQ(CheckStochasticityNumber(c.which, c.limit), "");
    EXPECT_EQ(CheckStochasticityNumber(c.which, c.beyond), c.message);
    EXPECT_EQ(CheckStochasticityNumber(c.which, -1.0), c.message);
  }
  EXPECT_EQ(CheckStochasticityNumber(N::FirstTforRisk, 2.5), "This value must be between 0 and 9999");

  EXPECT_EQ(CheckReplications(0.0, 10000), "");
  EXPECT_EQ(CheckReplications(10001.0, 10000), "This value must be between 0 and 10000");
  EXPECT_EQ(CheckDuration(0.0, 1001), "This value must be between 1 and 1001");
  EXPECT_EQ(CheckDuration(1001.0, 1001), "");
  EXPECT_EQ(CheckTimeStepSize(""), "");
  EXPECT_EQ(CheckTimeStepSize("-1"), "This value must be between 0 and 99999");
}

}  // namespace
}  // namespace vostrel::test
