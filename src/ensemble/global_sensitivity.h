#pragma once
// How the variation of one outcome (a risk measure over the samples of a study) is shared among
// the parameters varied together:
//   - standardised regression coefficients: the slopes of a linear regression of the outcome on
//     the parameters, both scaled to standard deviation 1, with the regression's R^2 (how much
//     of the variation a linear model explains at all);
//   - partial rank correlation coefficients: the correlation of the outcome's and a parameter's
//     ranks once the other parameters' ranks are regressed out (monotone effects, not only
//     linear ones);
//   - Sobol indices from a Saltelli design: the first-order index S_i (the share of the
//     variance explained by parameter i alone; Saltelli's 2010 estimator) and the total index
//     ST_i (the share it takes part in, interactions included; Jansen's estimator), each with a
//     bootstrap 95% interval over the design's rows.
// Samples whose outcome is not a number are left out.

#include <cstdint>
#include <string>
#include <vector>

#include "ensemble/sampling.h"

namespace vostrel {

struct TRegressionSensitivity {
  std::vector<double> Src, Prcc;  // one per parameter; NaN when it cannot be computed
  double RSquared = 0;
  int Samples = 0;                // used
};

// `x`: rows of parameter values; `y`: the outcome of each row.
TRegressionSensitivity RegressionSensitivity(const TDesign& x, const std::vector<double>& y);

struct TSobolIndex {
  double First = 0, FirstLow = 0, FirstHigh = 0;
  double Total = 0, TotalLow = 0, TotalHigh = 0;
};

struct TSobolSensitivity {
  std::vector<TSobolIndex> Index;  // one per parameter
  double Variance = 0;
  int Rows = 0;                    // base rows used
  int Resamples = 0;               // bootstrap resamples drawn
  int Dropped = 0;                 // of them, left out of the intervals: the outcome was the same in all their rows
};

// How much an outcome varies over the samples that gave a number: how many differ from its most
// common value. One that barely varies (a risk that a handful of samples give, the rest 0) has
// indices that rest on those few values and swing with each of them.
struct TOutcomeVariation {
  int Values = 0;       // that are numbers
  double Common = 0;    // the most common value
  int Differing = 0;    // values other than it
  bool Barely() const;  // fewer than 1 in 20 differ (none: it does not vary at all)
};
TOutcomeVariation OutcomeVariation(const std::vector<double>& y);
// The warning for an outcome that barely varies ("barely varies: only 1 of 512 values differs
// from 0; ..."), or empty.
std::string VariationWarning(const TOutcomeVariation& v);

// `y` in the design's row order (A, B, AB_1 ..). `resamples` bootstrap resamples from `seed`.
TSobolSensitivity SobolSensitivity(const TSaltelliDesign& design, const std::vector<double>& y, int resamples = 500,
                                   uint64_t seed = 1);

}  // namespace vostrel
