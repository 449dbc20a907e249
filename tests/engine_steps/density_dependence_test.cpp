// Density dependence of the stage matrix (every type, the acting rates, the basis abundance,
// the time index of the relative rates) and the ceiling on abundances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/run/sim_worker.h"
#include "engine_steps/worker_fixture.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

class DensityDependenceTest : public WorkerFixture {
 protected:
  // Fecundity 1.2 in row 1 (constraints 0), survivals 0.3 and 0.4 in row 2 (constraints 1).
  void BuildTwoStages() { Build(1, {{0.0, 1.2}, {0.3, 0.4}}, {{0.0, 0.0}, {1.0, 1.0}}); }

  void SetDensityDependence(DDType type, float R, double m1, float K, float alleeParameter = 10.0f) {
    setup.PopDDType[1] = type;
    Pop(1).R = R;
    Pop(1).Multiplier1 = m1;
    Pop(1).R_Allee = alleeParameter;
    W().KcapT[1] = K;
  }
};

TEST_F(DensityDependenceTest, EveryTypeScalesTheMatrixByItsMultiplier) {
  const double BH200 = 2.0 * 100 / (200.0 * 2 - 200 + 100);  // 0.667
  const struct {
    DDType type;
    float R;
    int32_t N;
    float K;
    double lMult;
  } cases[] = {
      {DDType::Logistic, 2, 0, 100, 2.0},
      {DDType::Logistic, 2, 100, 100, 1.0},
      {DDType::Logistic, 2, 200, 100, 0.5},
      {DDType::Logistic, 2, 50, 0, 0.0},  // no capacity: no growth
      {DDType::Logistic, 2, 1000000, 100, 2 * 3.846153846153846e-31},  // exponent below -60
      {DDType::Logistic, 0.5f, 1000000, 100, 0.5 * 2.6e30},             // exponent above 60
      {DDType::Bevholt, 2, 0, 100, 2.0},
      {DDType::Bevholt, 2, 100, 100, 1.0},
      {DDType::Bevholt, 2, 200, 100, BH200},
      {DDType::Bevholt, 2, 50, -5, 0.0},
      {DDType::Exponential, 2, 500, 100, 1.0},
      {DDType::Ceiling, 2, 500, 100, 1.0},
      {DDType::ExAllee, 2, 10, 100, 0.5},  // Allee parameter 10
      {DDType::ExAllee, 2, 0, 100, 0.0},
      {DDType::CeAllee, 2, 30, 100, 30.0 / 40},
      {DDType::LogAllee, 2, 100, 100, 1.0 * 100 / 110},
      {DDType::BHAllee, 2, 200, 100, BH200 * 200 / 210},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(NameDDType[c.type]) + " N=" + std::to_string(c.N) + " K=" + std::to_string(c.K));
    BuildTwoStages();
    SetDensityDependence(c.type, c.R, 1.0, c.K);
    SetAbundances(1, {c.N, 0});
    W().DensityDependence(1);

    // Relative tolerances, so that the tiny multiplier beyond -60 is checked too.
    EXPECT_NEAR(W().TMatr[1][2], c.lMult * 1.2, 1e-12 * c.lMult * 1.2);  // a fecundity is never cut
    // Survivals above 1 are cut to 1 and counted as truncations by density dependence.
    int cut = 0;
    for (const auto& [j, base] : {std::pair{1, 0.3}, std::pair{2, 0.4}}) {
      const double expected = std::min(c.lMult * base, 1.0);
      cut += c.lMult * base > 1.0;
      EXPECT_NEAR(W().TMatr[2][j], expected, 1e-12 * expected);
    }
    EXPECT_EQ(W().Diag.TruncCountDD.Count, cut);
    EXPECT_EQ(W().Diag.TruncCount1.Count + W().Diag.TruncCount.Count + W().Diag.TruncCount0.Count, 0);
  }
}

TEST_F(DensityDependenceTest, DDactingChoosesTheScaledShareOfEveryElement) {
  // Element 0.8 with a survival share of 0.25, logistic multiplier 0.5 (R 2, m1 1, N = 2 K).
  const struct {
    DDactionType acting;
    double expected;
  } cases[] = {
      {DDactionType::Both, 0.4},
      {DDactionType::Fec, 0.75 * 0.5 * 0.8 + 0.25 * 0.8},  // 0.5
      {DDactionType::Surv, 0.25 * 0.5 * 0.8 + 0.75 * 0.8},  // 0.7
      {DDactionType::NullAct, 0.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.acting));
    model.DDacting = c.acting;
    Build(1, {{0.8}}, {{0.25}});
    SetDensityDependence(DDType::Logistic, 2, 1.0, 100);
    SetAbundances(1, {200});
    W().DensityDependence(1);
    EXPECT_NEAR(W().TMatr[1][1], c.expected, 1e-12);
  }
}

