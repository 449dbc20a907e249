#include "report/chart/trajectory_graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/vostrel.h"
#include "report/chart/axis_numbers.h"
#include "report/chart/chart_routines.h"
#include "report/chart/graph.h"
#include "results/scale_info.h"

namespace vostrel {

void TTrajectoryExtremes::Add(double minimum, double maximum) {
  Minimum = Completed == 0 ? minimum : std::min(Minimum, minimum);
  Maximum = Completed == 0 ? maximum : std::max(Maximum, maximum);
  ++Completed;
}

TTrajectoryExtremes ModelTrajectoryExtremes(const TVostrel& model, int completed) {
  TTrajectoryExtremes e;
  for (int r = 1; r <= completed; ++r) e.Add(model.PopMinima[std::size_t(r)], model.PopMaxima[std::size_t(r)]);
  return e;
}

void DrawTrajectoryAxes(const TVostrel& model, TGraph& graph, TScaleInfo& si, const TTrajectoryExtremes& extremes) {
  if (!si.AutoScale) {
    AxesAndLabels(si, graph, si.xMinimum, si.yMinimum, si.xMaximum, si.yMaximum);
    return;
  }
  double lowest = std::floor(extremes.Minimum * 0.8 / 100) * 100;
  double highest = extremes.Maximum;
  if (highest < 1e9) highest *= 1.2;
  if (highest == 0) {
    lowest = -0.1;
    highest = 0.1;
  }
  si.Title = "Trajectories";
  si.XLabel = "T I M E";
  si.YLabel = "T O T A L     A B U N D A N C E";
  si.xMinimum = 0;
  si.xMaximum = std::max(model.MaxDur, 1);
  si.yMinimum = lowest;
  si.yMaximum = std::max(highest, lowest + 0.01);
  // The abundance axis is rounded outward as automatic axes are; the time axis is not, so
  // that the lines end at the right edge.
  double y1 = si.yMinimum, y2 = si.yMaximum, yTic = 0;
  RoundAxes(y1, y2, yTic);
  TScaleInfo fixed = si;
  fixed.AutoScale = false;
  AxesAndLabels(fixed, graph, si.xMinimum, y1, si.xMaximum, y2);
  si.xTicSp = fixed.xTicSp;
  si.yTicSp = fixed.yTicSp;
}

void DrawTrajectoryAxes(const TVostrel& model, TGraph& graph, TScaleInfo& si, int completed) {
  DrawTrajectoryAxes(model, graph, si, ModelTrajectoryExtremes(model, completed));
}

void DrawTrajectoryLine(TGraph& graph, const Vec1<float>& values, int timeStep) {
  const int n = std::clamp(timeStep, 0, int(values.size())) + 1;  // elements 0..size()
  std::vector<double> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
  for (int t = 0; t < n; ++t) {
    xs[std::size_t(t)] = t;
    ys[std::size_t(t)] = values[std::size_t(t)];
  }
  graph.PrePlot();
  graph.LinePlotData(xs.data(), ys.data(), n, graph.Colors().mcolor);
  graph.PostPlot();
}

void DisplayTrajectory(const TVostrel& model, TGraph& graph, TScaleInfo& si, bool& axesDrawn,
                       const Vec1<float>& values, int replication, int timeStep, const TTrajectoryExtremes& extremes) {
  if (si.AutoScale && replication < 5) return;
  if (!axesDrawn) {
    DrawTrajectoryAxes(model, graph, si, extremes);
    axesDrawn = true;
  }
  if (si.AutoScale && replication < 6) return;
  DrawTrajectoryLine(graph, values, timeStep);
}

void DisplayTrajectory(const TVostrel& model, TGraph& graph, TScaleInfo& si, bool& axesDrawn,
                       const Vec1<float>& values, int replication, int timeStep) {
  DisplayTrajectory(model, graph, si, axesDrawn, values, replication, timeStep,
                    ModelTrajectoryExtremes(model, replication - 1));
}

}  // namespace vostrel
