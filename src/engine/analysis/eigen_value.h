#pragma once
// The dominant eigenvalue of a stage matrix (its finite rate of increase, lambda): all
// eigenvalues of the matrix are found by balancing, reduction to upper Hessenberg form and
// the shifted QR algorithm for real nonsymmetric matrices, and the largest real one is kept.
//
// Model preparation checks every stage matrix with it, and the density-dependence
// multiplier search calls it a few hundred times per population, so it works on a matrix
// on the caller's stack (at most MaxMaxStages x MaxMaxStages), allocates nothing and keeps
// no state between calls: it may run in several threads at once.

#include "config/capacity.h"
#include "util/indexed_arrays.h"

namespace vostrel {

inline constexpr int MaxEigenOrder = MaxMaxStages;

// A square work matrix addressed [1..n][1..n] (row 0 and column 0 unused).
struct TEigenMatrix {
  double a[MaxEigenOrder + 1][MaxEigenOrder + 1];
  double* operator[](int row) { return a[row]; }
  const double* operator[](int row) const { return a[row]; }
};

// Eigenvalues in wr[1..n] (real parts) and wi[1..n] (imaginary parts).
struct TEigenValues {
  double wr[MaxEigenOrder + 1];
  double wi[MaxEigenOrder + 1];
};

// Balancing with radix 2: a row and its column are rescaled by a power of 2 when that
// brings the sum of their norms below 0.95 of its previous value; repeated until no row
// changes. The eigenvalues stay the same.
void balanc(TEigenMatrix& a, int n);
// Reduction to upper Hessenberg form by elimination with pivoting. Elements below the
// subdiagonal are left with the multipliers; hqr never reads them as matrix elements.
void elmhes(TEigenMatrix& a, int n);
// All eigenvalues of an upper Hessenberg matrix (a is destroyed). At most 40 iterations
// per eigenvalue, exceptional shifts at iterations 10 and 20; false when an eigenvalue did
// not converge.
bool hqr(TEigenMatrix& a, int n, TEigenValues& w);

// The dominant real eigenvalue of the leading n x n block of matr: the largest real part
// among the eigenvalues whose imaginary part is exactly 0, at least 0. The result is 0 when
// no real eigenvalue is positive, when the QR iteration does not converge, when an element is
// infinite or undefined, and for n < 1.
// Raises EAssertionFailed for n above MaxEigenOrder or beyond the matrix.
float EValue(const MatrixX& matr, int n);
// The same on a work matrix, which is destroyed.
float EValueInPlace(TEigenMatrix& a, int n);

}  // namespace vostrel
