#pragma once
// The density-dependence displays of one population: how its finite rate of increase (pDDR)
// or one vital rate (pDDvital) changes with its abundance, and the replacement curve
// (pReplCurv, abundance at t+1 against abundance at t), over 50 abundances from near 0 to
// almost twice the carrying capacity. A second curve shows the end of the run when the
// carrying capacity or the vital rates change over time; a reference point marks the initial
// abundance. The value at an abundance comes from DD, which applies the population's density
// dependence to its stage matrix much as the simulation does (the ceiling as a cap on N x v).
//
// The matrices are built in a work matrix of the caller's; the model's own working matrices
// are not touched.

#include "model/rg_types.h"
#include "results/plot_kind.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
struct TPlotSeries;

// The inputs of DD besides the matrix: population p's type, growth-rate multiplier mR (the
// density-independent rate the function starts from), carrying capacity K and Allee
// parameter A.
struct TDDInput {
  int Population = 1;
  DDType Type = DDType::Exponential;
  double MultiplierR = 0;
  double K = 0;
  double AlleeA = 0;
};

// The finite rate of increase (or, with `singleVR`, the element in row toStage, column
// fromStage) of `matr` (population p's matrix of the time step, changed in place) after
// density dependence at abundance N.
float DD(TVostrel& model, MatrixX& matr, bool singleVR, int fromStage, int toStage, const TDDInput& in, double N);

// Fills X, YMid, YTop, YUpp[0..1] and RefLine for pDDR, pReplCurv or pDDvital of population
// `pop` (stage pair stageA, stageB for pDDvital), with the "Please wait" status. False, with
// "Stage matrix is incompatible with this density dependence.  See the user guide, page ..." when `warn`,
// when a scramble or contest matrix cannot reach its Rmax.
bool PrepDD(TVostrel& model, PlotKind kind, int pop, int stageA, int stageB, TPlotSeries& series, bool warn);

}  // namespace vostrel
