#pragma once
// The drawing of one population's vital rates for one time step, apart from the run that
// calls it: the deviates of fecundities and survivals chosen by the correlation within a
// population, every element of the matrix drawn around its value (normal or lognormal, with
// the negative-survival-correlation and pooled-variance rules), and the correction that keeps
// the matrix consistent with its constraints. The simulation worker draws through these, and
// so does the stochastic growth rate, so both draw matrices the same way.
//
// Nothing here allocates or keeps state; matrices are addressed [1..stages][1..stages].

#include "model/rg_types.h"
#include "util/indexed_arrays.h"

namespace vostrel {

// The model's switches that decide how a matrix is drawn.
struct TVitalRateRules {
  DistType Distrib = DistType::Normal;
  bool Override = false;     // constraints not used: every element drawn as a fecundity
  bool NegSurvCorr = false;  // the largest survival of a stage moves against the others
  bool PoolVar = false;      // the survivals of a stage vary as one total
};

// An element counts as a survival from this constraints cell on, and as a pure survival
// (whose lognormal is mirrored below 1) from the second.
inline constexpr double kSurvivalCell = 0.5;
inline constexpr double kPureSurvivalCell = 0.9999;

// The deviate the survivals use, from the population's deviates of the step: rt1 with F, S
// and K correlated or F and S correlated, rt2 with all uncorrelated (fecundities always use
// rt1). Raises "EnvStoch: unknown corrwithin" for any other kind.
double SurvivalDeviate(CorrWithinKind corrWithin, double rt1, double rt2);

// Draws every element of matr whose value and standard deviation (in sd) are above 0, with
// the fecundity deviate Rtf and the survival deviate Rts; constraints are the cells in force.
void DrawVitalRates(const TVitalRateRules& rules, int stages, double Rtf, double Rts, const MatrixX& sd,
                    const MatrixX& constraints, MatrixX& matr);

// How many corrections one consistency check made.
struct TConsistencyCounts {
  int Zeroed = 0;   // negative elements set to 0
  int Capped = 0;   // survival parts above 1 cut to 1
  int Columns = 0;  // columns whose survivals were scaled to a sum of 1
};

// Negative elements become 0; unless override is set, a survival part above 1 is cut to 1
// and a column whose survival parts sum above 1 is scaled to 1, its constraints in force
// following the new shares.
TConsistencyCounts CorrectMatrix(int stages, bool override, MatrixX& matr, MatrixX& constraints);

}  // namespace vostrel
