// The stage-matrix analysis for display: the 2 x 2 example, sensitivities and elasticities
// against finite differences of an independently computed lambda, published results, and
// what the analysis leaves in the model.

#include "engine/analysis/stage_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/preparation/preparation.h"
#include "engine_prep/prep_test_support.h"

namespace vostrel {
namespace {

// A prepared model of one exponential population with the given stage matrix.
std::unique_ptr<TVostrel> Prepared(const std::vector<std::vector<double>>& a, const std::string& initAbund = "100") {
  const int n = int(a.size());
  auto model = test::MakeModel(n, 1);
  TVostrel& m = *model;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) m.StMat[1](std::size_t(i), std::size_t(j)) = a[std::size_t(i - 1)][std::size_t(j - 1)];
  m.PopList.Items(1).InitAbund = initAbund;
  test::Messages messages;
  Convert(m, m.Filename());
  EXPECT_EQ(m.State, StateType::InputD);
  EXPECT_TRUE(messages.all.empty()) << messages.all.front();
  return model;
}

TEST(StageAnalysisTest, TwoStageExample) {
  auto model = Prepared({{0.0, 1.2}, {0.5, 0.7}});
  TVostrel& m = *model;
  m.StInit(1, 1) = 30.0, m.StInit(1, 2) = 70.0;
  TStageAnalysis a;
  ASSERT_TRUE(AnalyseStages(m, TStageAnalysisSource::PopulationMatrix, 1, a));
  EXPECT_NEAR(a.Lambda, 1.2, 1e-6);
  EXPECT_DOUBLE_EQ(a.StableDistribution[1], 0.5);
  EXPECT_DOUBLE_EQ(a.StableDistribution[2], 0.5);
  EXPECT_NEAR(a.ReproductiveValue[2], 2.4, 1e-9);
  EXPECT_DOUBLE_EQ(a.InitialDistribution[1], 0.3);
  EXPECT_DOUBLE_EQ(a.ResidenceTime[1], 1.0);
  EXPECT_NEAR(a.ResidenceTime[2], 1.0 / 0.3, 1e-12);
  EXPECT_EQ(a.RefLine, 0);
  // v.w = 0.5 + 1.2 = 1.7; s(1, 2) = 1 x 0.5 / 1.7; e(1, 2) = s x 1.2 / 1.2.
  EXPECT_NEAR(a.Sensitivity(1, 2), 0.5 / 1.7, 1e-9);
  EXPECT_NEAR(a.Elasticity(1, 2), 0.5 / 1.7, 1e-6);
  double sum = 0.0;
  for (std::size_t i = 1; i <= 2; ++i)
    for (std::size_t j = 1; j <= 2; ++j) sum += a.Elasticity(i, j);
  EXPECT_NEAR(sum, 1.0, 1e-6);
}

// The analysis reads the model only: the eigenvectors are found in vectors of its own, not
// in the initial abundances, and the matrix analysed is not left in TMatr.
TEST(StageAnalysisTest, TheModelIsOnlyRead) {
  auto model = Prepared({{0.0, 1.2}, {0.5, 0.7}});
  TVostrel& m = *model;
  m.Pops = 2;
  TPopulation& second = m.PopList.Items(2);
  second.InitAbund = "50";
  second.RelFecStr = "0.5";
  m.SetAllVitalChange(true);
  test::Messages quiet;  // the second population's initial distribution is assumed
  Convert(m, m.Filename());
  m.StInit(1, 1) = 30.0, m.StInit(1, 2) = 70.0;
  m.StInit(2, 1) = 10.0, m.StInit(2, 2) = 40.0;
  const MatrixX stInit = m.StInit, tMatr = m.TMatr;
  TStageAnalysis a;
  ASSERT_TRUE(AnalyseStages(m, TStageAnalysisSource::PopulationMatrix, 2, a));
  EXPECT_EQ(a.Pop, 2);
  EXPECT_NEAR(a.Matrix(1, 2), 0.6, 1e-7);  // the second population's own fecundity
  EXPECT_NEAR(a.Lambda, (0.7 + std::sqrt(0.49 + 1.2)) / 2, 1e-6);
  EXPECT_DOUBLE_EQ(a.InitialDistribution[1], 0.2);
  EXPECT_TRUE(m.StInit == stInit);
  EXPECT_TRUE(m.TMatr == tMatr);
  EXPECT_EQ(m.PopList.Items(1).InitN, 100);
}

TEST(StageAnalysisTest, SensitivitiesMatchFiniteDifferences) {
  const std::vector<std::vector<double>> a = {
      {0.0, 0.8, 2.5, 4.0}, {0.4, 0.3, 0.0, 0.0}, {0.0, 0.35, 0.5, 0.0}, {0.0, 0.0, 0.3, 0.85}};
  // A large population 1 gives the stable distribution a resolution of 1e-8.
  auto model = Prepared(a, "100000000");
  TStageAnalysis r;
  ASSERT_TRUE(AnalyseStages(*model, TStageAnalysisSource::PopulationMatrix, 1, r));
  const long double lambda = test::PowerLambda(a);
  EXPECT_NEAR(r.Lambda, double(lambda), 1e-6);
  const double h = 1e-6;
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 4; ++j) {
      std::vector<std::vector<double>> up = a, down = a;
      up[i][j] += h;
      down[i][j] -= h;
      const double sensitivity = double((test::PowerLambda(up) - test::PowerLambda(down)) / (2 * h));
      const double elasticity = sensitivity * a[i][j] / double(lambda);
      EXPECT_NEAR(r.Sensitivity(i + 1, j + 1), sensitivity, 1e-5 * std::max(1.0, sensitivity)) << i + 1 << "," << j + 1;
      EXPECT_NEAR(r.Elasticity(i + 1, j + 1), elasticity, 1e-5) << i + 1 << "," << j + 1;
    }
  }
}

