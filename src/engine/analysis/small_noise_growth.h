#pragma once
// The small-noise approximation of the stochastic growth rate (Tuljapurkar):
// log lambda_s ~ log lambda1 - tau^2 / (2 lambda1^2), with tau^2 = the sum over element pairs
// of S_ij S_kl Cov(a_ij, a_kl), the sensitivities S of the mean matrix's lambda1 and the
// covariances of the drawn elements. The covariances follow the draw: elements that share a
// deviate are correlated (negatively for a survival drawn against the others of its stage),
// pooled survivals of a stage move as one total, and lognormal elements have the exact
// covariance of lognormals of their means and standard deviations. Truncations of the draws
// are not part of it.

#include "engine/analysis/dominant_eigen.h"
#include "engine/analysis/stochastic_growth.h"

namespace vostrel {

// tau^2 for the matrices g, whose mean matrix has the eigen analysis e.
double LambdaVariance(const TGrowthMatrices& g, const TDominantEigen& e);

// log lambda1 - tau^2 / (2 lambda1^2).
double SmallNoiseLogGrowth(double lambda1, double tau2);

}  // namespace vostrel
