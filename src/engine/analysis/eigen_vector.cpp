#include "engine/analysis/eigen_vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "config/capacity.h"
#include "engine/analysis/eigen_matrices.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Enough for a subdominant eigenvalue within 0.3 % of the dominant one.
constexpr int kMaxIterations = 10000;
// The largest change of a proportion that still counts as a step of the iteration.
constexpr double kConverged = 1e-13;

using TStageVector = double[MaxMaxStages + 1];

// TMatr := the matrix of population popi (stage matrix stmi with its rates) or, for popi = 0,
// stage matrix stmi itself.
void LoadMatrix(TVostrel& m, int stmi, int popi) {
  if (stmi < 1 || stmi > m.MaxMats())
    throw EAssertionFailed(Format("EVector: stage matrix %d outside 1..%d", {stmi, m.MaxMats()}));
  const MatrixX& stage = m.StMat[std::size_t(stmi)];
  if (popi != 0) {
    const TPopulation& pop = m.PopList.Items(popi);
    MakePopMatr(m, stage, m.TMatr, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec, pop.RelSur);
    return;
  }
  const std::size_t n = std::size_t(m.Stages());
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= n; ++j) m.TMatr(i, j) = stage(i, j);
}

// The earlier population (the last one) whose right eigenvector population b can take over:
// the same matrix, initial abundance and relative-rate texts. 0 when there is none.
int SameSettingsBefore(TVostrel& m, int b) {
  TPopulation& pb = m.PopList.Items(b);
  int found = 0;
  for (int a = 1; a < b; ++a) {
    const TPopulation& pa = m.PopList.Items(a);
    if (pa.Matrix == pb.Matrix && pa.InitN == pb.InitN && SameText(pa.RelFecStr, pb.RelFecStr) &&
        SameText(pa.RelSurStr, pb.RelSurStr))
      found = a;
  }
  return found;
}

// Row b of StInit := v scaled to InitN and rounded.
void WriteStableDistribution(TVostrel& m, int b, int32_t initN, const TStageVector& v) {
  DistributeIndividuals(v, m.Stages(), initN, m.StInit[std::size_t(b)]);
}

// The right or left vector for row b of StInit from TMatr, starting from row b.
void OneVector(TVostrel& m, bool right, int b, int32_t initN) {
  const int n = m.Stages();
  TStageVector v;
  const double* row = m.StInit[std::size_t(b)];
  for (int i = 1; i <= n; ++i) v[i] = right ? 10000.0 * row[i] + 1.0 : double(i);
  PowerIterate(m.TMatr, n, right, v);
  if (!right) {
    double* out = m.StInit[1];
    for (int i = 1; i <= n; ++i) out[i] = v[i];
    return;
  }
  WriteStableDistribution(m, b, initN, v);
}

}  // namespace

// Normalising matters: without it the iteration has to stop when the vector grows or shrinks
// beyond what a double holds, often long before it has converged (after 100 steps the stable
// distribution of a long-lived species, whose second eigenvalue is close to the first, is
// still visibly wrong). The iteration runs until no proportion changes by more than
// kConverged (at most kMaxIterations steps); a step whose elements are not finite or whose
// sum is not positive (a matrix without a positive eigenvalue, or one that extinguishes the
// vector) is discarded and ends it.
void PowerIterate(const MatrixX& t, int n, bool right, double* v) {
  double start = 0.0;
  for (int i = 1; i <= n; ++i) start += v[i];
  if (!(start > 0.0) || !std::isfinite(start)) return;
  for (int i = 1; i <= n; ++i) v[i] /= start;
  TStageVector next;
  for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
    double sum = 0.0;
    for (int i = 1; i <= n; ++i) {
      double e = 0.0;
      for (int j = 1; j <= n; ++j)
        e += v[j] * (right ? t(std::size_t(i), std::size_t(j)) : t(std::size_t(j), std::size_t(i)));
      next[i] = e;
      sum += e;
    }
    if (!(sum > 0.0) || !std::isfinite(sum)) return;
    double change = 0.0;
    for (int i = 1; i <= n; ++i) {
      const double e = next[i] / sum;
      change = std::max(change, std::fabs(e - v[i]));
      v[i] = e;
    }
    if (change <= kConverged) return;
  }
}

void DistributeIndividuals(const double* v, int n, int32_t total, double* row) {
  double d = 0.0;
  for (int i = 1; i <= n; ++i) d += v[i];
  if (d <= 0.0) return;
  int64_t sum = 0;
  int largest = 1;
  for (int i = 1; i <= n; ++i) {
    row[i] = double(RoundHalfEven(double(total) * v[i] / d));
    sum += int64_t(row[i]);
    if (v[i] > v[largest]) largest = i;
  }
  if (sum != total) {
    row[largest] += double(int64_t(total) - sum);
    if (row[largest] < 0.0) row[largest] = 0.0;
  }
}

void EVector(TVostrel& aModel, bool rightEV, int stmi, int popi) {
  if (stmi != 0) {
    if (popi != 0 && aModel.PopList.Items(popi).Matrix != stmi)
      throw EAbort("Error in EVector: matrix does not match Pop.!");
    LoadMatrix(aModel, stmi, popi);
    OneVector(aModel, rightEV, 1, aModel.PopList.Items(1).InitN);
    return;
  }
  if (popi != aModel.Pops) throw EAbort("Error in EVector: matrix=0, but Pop<>pops");
  const std::size_t n = std::size_t(aModel.Stages());
  for (int b = 1; b <= aModel.Pops; ++b) {
    TPopulation& pop = aModel.PopList.Items(b);
    if (rightEV && b >= 2) {
      if (const int a = SameSettingsBefore(aModel, b)) {
        TStageVector v;
        for (std::size_t i = 1; i <= n; ++i) v[i] = aModel.StInit(std::size_t(a), i);
        WriteStableDistribution(aModel, b, pop.InitN, v);
        continue;
      }
    }
    LoadMatrix(aModel, pop.Matrix, b);
    if (!rightEV) {
      OneVector(aModel, false, b, pop.InitN);
      return;  // a left vector always goes to population 1's row: one population only
    }
    OneVector(aModel, true, b, pop.InitN);
  }
}

}  // namespace vostrel
