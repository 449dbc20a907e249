// Risk measures and probability curves on hand-made per-replication values and histograms.

#include <gtest/gtest.h>

#include "results/risk_curves.h"
#include "results/risk_measures.h"
#include "results/scale_info.h"
#include "results_test_support.h"

namespace vostrel::test {
namespace {

// Four sorted values are used. Position p * (n - 1) is interpolated: 0.95 gives 2.85, so the
// result is 3 + 0.85 * (10 - 3). A p outside 0..1 or a count of 0 gives -1. ksD95 gives 0 below 4
// replications.
TEST(RiskMeasures, QuantileAndConfidenceHalfWidth) {
  ArrayPtrR sorted(4);
  SetValues(sorted, {1, 2, 3, 10});
  EXPECT_DOUBLE_EQ(Quantile(sorted, 4, 0), 1);
  EXPECT_DOUBLE_EQ(Quantile(sorted, 4, 1), 10);
  EXPECT_DOUBLE_EQ(Quantile(sorted, 4, 0.5), 2.5);
  EXPECT_DOUBLE_EQ(Quantile(sorted, 4, 0.95), 3 + 7 * 0.85);
  EXPECT_DOUBLE_EQ(Quantile(sorted, 4, -0.1), -1);
  EXPECT_DOUBLE_EQ(Quantile(sorted, 4, 1.1), -1);
  EXPECT_DOUBLE_EQ(Quantile(sorted, 0, 0.5), -1);
  EXPECT_DOUBLE_EQ(ksD95(4), 0.381);
  EXPECT_DOUBLE_EQ(ksD95(20), 0.190);
  EXPECT_NEAR(ksD95(100), 0.0886, 1e-12);
  EXPECT_DOUBLE_EQ(ksD95(3), 0);
}

struct Curve {
  std::vector<double> x, p;
};

// The x values and YMid of the first Count points are collected; the tests read YMid as the
// probability.
Curve CurveOf(const TPlotSeries& s) {
  Curve c;
  for (int k = 0; k < s.Count; ++k) {
    c.x.push_back(s.X[k]);
    c.p.push_back(s.YMid[k]);
  }
  return c;
}

void ExpectCurve(const TPlotSeries& s, const std::vector<double>& x, const std::vector<double>& p) {
  Curve c = CurveOf(s);
  ASSERT_EQ(c.x.size(), x.size());
  for (std::size_t k = 0; k < x.size(); ++k) {
    EXPECT_NEAR(c.x[k], x[k], 1e-9) << "point " << k;
    EXPECT_NEAR(c.p[k], p[k], 1e-12) << "point " << k;
  }
}

class RiskCurve : public ::testing::Test {
 protected:
  // Fill reloads the kind's initial settings into settings_, which FillRiskCurve may change, as
  // later tests check.
  bool Fill(TVostrel& m, PlotKind kind, bool warn = true) {
    settings_ = InitialOut()[kind];
    return FillRiskCurve(m, kind, settings_, *series_, warn);
  }
  TScaleInfo settings_;
  std::unique_ptr<TPlotSeries> series_ = std::make_unique<TPlotSeries>();
};

// The range 0..10 is split into thirds. At each point x the probability is the share of minima at
// or below x: 2/4, 2/4, 3/4, 4/4. YTop adds ksD95(4) = 0.381 and is capped at 1. YUpp[0] is the
// mean (0 + 0 + 5 + 10) / 4 = 3.75.
TEST_F(RiskCurve, IntervalExtinctionOfFourMinima) {
  auto m = HandMadeResults(4);
  SetValues(m->PopMinima, {0, 0, 5, 10});
  ASSERT_TRUE(Fill(*m, pIntExt));
  ExpectCurve(*series_, {0, 10.0 / 3, 20.0 / 3, 10}, {0.5, 0.5, 0.75, 1});
  EXPECT_DOUBLE_EQ(series_->YTop[0], 0.881);
  EXPECT_DOUBLE_EQ(series_->YTop[3], 1);
  EXPECT_DOUBLE_EQ(series_->YBot[0], 0.5 - 0.381);
  EXPECT_TRUE(series_->PlusMinus);
  EXPECT_DOUBLE_EQ(series_->YUpp[0], 3.75);  // expected minimum abundance
  EXPECT_DOUBLE_EQ(series_->YLow[1], 0);     // fewer than 10 replications
}

TEST_F(RiskCurve, EqualValuesGiveOnePointOfProbabilityOne) {
  auto m = HandMadeResults(5);
  SetValues(m->PopTermina, {7, 7, 7, 7, 7});
  ASSERT_TRUE(Fill(*m, pTerExt));
  ExpectCurve(*series_, {7}, {1});
}

// Each point counts the maxima at or above it, so the probabilities fall from 1 by 1/4 per point.
TEST_F(RiskCurve, ExplosionCountsFromTheTop) {
  auto m = HandMadeResults(4);
  SetValues(m->PopMaxima, {10, 20, 30, 40});
  ASSERT_TRUE(Fill(*m, pIntExp));
  ExpectCurve(*series_, {10, 20, 30, 40}, {1, 0.75, 0.5, 0.25});
}

// Three of the ten values are 0, which gives 0.3 at the first point. The lower band of the second
// point is raised to that probability.
TEST_F(RiskCurve, TerminalExtinctionKeepsTheProbabilityOfZero) {
  auto m = HandMadeResults(10);
  SetValues(m->PopTermina, {0, 0, 0, 1, 2, 3, 4, 5, 6, 7});
  ASSERT_TRUE(Fill(*m, pTerExt));
  EXPECT_EQ(series_->Count, 8);
  EXPECT_DOUBLE_EQ(series_->YMid[0], 0.3);
  EXPECT_DOUBLE_EQ(series_->YLow[0], 0.258);
  EXPECT_DOUBLE_EQ(series_->YLow[1], 0.3);
}

TEST_F(RiskCurve, HarvestRiskCountsIntoTheBinBelow) {
  auto m = HandMadeResults(4);
  SetValues(m->HarvMinima, {0, 0, 5, 10});
  ASSERT_TRUE(Fill(*m, pHarvestRisk));
  // Without the bin offset 5 falls into the bin of 3.33.
  ExpectCurve(*series_, {0, 10.0 / 3, 20.0 / 3, 10}, {0.5, 0.75, 0.75, 1});
}

TEST_F(RiskCurve, UserRangeWithinTheData) {
  auto m = HandMadeResults(5);
  SetValues(m->PopTermina, {0, 2, 4, 6, 8});
  settings_ = InitialOut()[pTerExt];
  settings_.AutoScale = false;
  settings_.xMinimum = 3;
  settings_.xMaximum = 6;
  // With AutoScale off, points lie at whole steps from 3 to 6. The shares at or below each are
  // 2/5, 3/5, 3/5, 4/5.
  ASSERT_TRUE(FillRiskCurve(*m, pTerExt, settings_, *series_, true));
  // 0 and 2 lie below the range and count from the start; 8 lies above it.
  ExpectCurve(*series_, {3, 4, 5, 6}, {0.4, 0.6, 0.6, 0.8});
  EXPECT_DOUBLE_EQ(settings_.xMinimum, 3);
  EXPECT_DOUBLE_EQ(settings_.xMaximum, 6);
  // A user range whose ends cross still gives one point and no crash.
  settings_.xMinimum = 7;
  settings_.xMaximum = 1;
  ASSERT_TRUE(FillRiskCurve(*m, pTerExt, settings_, *series_, true));
  EXPECT_EQ(series_->Count, 1);
}

TEST_F(RiskCurve, PercentDeclineAppendsTheZeroPoint) {
  auto m = HandMadeResults(4, 1, 100);
  SetValues(m->PopTermina, {0, 50, 100, 150});
  ASSERT_TRUE(Fill(*m, pTerDec));
  // Against an initial 100, the terminal values are declines of 100, 50, 0 and -50 percent. The
  // final point at 0 has probability 1.
  ExpectCurve(*series_, {100, 50, 0, 0, 0}, {0.25, 0.5, 0.75, 1, 1});
}

TEST_F(RiskCurve, PercentDeclineNeedsAnInitialTotal) {
  RunCapture capture;
  auto zero = HandMadeResults(4, 1, 0);
  EXPECT_FALSE(Fill(*zero, pIntDec));
  EXPECT_TRUE(capture.Has("Initial abundance is zero!"));
  auto none = HandMadeResults(4, 1, 100);
  none->PopList.Items(1).Sum = false;
  EXPECT_FALSE(Fill(*none, pTerDec));
  EXPECT_TRUE(capture.Has("No populations are included in summation!"));
  capture.messages.clear();
  // With warn false the same failure returns false but adds no message.
  EXPECT_FALSE(Fill(*none, pTerDec, false));
  EXPECT_TRUE(capture.messages.empty());
}

TEST(RiskMeasures, RiskOfPercentDecline) {
  auto m = HandMadeResults(4, 1, 100);
  SetValues(m->PopTermina, {0, 50, 100, 150});
  // A decline of x percent counts the terminal values at or below 100 - x, so 0 counts terminal
  // values of 100 or less, 3 of 4. Above 100 percent, or when no results are held, the result is
  // -1.
  EXPECT_DOUBLE_EQ(m->RiskOfPercentDecline(100), 0.25);  // extinct
  EXPECT_DOUBLE_EQ(m->RiskOfPercentDecline(50), 0.5);
  EXPECT_DOUBLE_EQ(m->RiskOfPercentDecline(0), 0.75);
  SetValues(m->PopTermina, {10, 20, 30, 40});
  // 95 percent means at or below 5, which none of these values are; 55 percent means at or below
  // 45, which all four are.
  EXPECT_DOUBLE_EQ(m->RiskOfPercentDecline(95), 0);
  EXPECT_DOUBLE_EQ(m->RiskOfPercentDecline(55), 1);
  EXPECT_DOUBLE_EQ(m->RiskOfPercentDecline(101), -1);
  m->State = StateType::InputD;
  EXPECT_DOUBLE_EQ(m->RiskOfPercentDecline(50), -1);
}

class TimeToCurve : public RiskCurve {
 protected:
  // Duration 60 with bins of 2 time steps: 30 points at 2, 4, ..., 60.
  std::unique_ptr<TVostrel> Model(const std::vector<std::pair<int, int>>& bins, int reps = 10) {
    auto m = HandMadeResults(reps, 1, 100, 60);
    m->StepSize = 2;
    // Bin b covers the times up to 2 * b.
    for (auto [bin, count] : bins) m->ExtinctTime[std::size_t(bin)] = uint16_t(count);
    return m;
  }
  bool Fill(TVostrel& m, uint32_t pooling) {
    settings_ = InitialOut()[pTimExt];
    settings_.Index = pooling;
    return FillTimeToCurve(m, pTimExt, settings_, *series_, true);
  }
};

// Of 10 replications, 2 cross in bin 3 and 4 in bin 5. YMid holds each bin's share, for example
// 0.2 at index 2, and YTop the running total. The median 0.5 falls between (8, 0.2) and (10, 0.6):
// 8 + 2 * 0.3 / 0.4 = 9.5, which is kept in YBot[1].
TEST_F(TimeToCurve, CumulativeCurveAndInterpolatedMedian) {
  auto m = Model({{3, 2}, {5, 4}});
  ASSERT_TRUE(Fill(*m, 1));
  const TPlotSeries& s = *series_;
  ASSERT_EQ(s.Count, 30);
  EXPECT_DOUBLE_EQ(s.X[0], 2);
  EXPECT_DOUBLE_EQ(s.X[29], 60);
  EXPECT_DOUBLE_EQ(s.YMid[2], 0.2);
  EXPECT_DOUBLE_EQ(s.YTop[3], 0.2);
  EXPECT_DOUBLE_EQ(s.YTop[4], 0.6);
  EXPECT_DOUBLE_EQ(s.YBot[1], 9.5);  // between (8, 0.2) and (10, 0.6)
  EXPECT_EQ(s.RefLine, 2);
  EXPECT_DOUBLE_EQ(s.YUpp[4], 0.6 + 0.258);
  EXPECT_DOUBLE_EQ(s.YLow[2], 0);
  EXPECT_FALSE(s.PlusMinus);
}

TEST_F(TimeToCurve, PoolingThreeBins) {
  auto m = Model({{3, 2}, {5, 4}});
  ASSERT_TRUE(Fill(*m, 3));
  const TPlotSeries& s = *series_;
  // Bins 1 to 3 pool to 0.2 and bins 4 to 6 to 0.4, with a running total of 0.6 at 12. The median
  // is still taken from the unpooled curve.
  ASSERT_EQ(s.Count, 10);
  for (int j = 0; j < 10; ++j) EXPECT_DOUBLE_EQ(s.X[j], 6.0 * (j + 1));
  EXPECT_DOUBLE_EQ(s.YMid[0], 0.2);
  EXPECT_DOUBLE_EQ(s.YMid[1], 0.4);
  EXPECT_DOUBLE_EQ(s.YTop[1], 0.6);
  EXPECT_DOUBLE_EQ(s.YBot[1], 9.5);  // the median of the unpooled curve
  // Pooling beyond half the points is limited and stored back.
  ASSERT_TRUE(Fill(*m, 100));
  EXPECT_EQ(settings_.Index, 15u);
  EXPECT_EQ(series_->Count, 2);
}

TEST_F(TimeToCurve, MedianExactlyOneHalfAndNeverReached) {
  // The running total reaches exactly 0.5 at time 4. When 0.5 is never reached the median is 0,
  // and RefLine is 1 here where it was 2 before.
  auto half = Model({{2, 5}});
  ASSERT_TRUE(Fill(*half, 1));
  EXPECT_DOUBLE_EQ(series_->YBot[1], 4);
  auto never = Model({{1, 1}});
  ASSERT_TRUE(Fill(*never, 1));
  EXPECT_DOUBLE_EQ(series_->YBot[1], 0);
  EXPECT_EQ(series_->RefLine, 1);
}

TEST_F(TimeToCurve, TitlesFollowTheLevels) {
  auto m = Model({});
  m->DnLevel = 0;
  ASSERT_TRUE(Fill(*m, 1));
  EXPECT_EQ(settings_.Title, "Time to extinction");
  EXPECT_EQ(settings_.XLabel, "Time to extinction");
  m->DnLevel = 25.4f;
  m->DnLevelChanged = true;
  RunCapture capture;
  // 25.4 is shown as 25. DnLevelChanged alone triggers the warning about the changed threshold.
  ASSERT_TRUE(Fill(*m, 1));
  EXPECT_EQ(settings_.Title, "Time to quasi-extinction");
  EXPECT_EQ(settings_.XLabel, "Time to fall below 25");
  EXPECT_TRUE(capture.Has("Warning: Threshold level has been changed; it may not be consistent with results"));
  m->UpLevel = 1000;
  settings_ = InitialOut()[pTimExp];
  ASSERT_TRUE(FillTimeToCurve(*m, pTimExp, settings_, *series_, false));
  EXPECT_EQ(settings_.XLabel, "Time to exceed 1000");
}

TEST(ResultKinds, ThreeReplicationsAreTooFewForEveryCurve) {
  auto m = HandMadeResults(3);
  TPlotSettings settings;
  TPlotting plotting(*m, settings);
  // Every curve kind needs at least 4 replications, and for each one the same single message is
  // expected and no lines are produced.
  for (PlotKind kind : {pHarvestRisk, pIntExt, pTerExt, pIntExp, pTerExp, pIntDec, pTerDec, pTimExt, pTimExp}) {
    RunCapture capture;
    TScaleInfo copy = settings[kind];
    std::vector<std::string> lines;
    EXPECT_FALSE(plotting.Plotting(copy, lines, kind, OutputKind::DisplayNumbers, true)) << CodePlotKind[kind];
    EXPECT_EQ(capture.messages, std::vector<std::string>{"Too few replications (at least 4 are needed)."});
    EXPECT_TRUE(lines.empty());
  }
}

TEST(ResultKinds, WithoutResultsNothingIsShown) {
  auto m = HandMadeResults(5);
  TPlotSettings settings;
  TPlotting plotting(*m, settings);
  std::vector<std::string> lines;
  TScaleInfo copy = settings[pTraj];
  m->State = StateType::InputD;
  RunCapture capture;
  // InputD reports no results and NoData reports an input error, both without output. Results with
  // changed input still plot, after a warning.
  EXPECT_FALSE(plotting.Plotting(copy, lines, pTraj, OutputKind::DisplayNumbers, true));
  m->State = StateType::NoData;
  EXPECT_FALSE(plotting.Plotting(copy, lines, pTraj, OutputKind::DisplayNumbers, true));
  EXPECT_EQ(capture.messages, (std::vector<std::string>{"Graph not available (no simulation results)",
                                                        "Graph not available (error in input data)"}));
  m->State = StateType::SimResult;
  m->InputChanged = true;
  EXPECT_TRUE(plotting.Plotting(copy, lines, pTraj, OutputKind::DisplayNumbers, true));
  EXPECT_TRUE(capture.Has("Warning: Input data have been changed; they may not be consistent with results."));
}

}  // namespace
}  // namespace vostrel::test
