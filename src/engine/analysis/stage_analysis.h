#pragma once
// The stage-matrix analysis of one population for display: the finite rate of increase,
// the stable stage distribution, the reproductive values, the initial distribution, the
// average residence time in each stage, and the sensitivities and elasticities of lambda to
// every matrix element. The charts, the result windows and the eigen report read the result
// record; the analysis itself runs once per request.

#include <cstdint>

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;

// Which matrix is analysed: the population's own (its stage matrix with its relative rates
// at time step 1), or the stage matrix selected in the user interface (SMI) as it is.
enum class TStageAnalysisSource { PopulationMatrix, SelectedMatrix };

struct TStageAnalysis {
  int Pop = 0;          // the population analysed
  int MatrixIndex = 0;  // the stage matrix analysed
  int Stages = 0;
  float RelFec = 1.0f, RelSur = 1.0f;  // the relative rates applied (1 for SelectedMatrix)
  int RefLine = 0;  // 1 when the population's matrix differs from its stage matrix
  double Lambda = 0.0;
  // Per stage 1..Stages.
  Vec1<double> StableDistribution;   // proportions
  Vec1<double> ReproductiveValue;    // relative to stage 1
  Vec1<double> InitialDistribution;  // proportions of the population's initial abundances
  Vec1<double> ResidenceTime;        // 1 / (1 - diagonal element); 0 stands for infinity
  // Stages x Stages.
  MatrixX Matrix;       // the matrix analysed
  MatrixX Sensitivity;  // v_i w_j / <v, w>
  MatrixX Elasticity;   // sensitivity x element / lambda; 0 when <v, w> or lambda is 0
};

// Analyses population `pop` (1..Pops) of a prepared model (Convert) without changing it.
// With fewer than 2 stages the information "Not a structured model." is given and the
// result is false. The stable distribution is found as the right eigenvector is for a
// population's initial abundances, from population 1's initial abundances and in whole
// individuals of at least 10000, so that both agree.
bool AnalyseStages(const TVostrel& model, TStageAnalysisSource source, int pop, TStageAnalysis& result);

}  // namespace vostrel