// Killer whale, resident females: Brault and Caswell (1993), as given in Caswell, Matrix
// Population Models, 2nd ed. (2001): lambda 1.0254 and the stable stage distribution
// 0.0370, 0.3161, 0.3229, 0.3240 (yearling, juvenile, mature, post-reproductive), compared to
// their 4 decimals. The post-reproductive stage has no reproductive value.
TEST(StageAnalysisTest, KillerWhaleAgreesWithThePublishedAnalysis) {
  auto model = Prepared({{0.0, 0.0043, 0.1132, 0.0},
                         {0.9775, 0.9111, 0.0, 0.0},
                         {0.0, 0.0736, 0.9534, 0.0},
                         {0.0, 0.0, 0.0452, 0.9804}});
  TStageAnalysis r;
  ASSERT_TRUE(AnalyseStages(*model, TStageAnalysisSource::PopulationMatrix, 1, r));
  EXPECT_NEAR(r.Lambda, 1.0254, 0.00005);
  const double published[] = {0.0370, 0.3161, 0.3229, 0.3240};
  for (std::size_t s = 1; s <= 4; ++s) EXPECT_NEAR(r.StableDistribution[s], published[s - 1], 0.00005) << s;
  EXPECT_NEAR(r.ReproductiveValue[4], 0.0, 1e-9);
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_NEAR(r.Elasticity(i, 4), 0.0, 1e-9);
}

TEST(StageAnalysisTest, SelectedMatrixIgnoresThePopulationsRates) {
  auto model = Prepared({{0.0, 1.2}, {0.5, 0.7}});
  TVostrel& m = *model;
  TPopulation& p = m.PopList.Items(1);
  p.RelFecStr = "0.5";
  m.SetAllVitalChange(true);
  Convert(m, m.Filename());
  ASSERT_EQ(p.RelFec, 0.5f);
  TStageAnalysis own, selected;
  ASSERT_TRUE(AnalyseStages(m, TStageAnalysisSource::PopulationMatrix, 1, own));
  ASSERT_TRUE(AnalyseStages(m, TStageAnalysisSource::SelectedMatrix, 1, selected));
  // l^2 - 0.7 l - 0.3 = 0 with fecundity 0.6.
  EXPECT_NEAR(own.Lambda, (0.7 + std::sqrt(0.49 + 1.2)) / 2, 1e-6);
  EXPECT_NEAR(own.Matrix(1, 2), 0.6, 1e-7);
  EXPECT_EQ(own.RefLine, 1);
  EXPECT_NEAR(selected.Lambda, 1.2, 1e-6);
  EXPECT_EQ(selected.RefLine, 0);
}

TEST(StageAnalysisTest, OneStageIsRefused) {
  auto model = test::MakeModel(1, 1);
  test::Messages messages;
  TStageAnalysis r;
  EXPECT_FALSE(AnalyseStages(*model, TStageAnalysisSource::PopulationMatrix, 1, r));
  ASSERT_EQ(messages.all.size(), 1u);
  EXPECT_EQ(messages.all[0], "Not a structured model.");
  EXPECT_EQ(messages.kinds[0], MessageKind::Information);
}

}  // namespace
}  // namespace vostrel
