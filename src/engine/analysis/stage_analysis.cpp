#include "engine/analysis/stage_analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/analysis/eigen_matrices.h"
#include "engine/analysis/eigen_value.h"
#include "engine/analysis/eigen_vector.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The stable distribution is rounded to whole individuals; this many give it resolution.
constexpr int32_t kStableResolution = 10000;

double RowSum(const std::vector<double>& row) {
  double sum = 0.0;
  for (std::size_t i = 1; i < row.size(); ++i) sum += row[i];
  return sum;
}

// The analysed matrix: the population's matrix at time step 1, or the stage matrix as it is.
void LoadMatrix(const TVostrel& model, const TStageAnalysis& r, const TPopulation& pop, bool own, MatrixX& matrix) {
  if (r.MatrixIndex < 1 || r.MatrixIndex > model.MaxMats())
    throw EAssertionFailed(Format("EVector: stage matrix %d outside 1..%d", {r.MatrixIndex, model.MaxMats()}));
  const MatrixX& stage = model.StMat[std::size_t(r.MatrixIndex)];
  const auto n = std::size_t(r.Stages);
  matrix.resize(n, n);
  if (own) {
    MakePopMatr(model, stage, matrix, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec, pop.RelSur);
    return;
  }
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= n; ++j) matrix(i, j) = stage(i, j);
}

// Proportions from the right eigenvector rounded to whole individuals, as EVector writes it
// into population 1's row: started from that row, scaled to its initial abundance (at least
// kStableResolution).
void StableDistribution(const TVostrel& model, TStageAnalysis& r) {
  const int n = r.Stages;
  std::vector<double> row(std::size_t(n) + 1), v(std::size_t(n) + 1);
  for (int i = 1; i <= n; ++i) {
    row[std::size_t(i)] = model.StInit(1, std::size_t(i));
    v[std::size_t(i)] = 10000.0 * row[std::size_t(i)] + 1.0;
  }
  PowerIterate(r.Matrix, n, true, v.data());
  DistributeIndividuals(v.data(), n, std::max(model.PopList.Item(1).InitN, kStableResolution), row.data());
  double sum = RowSum(row);
  if (sum == 0.0) sum = 1.0;
  for (int i = 1; i <= n; ++i) r.StableDistribution[std::size_t(i)] = row[std::size_t(i)] / sum;
}

// Reproductive values relative to stage 1, from the left eigenvector.
void ReproductiveValues(TStageAnalysis& r) {
  const int n = r.Stages;
  std::vector<double> v(std::size_t(n) + 1);
  for (int i = 1; i <= n; ++i) v[std::size_t(i)] = double(i);
  PowerIterate(r.Matrix, n, false, v.data());
  const double v1 = v[1] == 0.0 ? 1.0 : v[1];
  for (int i = 1; i <= n; ++i) r.ReproductiveValue[std::size_t(i)] = v[std::size_t(i)] / v1;
}

}  // namespace

bool AnalyseStages(const TVostrel& model, TStageAnalysisSource source, int popIndex, TStageAnalysis& r) {
  const int n = model.Stages();
  if (n < 2) {
    Information("Not a structured model.");
    return false;
  }
  const bool own = source == TStageAnalysisSource::PopulationMatrix;
  const TPopulation& pop = model.PopList.Item(popIndex);
  r.Pop = popIndex;
  r.Stages = n;
  r.MatrixIndex = own ? pop.Matrix : model.SMI;
  r.RelFec = own ? pop.RelFec : 1.0f;
  r.RelSur = own ? pop.RelSur : 1.0f;
  r.RefLine = own && (pop.RelFec != 1.0f || pop.RelSur != 1.0f) ? 1 : 0;
  for (Vec1<double>* v : {&r.StableDistribution, &r.ReproductiveValue, &r.InitialDistribution, &r.ResidenceTime})
    v->resize(std::size_t(n));
  LoadMatrix(model, r, pop, own, r.Matrix);
  StableDistribution(model, r);
  ReproductiveValues(r);

  // The initial distribution and the residence times.
  double initSum = 0.0;
  for (int i = 1; i <= n; ++i) initSum += model.StInit(std::size_t(popIndex), std::size_t(i));
  if (initSum <= 0.0) initSum = 1.0;
  for (std::size_t i = 1; i <= std::size_t(n); ++i) {
    r.InitialDistribution[i] = model.StInit(std::size_t(popIndex), i) / initSum;
    const double d = r.Matrix(i, i);
    r.ResidenceTime[i] = d >= 1.0 ? 0.0 : 1.0 / (1.0 - d);
  }
  r.Lambda = EValue(r.Matrix, n);

  // Sensitivities and elasticities.
  double vw = 0.0;
  for (std::size_t i = 1; i <= std::size_t(n); ++i) vw += r.ReproductiveValue[i] * r.StableDistribution[i];
  r.Sensitivity.resize(std::size_t(n), std::size_t(n));
  r.Elasticity.resize(std::size_t(n), std::size_t(n));
  for (std::size_t i = 1; i <= std::size_t(n); ++i) {
    for (std::size_t j = 1; j <= std::size_t(n); ++j) {
      const double s = vw == 0.0 ? 0.0 : r.ReproductiveValue[i] * r.StableDistribution[j] / vw;
      r.Sensitivity(i, j) = s;
      r.Elasticity(i, j) = vw == 0.0 || r.Lambda == 0.0 ? 0.0 : s * r.Matrix(i, j) / r.Lambda;
    }
  }
  return true;
}

}  // namespace vostrel