TEST_F(DensityDependenceTest, BasisAbundanceFollowsDDBasis) {
  BuildTwoStages();
  SetAbundances(1, {30, 70});
  setup.StageBasisForDD[2] = 0;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) W().TMatr[i][j] = model.StMat[1][i][j];

  model.DDBasis = DDBasisType::AllStages;
  EXPECT_EQ(W().DDBasisAbundance(1), 100.0);
  model.DDBasis = DDBasisType::SelectedStages;
  EXPECT_EQ(W().DDBasisAbundance(1), 30.0);
  model.DDBasis = DDBasisType::FecWeighted;  // stage 1 has no fecundity, stage 2 has 1.2
  EXPECT_NEAR(W().DDBasisAbundance(1), 70 * 1.2, 1e-12);

  // The logistic multiplier is taken at the basis abundance: 30 selected individuals.
  model.DDBasis = DDBasisType::SelectedStages;
  SetDensityDependence(DDType::Logistic, 2, 1.0, 100);
  W().DensityDependence(1);
  EXPECT_NEAR(W().TMatr[1][2], 1.2 * 2 * std::exp(std::log(0.5) * 0.3), 1e-12);
}

TEST_F(DensityDependenceTest, RelativeRatesRestartAfterAVitalRateCatastropheWhenAsked) {
  // Relative fecundity 1, 0.5, 0.25 in time steps 1, 2, 3; a vital-rate catastrophe struck one
  // step ago.
  TempDir dir;
  WriteFileBytes(dir.file("fec.dat"), "1.0\n0.5\n0.25\n");
  bool kfs = false;
  ASSERT_TRUE(model.RelFecData.Items(1).LoadFromFile(dir.file("fec.dat"), kfs));
  model.Cat1().SetEffect({TCatastropheEffect::Vital});
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    model.ResetVRateTrendAfterCat = reset;
    BuildTwoStages();
    Pop(1).RelFFileNo = 1;
    W().TimeStep = 3;
    W().TimeSCat1[1] = 1;
    W().DensityDependence(1);
    EXPECT_NEAR(W().TMatr[1][2], 1.2 * (reset ? 1.0 : 0.25), 1e-7);
    EXPECT_NEAR(W().TMatr[2][1], 0.3, 1e-12);  // relative survival 1
  }
}

TEST_F(DensityDependenceTest, UserDefinedTypeNeedsALoadedLibrary) {
  BuildTwoStages();
  SetDensityDependence(DDType::UserDefined, 2, 1.0, 100);
  try {
    W().DensityDependence(1);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "User-defined density dependence: the user library is not loaded");
  }
}

TEST_F(DensityDependenceTest, CeilingScalesAbundancesDownToTheCapacity) {
  const struct {
    DDBasisType basis;
    std::vector<int32_t> N;
    float K;
    std::vector<int32_t> expected;
    int32_t total;
  } cases[] = {
      {DDBasisType::AllStages, {30, 50}, 50, {19, 31}, 50},         // factor 0.625
      {DDBasisType::AllStages, {20, 30}, 50, {20, 30}, 50},         // at the capacity: unchanged
      {DDBasisType::AllStages, {10, 20}, 50, {10, 20}, 30},
      {DDBasisType::AllStages, {1, 79}, 40, {0, 40}, 40},           // 0.5 and 39.5 round to even
      {DDBasisType::SelectedStages, {60, 40}, 50, {50, 40}, 90},    // only stage 1 counts and shrinks
      {DDBasisType::SelectedStages, {50, 400}, 50, {50, 400}, 450},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.N[0] + c.N[1]);
    model.DDBasis = c.basis;
    BuildTwoStages();
    setup.StageBasisForDD[2] = 0;
    SetAbundances(1, c.N);
    W().KcapT[1] = c.K;
    W().Ceiling(1);
    EXPECT_EQ(W().Nst[1][1], c.expected[0]);
    EXPECT_EQ(W().Nst[1][2], c.expected[1]);
    EXPECT_EQ(W().Nwhat[1], c.total);
  }
}

}  // namespace
}  // namespace vostrel::test
