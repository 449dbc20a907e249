#pragma once
// A population's own matrices for one time step: its stage matrix with the relative
// fecundity and survival applied, and its standard-deviation matrix with the relative
// variabilities applied. The constraints matrix says which part of every element is
// survival (the cell's value) and which is fecundity (the rest).
//
// The driver builds them for every population and time step, so they allocate nothing and
// read the model's temporal tables without changing anything.

#include <cstdint>

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;

// popMatr(i, j) = c x s x A + (1 - c) x f x A for the Stages x Stages block, with A the
// element of mainMatr and c the constraints cell; f is relF, or the value of RelFecData
// entry fnof at (Tstep, j) when fnof >= 1 and Tstep >= 1; s likewise from relS, fnoS and
// RelSurData.
void MakePopMatr(const TVostrel& aModel, const MatrixX& mainMatr, MatrixX& popMatr, uint32_t fnof, uint32_t fnoS,
                 int Tstep, float relF, float relS);

// SDMatr(i, j) = the element of mainMatr times the survival variability when the
// constraints cell is 0.5 or more, else times the fecundity variability; the variabilities
// are relVF and relVS, or the values of RelVarData entries fnoF and fnoS at (Tstep, j)
// under the same conditions as above.
void MakeSDMatr(const TVostrel& aModel, const MatrixX& mainMatr, MatrixX& SDMatr, uint32_t fnoF, uint32_t fnoS,
                int Tstep, float relVF, float relVS);

}  // namespace vostrel
