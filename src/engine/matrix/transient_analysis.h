#pragma once
// The transient dynamics of a projection matrix A, standardised by its dominant eigenvalue
// (A^ = A / lambda, so that the asymptotic growth is taken out) and measured in the 1-norm
// (total population), for a starting vector n0 scaled to sum 1 and as bounds over every
// starting vector:
//   first-step growth      ||A^ n0||            (reactivity above 1, first-step attenuation below)
//                          bounds: the largest and smallest column sums of A^
//   inertia                v'n0 ||w|| / v'w     bounds: max v_j ||w|| / v'w, min v_j ||w|| / v'w
//   maximal amplification  max_t ||A^^t n0||    bound: max_t ||A^^t||      (t >= 0, so at least 1)
//   maximal attenuation    min_t ||A^^t n0||    bound: min_t of the smallest column sum of A^^t
//                                                (at most 1)
//   Kreiss bound           sup_{r>1} (r - 1) ||(r I - A^)^-1 n0||   (a lower bound on the maximal
//                          amplification; over every n0 with the matrix norm)
// and the three curves over time that the bounds and the case follow.

#include <functional>
#include <vector>

#include "engine/matrix/dense_matrix.h"

namespace vostrel {

// Told how far a long analysis is: the step under way and `done` of its `total` parts (total 0:
// the step is not counted). Called often; whoever shows it decides how often to draw.
using TAnalysisProgress = std::function<void(const char* step, int done, int total)>;

struct TTransientAnalysis {
  // For the starting vector (empty vector: the stable distribution, which gives 1 throughout).
  double FirstStepGrowth = 1.0;
  double Inertia = 1.0;
  double MaxAmplification = 1.0;
  double MaxAttenuation = 1.0;
  double Kreiss = 1.0;
  // Bounds over every starting vector.
  double ReactivityBound = 1.0;           // upper bound on the first step
  double FirstStepAttenuationBound = 1.0;  // lower bound on the first step
  double InertiaUpper = 1.0, InertiaLower = 1.0;
  double MaxAmplificationBound = 1.0, MaxAttenuationBound = 1.0;
  double KreissBound = 1.0;
  // Over time steps 0..Steps: ||A^^t n0||, and the upper and lower bounds.
  std::vector<double> Case, Upper, Lower;
};

// `lambda`, `w` and `v` are those of A. `start` (the stage abundances at time 0, not all zero)
// may be empty. `steps` bounds the time over which the extremes are sought.
// Most of the time of a large matrix goes here (a matrix product per time step, a matrix inverse
// per point of the Kreiss bound's search); `progress` hears of each.
TTransientAnalysis AnalyseTransients(const TDenseMatrix& matrix, double lambda, const std::vector<double>& w,
                                     const std::vector<double>& v, const std::vector<double>& start, int steps,
                                     const TAnalysisProgress& progress = {});

}  // namespace vostrel
