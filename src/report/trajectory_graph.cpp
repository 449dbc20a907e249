#include "report/trajectory_graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/vostrel.h"
#include "report/chart_routines.h"
#include "report/graph.h"
#include "results/scale_info.h"

namespace vostrel {

void DrawTrajectoryAxes(const TVostrel& model, TGraph& graph, TScaleInfo& si, int completed) {
  if (si.AutoScale) {
    double lowest = 0, highest = 0;
    if (completed >= 1) {
      lowest = model.PopMinima[1];
      highest = model.PopMaxima[1];
      for (int r = 2; r <= completed; ++r) {
        lowest = std::min(lowest, double(model.PopMinima[std::size_t(r)]));
        highest = std::max(highest, double(model.PopMaxima[std::size_t(r)]));
      }
    }
    lowest = std::floor(lowest * 0.8 / 100) * 100;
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
  }
  AxesAndLabels(si, graph, si.xMinimum, si.yMinimum, si.xMaximum, si.yMaximum);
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
                       const Vec1<float>& values, int replication, int timeStep) {
  if (si.AutoScale && replication < 5) return;
  if (!axesDrawn) {
    DrawTrajectoryAxes(model, graph, si, replication - 1);
    axesDrawn = true;
  }
  if (si.AutoScale && replication < 6) return;
  DrawTrajectoryLine(graph, values, timeStep);
}

}  // namespace vostrel
