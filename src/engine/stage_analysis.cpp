#include "engine/stage_analysis.h"

#include <cmath>
#include <vector>

#include "engine/eigen_matrices.h"
#include "engine/eigen_value.h"
#include "engine/eigen_vector.h"
#include "model/vostrel.h"

namespace vostrel {

namespace {

// The stable distribution is rounded to whole individuals; this many give it resolution.
constexpr int32_t kStableResolution = 10000;

std::vector<double> SaveRow(const TVostrel& m, int pop) {
  std::vector<double> row(std::size_t(m.Stages()) + 1);
  for (int i = 1; i <= m.Stages(); ++i) row[std::size_t(i)] = m.StInit(std::size_t(pop), std::size_t(i));
  return row;
}

void RestoreRow(TVostrel& m, int pop, const std::vector<double>& row) {
  for (int i = 1; i <= m.Stages(); ++i) m.StInit(std::size_t(pop), std::size_t(i)) = row[std::size_t(i)];
}

double RowSum(const TVostrel& m, int pop) {
  double sum = 0.0;
  for (int i = 1; i <= m.Stages(); ++i) sum += m.StInit(std::size_t(pop), std::size_t(i));
  return sum;
}

}  // namespace

bool AnalyseStages(TVostrel& model, TStageAnalysisSource source, TStageAnalysis& r) {
  const int n = model.Stages();
  if (n < 2) {
    Information("Not a structured model.");
    return false;
  }
  const bool own = source == TStageAnalysisSource::PopulationMatrix;
  const int popIndex = model.PopIndex;
  TPopulation& pop = model.PopList.Items(popIndex);
  TPopulation& first = model.PopList.Items(1);
  r.Pop = popIndex;
  r.Stages = n;
  r.MatrixIndex = own ? pop.Matrix : model.SMI;
  r.RelFec = own ? pop.RelFec : 1.0f;
  r.RelSur = own ? pop.RelSur : 1.0f;
  r.RefLine = own && (pop.RelFec != 1.0f || pop.RelSur != 1.0f) ? 1 : 0;
  const int evectorPop = own ? popIndex : 0;
  for (Vec1<double>* v : {&r.StableDistribution, &r.ReproductiveValue, &r.InitialDistribution, &r.ResidenceTime})
    v->resize(std::size_t(n));

  // Stable distribution, at a resolution of at least 1 in kStableResolution.
  const std::vector<double> savedRow = SaveRow(model, 1);
  const int32_t savedInitN = first.InitN;
  if (first.InitN < kStableResolution) first.InitN = kStableResolution;
  EVector(model, true, r.MatrixIndex, evectorPop);
  double sum = RowSum(model, 1);
  if (sum == 0.0) sum = 1.0;
  for (int i = 1; i <= n; ++i) r.StableDistribution[std::size_t(i)] = model.StInit(1, std::size_t(i)) / sum;
  first.InitN = savedInitN;

  // Reproductive values relative to stage 1.
  EVector(model, false, r.MatrixIndex, evectorPop);
  double v1 = model.StInit(1, 1);
  if (v1 == 0.0) v1 = 1.0;
  for (int i = 1; i <= n; ++i) r.ReproductiveValue[std::size_t(i)] = model.StInit(1, std::size_t(i)) / v1;
  RestoreRow(model, 1, savedRow);

  // The analysed matrix, the initial distribution and the residence times.
  const MatrixX& stage = model.StMat[std::size_t(r.MatrixIndex)];
  if (own) {
    MakePopMatr(model, stage, model.TMatr, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec, pop.RelSur);
  } else {
    for (std::size_t i = 1; i <= std::size_t(n); ++i)
      for (std::size_t j = 1; j <= std::size_t(n); ++j) model.TMatr(i, j) = stage(i, j);
  }
  double initSum = RowSum(model, popIndex);
  if (initSum <= 0.0) initSum = 1.0;
  r.Matrix.resize(std::size_t(n), std::size_t(n));
  for (std::size_t i = 1; i <= std::size_t(n); ++i) {
    r.InitialDistribution[i] = model.StInit(std::size_t(popIndex), i) / initSum;
    const double d = model.TMatr(i, i);
    r.ResidenceTime[i] = d >= 1.0 ? 0.0 : 1.0 / (1.0 - d);
    for (std::size_t j = 1; j <= std::size_t(n); ++j) r.Matrix(i, j) = model.TMatr(i, j);
  }
  r.Lambda = EValue(model.TMatr, n);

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
