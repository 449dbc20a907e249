#pragma once
// The dominant eigenvalue of a nonnegative stage matrix in double precision, with its right
// eigenvector (the stable distribution, summing to 1) and left eigenvector (the reproductive
// values, scaled so that their product with the stable distribution is 1), so that the
// sensitivity of lambda to element (i, j) is simply Left[i] x Right[j].
//
// The eigen report keeps the program's own single-precision lambda and its unnormalised power
// iteration; the stochastic growth rate needs lambda and the sensitivities to full precision.
// Power iteration runs on the matrix plus the identity, which has the same eigenvectors and
// converges also for periodic (imprimitive) matrices.

#include "util/indexed_arrays.h"

namespace vostrel {

struct TDominantEigen {
  double Lambda = 0.0;
  Vec1<double> Right;  // 1..n, sum 1
  Vec1<double> Left;   // 1..n, sum of Left[i] x Right[i] = 1
  bool Converged = false;
};

// Analyses the leading n x n block of a (nonnegative elements). Lambda is 0 when the
// matrix projects every vector to 0.
TDominantEigen DominantEigen(const MatrixX& a, int n);

}  // namespace vostrel
