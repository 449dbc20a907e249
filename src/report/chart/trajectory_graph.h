#pragma once
// The trajectory graph of the simulation window (kind pSimTrajectories): the total abundance
// of every replication over time, drawn one replication after the other on axes fixed from
// the extremes of the replications completed so far. A saved model keeps only those
// extremes, not the trajectories, so its chart of this kind is the frame the window would
// draw its lines on.

#include <cstdint>

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
class TGraph;
struct TScaleInfo;

// The smallest and largest total abundance of the replications completed so far. A running
// simulation gathers them itself; the model holds them only after the run.
struct TTrajectoryExtremes {
  int Completed = 0;
  double Minimum = 0, Maximum = 0;
  void Add(double minimum, double maximum);
};
TTrajectoryExtremes ModelTrajectoryExtremes(const TVostrel& model, int completed);

// The axes of the graph: with the settings' AutoScale the title "Trajectories", time
// 0..MaxDur (the axis ends at the duration) and the total abundance from 0.8 times the
// smallest replication minimum (down to a multiple of 100) to 1.2 times the largest maximum
// (not enlarged from 1e9 on; -0.1..0.1 when that is 0); otherwise the settings' own range.
void DrawTrajectoryAxes(const TVostrel& model, TGraph& graph, TScaleInfo& scaleInfo, const TTrajectoryExtremes& extremes);
// The same over the model's stored extremes of the replications 1..completed.
void DrawTrajectoryAxes(const TVostrel& model, TGraph& graph, TScaleInfo& scaleInfo, int completed);

// The line of one replication: (t, values[t]) for t = 0..timeStep.
void DrawTrajectoryLine(TGraph& graph, const Vec1<float>& values, int timeStep);

// What the simulation window draws at a progress report of `replication` at `timeStep`:
// with automatic scaling nothing before the 5th replication; the axes when `axesDrawn` is
// false (then set); the current replication's line, with automatic scaling from the 6th on.
// The axes are those of `extremes`.
void DisplayTrajectory(const TVostrel& model, TGraph& graph, TScaleInfo& scaleInfo, bool& axesDrawn,
                       const Vec1<float>& values, int replication, int timeStep, const TTrajectoryExtremes& extremes);
// The same on the model's stored extremes.
void DisplayTrajectory(const TVostrel& model, TGraph& graph, TScaleInfo& scaleInfo, bool& axesDrawn,
                       const Vec1<float>& values, int replication, int timeStep);

}  // namespace vostrel
