#pragma once
// Single risk measures read from the stored results of a run: quantiles of a sorted list of
// per-replication values, the half-width of the confidence band of a cumulative curve, and
// the initial totals the curves are measured from. (The risk of a percent decline by the end
// of the run is a query of the model record, TVostrel::RiskOfPercentDecline.)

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
double InitialCounted(const TVostrel& model, int pop);
// The same summed over the populations included in the total (Sum set).
double InitialTotalCounted(const TVostrel& model);
// Number of populations included in the total.
int PopulationsInTotal(const TVostrel& model);

}  // namespace vostrel
