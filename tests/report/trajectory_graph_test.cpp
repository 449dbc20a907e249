// The trajectory graph of the simulation window: its automatic scale from the replications
// completed so far, and what is drawn at which replication.
#include <gtest/gtest.h>

#include "report/chart/graph.h"
#include "report/chart/recording_canvas.h"
#include "report/chart/trajectory_graph.h"
#include "results/scale_info.h"
#include "results/results_test_support.h"

namespace vostrel::test {
namespace {

class TrajectoryGraphTest : public ::testing::Test {
 protected:
  TrajectoryGraphTest() : model(HandMadeResults(8, 1, 100, 40)), canvas(800, 600), values(40) {
    SetValues(model->PopMinima, {150, 90, 400, 120, 300, 80, 500, 500});
    SetValues(model->PopMaxima, {900, 1000, 950, 1100, 700, 5000, 800, 800});
    graph.SetCanvas(&canvas);
    graph.DefGraphWindow(0, 0, 800, 600);
    for (int t = 0; t <= 40; ++t) values[std::size_t(t)] = float(100 + t);
    si = TPlotSettings()[pSimTrajectories];
  }
  std::unique_ptr<TVostrel> model;
  TRecordingCanvas canvas;
  TGraph graph;
  Vec1<float> values;
  TScaleInfo si;
};

TEST_F(TrajectoryGraphTest, ScaleFollowsTheCompletedReplications) {
  DrawTrajectoryAxes(*model, graph, si, 4);
  EXPECT_EQ(si.Title, "Trajectories");
  EXPECT_EQ(si.XLabel, "T I M E");
  EXPECT_EQ(si.YLabel, "T O T A L     A B U N D A N C E");
  EXPECT_EQ(si.xMinimum, 0);
  EXPECT_EQ(si.xMaximum, 40);
  EXPECT_EQ(si.yMinimum, 0);                  // 0.8 x 90 = 72, down to a multiple of 100
  EXPECT_NEAR(si.yMaximum, 1320, 1e-9);       // 1.2 x 1100
  // Time ends at the duration; the abundance axis is rounded outward.
  EXPECT_EQ(graph.PlotClip().left, 0);
  EXPECT_EQ(graph.PlotClip().right, 40);
  EXPECT_GE(graph.PlotClip().top, 1320);
  ASSERT_NE(canvas.FindText("Trajectories"), nullptr);
  DrawTrajectoryAxes(*model, graph, si, 8);
  EXPECT_NEAR(si.yMaximum, 6000, 1e-9);

  SetValues(model->PopMinima, {2000, 3000});
  SetValues(model->PopMaxima, {2e9, 3000});
  DrawTrajectoryAxes(*model, graph, si, 2);
  EXPECT_EQ(si.yMinimum, 1600);
  EXPECT_EQ(si.yMaximum, 2e9);  // not enlarged from 1e9 on
  SetValues(model->PopMinima, {0});
  SetValues(model->PopMaxima, {0});
  DrawTrajectoryAxes(*model, graph, si, 1);
  EXPECT_EQ(si.yMinimum, -0.1);
  EXPECT_EQ(si.yMaximum, 0.1);
}

TEST_F(TrajectoryGraphTest, ExtremesGatheredDuringTheRunGiveTheScale) {
  TTrajectoryExtremes extremes;
  extremes.Add(300, 700);
  extremes.Add(120, 900);
  DrawTrajectoryAxes(*model, graph, si, extremes);
  EXPECT_EQ(si.yMinimum, 0);  // 0.8 x 120 = 96, down to a multiple of 100
  EXPECT_NEAR(si.yMaximum, 1080, 1e-9);
  EXPECT_EQ(extremes.Completed, 2);
  const TTrajectoryExtremes stored = ModelTrajectoryExtremes(*model, 3);
  EXPECT_EQ(stored.Minimum, 90);
  EXPECT_EQ(stored.Maximum, 1000);
}

TEST_F(TrajectoryGraphTest, UserScaleIsKept) {
  si.AutoScale = false;
  si.Title = "Mine";
  si.xMinimum = 0;
  si.xMaximum = 20;
  si.yMinimum = 0;
  si.yMaximum = 50;
  DrawTrajectoryAxes(*model, graph, si, 8);
  EXPECT_EQ(graph.PlotClip(), (WorldRect{0, 0, 20, 50}));
  EXPECT_NE(canvas.FindText("Mine"), nullptr);
}

TEST_F(TrajectoryGraphTest, AutomaticScaleWaitsForReplications) {
  bool axesDrawn = false;
  for (int rep = 1; rep <= 4; ++rep) DisplayTrajectory(*model, graph, si, axesDrawn, values, rep, 40);
  EXPECT_TRUE(canvas.records.empty());
  DisplayTrajectory(*model, graph, si, axesDrawn, values, 5, 40);
  EXPECT_TRUE(axesDrawn);
  EXPECT_NE(canvas.FindText("Trajectories"), nullptr);
  EXPECT_TRUE(canvas.OfKind(TCanvasRecord::Polyline).empty());
  const std::size_t before = canvas.records.size();
  DisplayTrajectory(*model, graph, si, axesDrawn, values, 6, 12);
  ASSERT_EQ(canvas.records.size(), before + 1);  // the line alone, on the axes already drawn
  const TCanvasRecord& line = canvas.records.back();
  ASSERT_EQ(line.kind, TCanvasRecord::Polyline);
  EXPECT_EQ(line.points.size(), 13u);  // time 0 to 12
  EXPECT_EQ(line.pen.Color, (TColor{0, 0, 0xFF}));
  EXPECT_TRUE(line.clip.has_value());
}

}  // namespace
}  // namespace vostrel::test
