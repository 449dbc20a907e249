#include "scripting/script_analysis.h"

#include <string>

#include "engine/analysis/stage_analysis.h"
#include "model/vostrel.h"
#include "scripting/script_error.h"
#include "scripting/script_messages.h"
#include "scripting/script_model.h"
#include "util/errors.h"

namespace vostrel {

namespace {

void CheckReady(const TScriptModel& model) {
  if (!model.Ready()) throw EScriptError(TScriptErrorKind::Value, "Error in input data", {"Error in input data"});
}

void CheckPopulation(const TScriptModel& model, int pop) {
  const int pops = model.Model().Pops;
  if (pop >= 1 && pop <= pops) return;
  const std::string text = "Population " + std::to_string(pop) + " does not exist; the model has populations 1 to " +
                           std::to_string(pops);
  throw EScriptError(TScriptErrorKind::Index, text, {text});
}

std::vector<double> Vector(const Vec1<double>& v, int n) {
  std::vector<double> r;
  for (int i = 1; i <= n; ++i) r.push_back(v[std::size_t(i)]);
  return r;
}

std::vector<std::vector<double>> Rows(const MatrixX& m, int n) {
  std::vector<std::vector<double>> rows;
  for (int i = 1; i <= n; ++i) {
    rows.emplace_back();
    for (int j = 1; j <= n; ++j) rows.back().push_back(m(std::size_t(i), std::size_t(j)));
  }
  return rows;
}

}  // namespace

TScriptEigen ScriptEigen(const TScriptModel& model, int population) {
  CheckReady(model);
  CheckPopulation(model, population);
  TStageAnalysis a;
  TScriptMessages messages;
  bool analysed = false;
  {
    const TMessageRoute route(messages);
    analysed = AnalyseStages(model.Model(), TStageAnalysisSource::PopulationMatrix, population, a);
  }
  if (!analysed) throw EScriptError(TScriptErrorKind::Value, "No eigen analysis", messages.Take());
  TScriptEigen r;
  r.Population = a.Pop;
  r.MatrixIndex = a.MatrixIndex;
  r.Lambda = a.Lambda;
  r.StableDistribution = Vector(a.StableDistribution, a.Stages);
  r.ReproductiveValue = Vector(a.ReproductiveValue, a.Stages);
  r.InitialDistribution = Vector(a.InitialDistribution, a.Stages);
  r.ResidenceTime = Vector(a.ResidenceTime, a.Stages);
  r.Matrix = Rows(a.Matrix, a.Stages);
  r.Sensitivity = Rows(a.Sensitivity, a.Stages);
  r.Elasticity = Rows(a.Elasticity, a.Stages);
  return r;
}

TStochasticGrowth ScriptStochasticGrowth(const TScriptModel& model, int population, int steps, uint32_t seed) {
  CheckReady(model);
  CheckPopulation(model, population);
  TStochasticGrowthOptions options;
  options.Pop = population;
  options.Steps = steps;
  options.Seed = seed;
  if (const std::string error = StochasticGrowthOptionsError(model.Model(), options); !error.empty())
    throw EScriptError(TScriptErrorKind::Value, error, {error});
  try {
    return StochasticGrowth(model.Model(), options);
  } catch (const Exception& e) {
    throw EScriptError(TScriptErrorKind::Value, e.what(), {e.what()});
  }
}

double SignedDoublingTime(const TStochasticGrowth& growth) {
  const double r = growth.Simulation.LogLambdaS;
  return r < 0.0 ? -DoublingTime(r) : DoublingTime(r);
}

}  // namespace vostrel
