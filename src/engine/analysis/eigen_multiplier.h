#pragma once
// The density-dependence multiplier: the factor by which the vital rates that density
// dependence acts on (the model's DDacting: all rates, fecundities or survivals) must be
// scaled for the matrix to reach a given finite rate of increase. Model preparation uses it
// with the target 1 (the matrix at equilibrium) and the driver with the target Rmax.
//
// The search brackets the factor by doubling and then bisects, at most 430 eigenvalue
// computations, all on the stack: nothing is allocated and no state is kept, so that
// several threads may search at once.

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;

// The factor for the leading n x n block of matr and the target lambda, found to within
// 1e-6 of the target (highprecision) or 0.001; -1 when the matrix has nothing to scale or
// the target is not reached by a factor of 2 to the power 30.
double Multiplier(const TVostrel& aModel, const MatrixX& matr, bool highprecision, int n, double lambda);

}  // namespace vostrel
