#pragma once
// Single risk measures read from the stored results of a run: quantiles of a sorted list of
// per-replication values, the half-width of the confidence band of a cumulative curve, the
// risk of a percent decline of the total abundance, and the initial total the decline is
// measured from.

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;

// The p-quantile of sorted[1..n] (ascending), interpolated linearly; -1 when p is outside
// 0..1 or n is 0 or less.
double Quantile(const ArrayPtrR& sorted, int n, double p);

// Half-width of the 95% confidence band of a cumulative curve from R replications: the 95%
// critical values of the Lilliefors test for R = 4..20, 0.886 / sqrt(R) above; 0 below 4.
double ksD95(int R);

// Initial abundance of population `pop` without its excluded stages.
double InitialCounted(TVostrel& model, int pop);
// The same summed over the populations included in the total (Sum set).
double InitialTotalCounted(TVostrel& model);
// Number of populations included in the total.
int PopulationsInTotal(TVostrel& model);

// The probability of a decline of the total abundance by at least `percent` percent of its
// initial value (the sum of the initial abundances of the populations in the total) by the
// end of the simulation: the fraction of replications whose final total is at most the
// initial total times (100 - percent) / 100. -1 when the model holds no results or percent
// is outside 0..100.
double RiskOfPercentDecline(TVostrel& model, double percent);

}  // namespace vostrel
