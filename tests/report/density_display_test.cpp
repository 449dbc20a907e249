// The density-dependence displays: the curves of every type against the simulation's own
// density dependence at the same abundances, the worked cases (exponential, ceiling,
// scramble with a changing capacity), the reference point, the status text, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis/eigen_matrices.h"
#include "engine/analysis/eigen_multiplier.h"
#include "engine/analysis/eigen_value.h"
#include "engine_steps/worker_fixture.h"
#include "report/chart/display_series.h"
#include "results/plot_series.h"
#include "results/scale_info.h"
#include "support/message_capture.h"
#include "util/status_message.h"

namespace vostrel::test {
namespace {

// One population of two stages: fecundity 1.2 (row 1, constraint 0), survivals 0.3 and 0.4
// (row 2, constraint 1); lambda 0.8325. The worker of the fixture runs the simulation's own
// density dependence on the same model.
class DensityDisplayTest : public WorkerFixture {
 protected:
  void SetUp() override {
    WorkerFixture::SetUp();
    Build(1, {{0.0, 1.2}, {0.3, 0.4}}, {{0.0, 0.0}, {1.0, 1.0}});
    model.SetFilename("/nonexistent/display.mp");
    model.MaxDur = 10;
    model.StInit[1][1] = 1500;
    model.StInit[1][2] = 1000;
    SetPopulation(DDType::Exponential, "1.5", "2500");
  }
  void SetPopulation(DDType type, const std::string& rmax, const std::string& K, const std::string& allee = "50") {
    TPopulation& p = Pop(1);
    p.DensDep = type;
    p.InitAbund = "2500";  // the capacity of the exponential types
    p.MaxR = rmax;
    p.K = K;
    p.Allee = allee;
    model.SetAllMatrixChanged(true);
    model.SetAllVitalChange(true);
  }
  bool Fill(PlotKind kind, bool warn = true) {
    si = settings[kind];
    return FillDisplaySeries(model, kind, 1, si, series, warn);
  }
  // Lambda of the simulation's density-dependent matrix at abundance N (the ceiling types cap
  // N x lambda at K, as the simulation's ceiling does after the transition).
  double SimulatedLambda(DDType type, int32_t N) {
    TPopulation& p = Pop(1);
    MatrixX matr(2, 2, 0.0);
    MakePopMatr(model, model.StMat[1], matr, 0, 0, 1, p.RelFec, p.RelSur);
    const float savedR = p.R;
    p.R = float(Multiplier(model, matr, true, 2, p.R));  // as the run does at its start
    setup.PopDDType[1] = type;
    W().KcapT[1] = p.KCap;
    SetAbundances(1, {N, 0});
    W().DensityDependence(1);
    p.R = savedR;
    double lambda = EValue(W().TMatr, 2);
    const bool ceiling = type == DDType::Ceiling || type == DDType::CeAllee;
    if (ceiling && N * lambda > p.KCap) lambda = p.KCap / double(N);
    return lambda;
  }
  TPlotSettings settings;
  TScaleInfo si;
  TPlotSeries series;
};

TEST_F(DensityDisplayTest, CurvesFollowTheSimulationsDensityDependence) {
  // K = 2500 puts the points at whole abundances: 97, 194, ... 4753.
  for (DDType type : {DDType::Exponential, DDType::Logistic, DDType::Bevholt, DDType::Ceiling, DDType::ExAllee,
                      DDType::LogAllee, DDType::BHAllee, DDType::CeAllee}) {
    SCOPED_TRACE(NameDDType[type]);
    SetPopulation(type, "1.5", "2500");
    ASSERT_TRUE(Fill(pDDR));
    ASSERT_EQ(series.Count, 50);
    EXPECT_EQ(series.X[0], 0.1);
    for (int j = 1; j < 50; ++j) {
      ASSERT_EQ(series.X[j], 97.0 * j);
      EXPECT_NEAR(series.YMid[j], SimulatedLambda(type, 97 * j), 2e-6) << "N = " << 97 * j;
    }
  }
  // The scramble curve passes lambda 1 at K and starts from Rmax.
  SetPopulation(DDType::Logistic, "1.5", "2500");
  ASSERT_TRUE(Fill(pDDR));
  EXPECT_NEAR(series.YMid[0], 1.5, 1e-3);
  EXPECT_LT(series.YMid[26], 1.0);  // N = 2522
  EXPECT_GT(series.YMid[25], 1.0);  // N = 2425
}

TEST_F(DensityDisplayTest, VitalRateCurveFollowsTheScaledElement) {
  SetPopulation(DDType::Bevholt, "1.5", "2500");
  si = settings[pDDvital];
  si.StageA = 2;  // column
  si.StageB = 1;  // row: the fecundity 1.2
  ASSERT_TRUE(FillDisplaySeries(model, pDDvital, 1, si, series, true));
  EXPECT_NEAR(series.YUpp[0], 1.2, 1e-12);  // the density-independent element
  for (int j : {1, 20, 49}) {
    SimulatedLambda(DDType::Bevholt, 97 * j);
    EXPECT_NEAR(series.YMid[j], W().TMatr[1][2], 2e-6);
  }
  // Stages beyond the model are brought into range.
  si.StageA = 7;
  ASSERT_TRUE(FillDisplaySeries(model, pDDvital, 1, si, series, true));
  EXPECT_EQ(si.StageA, 2u);
}

TEST_F(DensityDisplayTest, ExponentialIsFlatAndItsReplacementCurveStraight) {
  ASSERT_TRUE(Fill(pDDR));
  const double lambda = series.YMid[0];
  EXPECT_NEAR(lambda, 0.8325, 1e-4);
  for (int j = 0; j < 50; ++j) EXPECT_EQ(series.YMid[j], lambda);
  EXPECT_EQ(series.RefLine, 1);
  EXPECT_EQ(series.YUpp[1], 2500);  // initial abundance against ...
  EXPECT_EQ(series.YUpp[0], lambda);  // ... the density-independent rate
  ASSERT_TRUE(Fill(pReplCurv));
  EXPECT_EQ(series.X[0], 0);
  EXPECT_EQ(series.YMid[0], 0);
  for (int j = 1; j < 50; ++j) EXPECT_NEAR(series.YMid[j], lambda * series.X[j], 1e-9);
  EXPECT_EQ(series.RefLine, 2);
  EXPECT_NEAR(series.YUpp[0], lambda * 2500, 1e-9);
}

TEST_F(DensityDisplayTest, CeilingCapsAtK) {
  // A one-stage matrix of 1.2 and K = 100: 1.2 up to N = 83.3, K / N beyond.
  model.StMat[1][1][1] = 1.2;
  model.SetStages(1);
  model.StInit[1][1] = 50;
  SetPopulation(DDType::Ceiling, "1", "100");
  ASSERT_TRUE(Fill(pDDR));
  for (int j = 1; j < 50; ++j) {
    const double N = series.X[j];
    EXPECT_NEAR(series.YMid[j], N < 100 / 1.2 ? 1.2 : 100 / N, 1e-6) << N;
  }
  ASSERT_TRUE(Fill(pReplCurv));
  for (int j = 1; j < 50; ++j) {
    if (series.X[j] <= 100 / 1.2) continue;
    EXPECT_NEAR(series.YMid[j], 100, 1e-4) << series.X[j];
  }
}

TEST_F(DensityDisplayTest, ScrambleWithChangingCapacityGetsTheSecondCurve) {
  SetPopulation(DDType::Logistic, "1.5", "100");
  ASSERT_TRUE(Fill(pDDR));
  EXPECT_EQ(series.RefLine, 1);
  EXPECT_EQ(series.X[0], 0.1);
  EXPECT_NEAR(series.X[1], 3.88, 1e-12);
  EXPECT_NEAR(series.X[2], 7.76, 1e-12);
  EXPECT_NEAR(series.X[49], 190.12, 1e-9);

  model.MaxDur = 50;
  Pop(1).KChangeSt = "1";
  model.SetAllVitalChange(true);
  ASSERT_TRUE(Fill(pDDR));
  EXPECT_EQ(series.RefLine, 3);
  EXPECT_NEAR(series.X[49], 49 * 291.0 / 50, 1e-9);  // Kref = 150: the range is 291
  // The second curve crosses 1 at the end's capacity of 150.
  const int at150 = int(150 / (291.0 / 50));
  EXPECT_GT(series.YTop[at150], 1.0);
  EXPECT_LT(series.YTop[at150 + 1], 1.0);
  EXPECT_LT(series.YMid[at150], 1.0);  // the first crosses at 100
  ASSERT_TRUE(Fill(pReplCurv));
  EXPECT_EQ(series.RefLine, 4);
  EXPECT_EQ(series.YTop[0], 0);
}

TEST_F(DensityDisplayTest, ReferencePointCountsTheBasisOfDensityDependence) {
  SetPopulation(DDType::Logistic, "1.5", "2500");
  model.DDBasis = DDBasisType::SelectedStages;
  model.StProp[1].BasisForDD = false;
  ASSERT_TRUE(Fill(pDDR));
  EXPECT_EQ(series.YUpp[1], 1000);
  model.DDBasis = DDBasisType::FecWeighted;  // stage 2 weighs its fecundity 1.2
  ASSERT_TRUE(Fill(pDDR));
  EXPECT_NEAR(series.YUpp[1], 1000 * 1.2, 1e-9);
}

TEST_F(DensityDisplayTest, StatusCountsThePoints) {
  std::vector<std::string> shown;
  SetStatusListener([&] { shown.push_back(GetStatusMessage()); });
  SetPopulation(DDType::Bevholt, "1.5", "2500");
  Fill(pDDR);
  SetStatusListener({});
  ASSERT_GE(shown.size(), 51u);
  EXPECT_EQ(shown[shown.size() - 51], "Please wait");
  EXPECT_EQ(shown.back(), "Please wait" + std::string(50, '.'));
}

TEST_F(DensityDisplayTest, Refusals) {
  MessageCapture capture;
  // Density dependence acting on fecundities of a matrix without any: Rmax cannot be reached.
  model.StMat[1][1][2] = 0;
  model.DDacting = DDactionType::Fec;
  SetPopulation(DDType::Logistic, "1.5", "2500");
  EXPECT_FALSE(Fill(pDDR));
  EXPECT_TRUE(capture.Has("Stage matrix is incompatible with this density dependence.  See the user guide, page "
                          "Warnings and messages (warnings.html)."))
      << capture.All();
  EXPECT_FALSE(Fill(pDDR, false));
  EXPECT_EQ(capture.Count("incompatible"), 1);
  // No such population.
  si = settings[pDDR];
  EXPECT_FALSE(FillDisplaySeries(model, pDDR, 2, si, series, true));
  EXPECT_EQ(capture.boxes.back(), "Graph not available (error in input data)");
  EXPECT_EQ(model.Pops, 1);  // not created by asking
}

TEST_F(DensityDisplayTest, TheModelKeepsItsSelectionAndWorkingMatrix) {
  SetPopulation(DDType::Logistic, "1.5", "2500");
  model.PopIndex = 3;
  model.TMatr[1][1] = 42;
  ASSERT_TRUE(Fill(pDDR));
  EXPECT_EQ(model.PopIndex, 3);
  EXPECT_EQ(model.TMatr[1][1], 42);
  EXPECT_EQ(model.SMI, 1);  // the population's matrix, as the display leaves it
}

}  // namespace
}  // namespace vostrel::test
