#pragma once
// The analyses of a model that need no run, for a script: the eigen analysis of a
// population's stage matrix (as the program's eigen report gives it) and the stochastic
// growth rate of a population. Both need a model that preparation accepts.

#include <cstdint>
#include <vector>

#include "engine/analysis/stochastic_growth.h"

namespace vostrel {

class TScriptModel;

struct TScriptEigen {
  int Population = 0;
  int MatrixIndex = 0;  // the stage matrix the population uses
  double Lambda = 0.0;
  // Per stage.
  std::vector<double> StableDistribution, ReproductiveValue, InitialDistribution;
  std::vector<double> ResidenceTime;  // 0 stands for infinity
  // Stages x Stages, rows first: the matrix analysed (the stage matrix with the population's
  // relative fecundity and survival), and lambda's sensitivities and elasticities to it.
  std::vector<std::vector<double>> Matrix, Sensitivity, Elasticity;
};

// Raises EScriptError: Index for a population that does not exist, Value for a model that
// cannot be prepared or has one stage.
TScriptEigen ScriptEigen(const TScriptModel& model, int population);

// The defaults are those of the program's stochastic growth tool. Raises EScriptError (Index
// or Value) with the tool's messages.
TStochasticGrowth ScriptStochasticGrowth(const TScriptModel& model, int population, int steps = 100000,
                                         uint32_t seed = 1);

// Time steps for the population to double at the simulation's log lambda_s; negative: to
// halve (the tool's CSV column).
double SignedDoublingTime(const TStochasticGrowth& growth);

}  // namespace vostrel
