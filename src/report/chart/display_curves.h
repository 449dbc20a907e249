#pragma once
// The model displays other than density dependence, each filling the series of its kind:
// the total dispersal rate of a population against its abundance (pDDMig), the carrying
// capacity over time of one population or of all (pHabitat), the relative fecundity and
// survival over time (pVital), and the four distance functions of dispersal, correlation and
// catastrophe spread (pMigDist, pCorDist, pCat1ProbDist, pCat2ProbDist).

#include <cstdint>

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
struct TPlotSeries;

// pDDMig of population `pop`. Runs the dispersal check of that population first, which may
// correct its rates in the model (its warnings only with `warn`).
void FillDispersalCurve(TVostrel& model, int pop, TPlotSeries& series, bool warn);

// The time steps of the time axis: one point per step up to 8004 steps, else every n-th.
void FillTimeAxis(const TVostrel& model, TPlotSeries& series);
// pHabitat of population `index` (0: all populations summed); an index above the number of
// populations is lowered to it (and stored back).
void FillHabitatCurve(TVostrel& model, uint32_t& index, TPlotSeries& series);
// pVital of population `pop`: the relative fecundity of stage `stageA` (YMid) and the
// relative survival of stage `stageB` (YTop and YBot).
void FillVitalRateCurves(TVostrel& model, int pop, int stageA, int stageB, TPlotSeries& series);

// A distance kind. False, with "At least 2 populations are needed to calculate distances!"
// when `warn`, for a model of one population. Parameters out of their range are corrected in
// the model's function (a and c at least 0, b at least 0.1, Dmax at least 0). Any other kind
// raises "Unknown distance plot type".
bool FillDistanceCurve(TVostrel& model, PlotKind kind, TPlotSeries& series, bool warn);

}  // namespace vostrel
