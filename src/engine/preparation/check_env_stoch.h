#pragma once
// CheckEnvStoch: the look at the standard deviations before a stochastic run. It counts the
// matrix elements that environmental stochasticity or density dependence may push out of
// their range (the run's truncation reports are relative to these counts) and warns about
// standard deviations too large for the survivals they belong to, and about a normal
// distribution that would truncate often.

#include <cstdint>

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
class TRunReporter;
struct TRunSetup;

// Numbers of matrix elements that can be truncated in a run.
struct TPotentialTruncations {
  int32_t potentialtrunc01 = 0;     // pure survivals that vary: below 0 or above 1
  int32_t potentialtrunc0only = 0;  // other elements that vary: below 0
  int32_t potentialtruncDD = 0;     // positive pure survivals: by density dependence
};

// Builds every population's matrix and standard deviations of time step 1 into the scratch
// matrices TMatr and TSDMatr (Stages x Stages at least), gives the run warnings to the
// reporter and resets the floating-point environment at its end.
TPotentialTruncations CheckEnvStoch(const TVostrel& model, const TRunSetup& setup, MatrixX& TMatr, MatrixX& TSDMatr,
                                    TRunReporter& reporter);

}  // namespace vostrel
