#include "engine/analysis/stochastic_growth.h"

#include <cmath>
#include <limits>

#include "engine/analysis/dominant_eigen.h"
#include "engine/analysis/eigen_matrices.h"
#include "engine/analysis/growth_simulation.h"
#include "engine/analysis/small_noise_growth.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

TGrowthMatrices PopulationGrowthMatrices(const TVostrel& model, int popIndex) {
  const TPopulation& pop = model.PopList.Item(popIndex);
  TGrowthMatrices g;
  const int St = model.Stages();
  const auto n = std::size_t(St);
  g.Stages = St;
  g.Rules = {model.Distrib, model.Override, model.NegSurvCorr, model.PoolVar};
  g.CorrWithin = model.CorrWithin;
  g.Mean.resize(n, n, 0.0);
  g.SD.resize(n, n, 0.0);
  g.Constraints.resize(n, n, 0.0);
  MakePopMatr(model, model.StMat[std::size_t(pop.Matrix)], g.Mean, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec,
              pop.RelSur);
  MakeSDMatr(model, model.SDevMat[std::size_t(pop.SDMatrix)], g.SD, pop.RelFVarFileNo, pop.RelSVarFileNo, 1,
             pop.RelVarFec, pop.RelVarSur);
  // Without constraints in use every element counts as a fecundity.
  if (!model.Override)
    for (int i = 1; i <= St; ++i)
      for (int j = 1; j <= St; ++j) g.Constraints[i][j] = model.ConstraintsMatrix.RCCells(uint32_t(i), uint32_t(j));
  // A run corrects the matrix of a step before it draws the vital rates.
  CorrectMatrix(St, model.Override, g.Mean, g.Constraints);
  return g;
}

double DoublingTime(double r) {
  if (r == 0.0) return std::numeric_limits<double>::infinity();
  return std::log(2.0) / std::fabs(r);
}

std::string StochasticGrowthOptionsError(const TVostrel& model, const TStochasticGrowthOptions& options) {
  if (options.Pop < 1 || options.Pop > model.Pops)
    return Format("Population %d does not exist; the model has populations 1 to %d", {options.Pop, model.Pops});
  if (options.Steps < kMinGrowthSteps)
    return Format("At least %d time steps are needed for the stochastic growth rate (given: %d)",
                  {kMinGrowthSteps, options.Steps});
  return {};
}

TStochasticGrowth StochasticGrowth(const TVostrel& model, const TStochasticGrowthOptions& options) {
  if (const std::string error = StochasticGrowthOptionsError(model, options); !error.empty()) throw Exception(error);
  const TGrowthMatrices g = PopulationGrowthMatrices(model, options.Pop);
  const TDominantEigen e = DominantEigen(g.Mean, g.Stages);
  if (!(e.Lambda > 0.0))
    throw Exception(Format("The mean matrix of population %d has no positive growth rate (lambda = 0)",
                           {options.Pop}));

  TStochasticGrowth r;
  r.Pop = options.Pop;
  r.Stages = g.Stages;
  r.Lambda1 = e.Lambda;
  r.LogLambda1 = std::log(e.Lambda);
  r.Tau2 = LambdaVariance(g, e);
  r.LogLambdaSApprox = SmallNoiseLogGrowth(e.Lambda, r.Tau2);

  // Started from the stable distribution, a model without variation needs no burn-in.
  TGrowthSimulator simulator(g);
  r.Simulation = simulator.Run(options.Steps, options.Seed, e.Right);
  r.LambdaS = std::exp(r.Simulation.LogLambdaS);
  r.Difference = r.LogLambda1 - r.Simulation.LogLambdaS;
  SetGrowthWarnings(r);
  return r;
}

void SetGrowthWarnings(TStochasticGrowth& r) {
  const TGrowthSimulation& s = r.Simulation;
  // Beyond rounding: without variation the interval has no width.
  const double slack = 1e-9 * std::max(1.0, std::fabs(r.LogLambda1));
  const bool outside = r.LogLambdaSApprox < s.Low - slack || r.LogLambdaSApprox > s.High + slack;
  r.Disagree = outside && !(std::fabs(r.LogLambdaSApprox - s.LogLambdaS) <= kPracticalLogDifference);
  r.FrequentTruncation = s.Drawn > 0 && s.TruncatedSteps > kFrequentTruncation * s.Drawn;
}

}  // namespace vostrel
