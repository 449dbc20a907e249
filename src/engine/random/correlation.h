#pragma once
// Correlation of environmental fluctuations between populations: the check that classifies the
// model's correlation matrix (none, full, intermediate), the lower-triangular factor of an
// intermediate matrix, and the drawing of one vector of correlated standard normal deviates
// per time step.
//
// All vectors and matrices are addressed 1..n; raw vector arguments point to element 0.
// CorrelatedDeviates allocates nothing: the run sizes TempArray and the output once.

#include "engine/random/corr_factor.h"
#include "engine/random/random.h"
#include "model/tri_pair_matrix.h"

namespace vostrel {

enum TCorrType { NOCORR = 0, ONECORR = 1, MEDCORR = 2 };

// Classifies the correlations among populations 1..pops (the cells below the diagonal).
// The first time (Cor_Filled clear) it also normalises Corr: the diagonal becomes 1, the
// cells below it are limited to -0.99999..0.99999, and Cor_Filled is set.
TCorrType CHKCOR(TTriPairMatrix& Corr, bool& Cor_Filled, int pops);
// The classification alone, of a matrix normalised already.
TCorrType ClassifyCorrelation(const TTriPairMatrix& Corr, int pops);

// Shapes C by the envelope of Corr's rows 1..n and fills it with the lower-triangular factor,
// C x C^T = Corr. Terms outside the envelope are zero and are skipped, which leaves every sum
// as it is. When Corr is not positive definite, the run warning "Error in Correlation Matrix...
// Defaulting" goes to the reporter, C and rows 1..n of Corr become the identity, so the
// populations fluctuate independently, and the result is false.
bool corrC(TTriPairMatrix& Corr, TCorrFactor& C, int n, TRunReporter& reporter = DefaultRunReporter());

// One standard normal deviate per population in out[1..n]: NOCORR, one rnorm per population
// in index order; ONECORR, one rnorm shared by all; MEDCORR, n independent rnorm in
// TempArray[1..n] combined through C (within each row's envelope). out may be TempArray itself.
void CorrelatedDeviates(TRandomGenerator& gen, TCorrType corrtype, const TCorrFactor& C, int n,
                        double* TempArray, double* out);

}  // namespace vostrel
