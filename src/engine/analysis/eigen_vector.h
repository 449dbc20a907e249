#pragma once
// Eigenvectors of a population's matrix by power iteration: the right eigenvector (the
// stable stage distribution, scaled to the population's initial abundance and rounded to
// whole individuals) and the left eigenvector (the reproductive values, in proportions
// summing to 1). Results are written into the initial-abundance rows StInit of the model;
// the model's TMatr is the working matrix. The iteration runs until the proportions no
// longer change (see PowerIterate in the source for why it is normalised).

#include <cstdint>

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;

// With stmi != 0 one vector is computed into population 1's row: from population popi's
// matrix (stage matrix stmi with its relative rates at time step 1, stmi must be its
// Matrix) or, for popi = 0, from stage matrix stmi alone. With stmi = 0 (right vectors only;
// popi must equal Pops) every population 1..Pops gets its own vector in its own row. A
// mismatch must stop the program: it raises EAbort with "Error in EVector: matrix does not
// match Pop.!" or "Error in EVector: matrix=0, but Pop<>pops".
void EVector(TVostrel& aModel, bool rightEV, int stmi, int popi);

// The two steps of EVector on a matrix and vectors of the caller's, for readers that must
// not change the model (the stage-matrix analysis). Vectors are indexed 1..n.
//
// The power iteration of the leading n x n block of `matrix` (transposed for the left
// vector) from the start vector v; v ends as proportions summing to 1, or keeps the last
// usable vector when the iteration breaks down.
void PowerIterate(const MatrixX& matrix, int n, bool right, double* v);
// row := v scaled to `total` individuals and rounded to whole ones; the rounding difference
// goes to the stage with the largest element. `row` is left as it is when v sums to 0 or less.
void DistributeIndividuals(const double* v, int n, int32_t total, double* row);

}  // namespace vostrel
