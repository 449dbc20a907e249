// The eigen report: the text form line by line for the 2 x 2 example, the warnings about
// ignored model features, the comma-separated form, residence "infinity" and the short
// number form.

#include "engine/analysis/eigen_report.h"

#include <gtest/gtest.h>

#include "engine/preparation/preparation.h"
#include "engine/analysis/stage_analysis.h"
#include "engine_prep/prep_test_support.h"
#include "util/strutil.h"

namespace vostrel {
namespace {

class EigenReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = test::MakeModel(2, 1);
    TVostrel& m = *model;
    m.PopList.Items(1).Name = "North";
    m.PopList.Items(1).InitAbund = "1000";
    m.Demog_Stoch = false;
    Analyse();
  }
  void Analyse() {
    TVostrel& m = *model;
    m.SetAllVitalChange(true);
    m.SetAllMatrixChanged(true);
    Convert(m, m.Filename());
    ASSERT_EQ(m.State, StateType::InputD);
    ASSERT_TRUE(AnalyseStages(m, TStageAnalysisSource::PopulationMatrix, 1, analysis));
  }
  std::vector<std::string> Text() {
    std::vector<std::string> lines;
    EigenHeader(*model, analysis, lines);
    PrintEigen(*model, analysis, lines);
    return lines;
  }

  std::unique_ptr<TVostrel> model;
  TStageAnalysis analysis;
  test::Messages messages;
};

TEST_F(EigenReportTest, TextReportOfTheTwoStageExample) {
  const std::vector<std::string> expected = {
      "Eigenanalysis for population 1 ('North')",
      "",
      "",
      "Stage matrix (default):",
      "          1        2",
      " 1:    0.0000   1.2000 ",
      " 2:    0.5000   0.7000 ",
      "",
      "Growth rate (lambda)= 1.2000  (approximate)",
      "",
      "Stage    Init. distr.   Stable distr.   Reprod. Value   Avg. residence",
      " 1           0.500           0.500           1.000               1.00",
      " 2           0.500           0.500           2.400               3.33",
      "",
      "Elasticities:  (approximate)",
      "          1        2",
      " 1:    0.0000   0.2941 ",
      " 2:    0.2941   0.4118 ",
      "Sensitivities:  (approximate)",
      "          1        2",
      " 1:    0.2941   0.2941 ",
      " 2:    0.7059   0.7059 ",
  };
  EXPECT_EQ(Text(), expected);
}

TEST_F(EigenReportTest, WarningsNameTheIgnoredFeatures) {
  TVostrel& m = *model;
  TPopulation& p = m.PopList.Items(1);
  p.DensDep = DDType::Ceiling;
  p.InitAbund = "100";  // 50 per stage
  m.SDevMat[1](2, 1) = 0.1;
  m.Demog_Stoch = true;
  m.SexStructure = SexStructureType::TwoSexes;
  m.StInit(1, 1) = 90.0, m.StInit(1, 2) = 10.0;
  m.PopManList.Add();
  m.PopManList.Items(1).Active = false;  // an inactive action is no feature
  Analyse();
  const std::vector<std::string> lines = Text();
  const std::vector<std::string> header(lines.begin(), lines.begin() + 9);
  const std::vector<std::string> expected = {
      "Eigenanalysis for population 1 ('North')",
      "",
      "WARNING: This analysis ignores the following feature(s) of this model, and",
      "         therefore may be misleading or irrelevant. Interpret with caution!",
      " * Density dependence",
      " * Environmental stochasticity",
      " * Demographic stochasticity",
      " * Initial distribution to Stages (different from stable distribution)",
      " * Small number of individuals (sampling variation)",
  };
  EXPECT_EQ(header, expected);
  EXPECT_EQ(lines[9], " * Sex structure and the mating system");
  EXPECT_EQ(lines[10], "");
}

TEST_F(EigenReportTest, ModifiedMatrixAndInfiniteResidence) {
  TVostrel& m = *model;
  test::SetMatrix(m.StMat[1], {{0.0, 1.2}, {0.5, 1.0}});
  m.PopList.Items(1).RelFecStr = "0.5";
  Analyse();
  const std::vector<std::string> lines = Text();
  std::size_t title = 0;
  while (title < lines.size() && lines[title].rfind("Stage matrix (", 0) != 0) ++title;
  ASSERT_LT(title + 9, lines.size());
  EXPECT_EQ(lines[title], "Stage matrix (default): (modified)");
  EXPECT_EQ(lines[title + 9], " 2      " + ShortEigenStr(analysis.InitialDistribution[2]) + "      " +
                           ShortEigenStr(analysis.StableDistribution[2]) + "      " +
                           ShortEigenStr(analysis.ReproductiveValue[2]) + "          infinity");
}

TEST_F(EigenReportTest, CommaSeparatedReport) {
  std::vector<std::string> lines;
  EigenCSVReport(*model, analysis, lines);
  const std::vector<std::string> expected = {
      "\"Eigenanalysis for population 1 ('North')\"",
      "",
      "",
      "Stage matrix (default):",
      ",1,2",
      "1,  0.0000,  1.2000",
      "2,  0.5000,  0.7000",
      "",
      "Growth rate (lambda)=,1.2000,(approximate)",
      "",
      "Stage,Init. distr.,Stable distr.,Reprod. Value,Avg. residence",
      " 1,     0.500,     0.500,     1.000,         1.00",
      " 2,     0.500,     0.500,     2.400,         3.33",
      "",
      "Elasticities:  (approximate)",
      ",1,2",
      "1,  0.0000,  0.2941",
      "2,  0.2941,  0.4118",
      "Sensitivities:  (approximate)",
      ",1,2",
      "1,  0.2941,  0.2941",
      "2,  0.7059,  0.7059",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(EigenReportTest, RegionalDecimalComma) {
  const RegionalFormat saved = Regional();
  Regional().DecimalSeparator = ',';
  Regional().ListSeparator = ';';
  std::vector<std::string> text = Text(), csv;
  EigenCSVReport(*model, analysis, csv);
  Regional() = saved;
  EXPECT_EQ(text[8], "Growth rate (lambda)= 1,2000  (approximate)");
  EXPECT_EQ(csv[8], "Growth rate (lambda)=,1.2000,(approximate)");
}

TEST(ShortEigenStrTest, FixedOrExponentForm) {
  EXPECT_EQ(ShortEigenStr(0.5), "     0.500");
  EXPECT_EQ(ShortEigenStr(0.0), "     0.000");
  EXPECT_EQ(ShortEigenStr(0.0000001), "     0.000");
  EXPECT_EQ(ShortEigenStr(0.0005), "5.000E-004");
  EXPECT_EQ(ShortEigenStr(12346.0), "1.235E+004");
  EXPECT_EQ(ShortEigenStr(-2.0), "-2.000E+00");  // cut to 10 characters
}

}  // namespace
}  // namespace vostrel
