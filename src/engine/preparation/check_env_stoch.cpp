#include "engine/preparation/check_env_stoch.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "engine/analysis/eigen_matrices.h"
#include "engine/run/run_setup.h"
#include "model/vostrel.h"
#include "util/run_reporter.h"
#include "util/floating_point.h"

namespace vostrel {

namespace {

// A normal deviate beyond 2.055 standard deviations (2% on each side) counts as likely.
constexpr double kLikelyDeviation = 2.055;

struct TWarningCounts {
  int overMax = 0;         // survivals whose st. dev. reaches the largest possible
  int highDev = 0;         // survivals whose st. dev. exceeds the survival or its complement
  int pooledOverMax = 0;   // stages whose pooled variance reaches the largest possible
  int highPooled = 0;      // stages whose pooled st. dev. is large for their total survival
  int truncationProne = 0; // normal deviates that would often leave the range
  int totalSurvival = 0;   // stages with a total survival of 1 and a pooled variance
};

// A normal deviate of mean v and st. dev. s that often leaves 0..1 (v away from the middle).
bool OftenOutside01(DistType dist, double v, double s) {
  return dist == DistType::Normal && (v < 0.4 || v > 0.6) &&
         (v - kLikelyDeviation * s < 0.0 || v + kLikelyDeviation * s > 1.0);
}

void CheckElements(const TVostrel& model, int stages, const MatrixX& TMatr, const MatrixX& TSDMatr,
                   TPotentialTruncations& result, TWarningCounts& w) {
  const TCDoubleMatrix& constraints = model.ConstraintsMatrix;
  for (int i = 1; i <= stages; ++i)
    for (int j = 1; j <= stages; ++j) {
      const double v = float(TMatr[i][j]);
      const double s = float(TSDMatr[i][j]);
      const double c = constraints.Row(uint32_t(i))[j];
      if (c < 0.999999) {
        if (v > 0.0 && s > 0.0) ++result.potentialtrunc0only;
        if (model.Distrib == DistType::Normal && v - kLikelyDeviation * s < 0.0) ++w.truncationProne;
        continue;
      }
      if (v > 0.0 && s > 0.0) ++result.potentialtrunc01;
      if (v > 0.0) ++result.potentialtruncDD;
      const double maxSD = (v > 0.0 && v < 1.0) ? std::sqrt(v * (1.0 - v)) : 0.0;
      if (s >= maxSD && s > 0.0)
        ++w.overMax;
      else if (OftenOutside01(model.Distrib, v, s))
        ++w.truncationProne;
      else if (!model.PoolVar && (s > v || s > 1.0 - v))
        ++w.highDev;
    }
}

// With pooled variances: the total survival of every source stage and its pooled variance.
void CheckPooledStages(const TVostrel& model, int stages, const MatrixX& TMatr, const MatrixX& TSDMatr,
                       TWarningCounts& w) {
  const TCDoubleMatrix& constraints = model.ConstraintsMatrix;
  for (int j = 1; j <= stages; ++j) {
    double T = 0.0, sdSum = 0.0;
    for (int i = 1; i <= stages; ++i)
      if (constraints.Row(uint32_t(i))[j] >= 0.5) {
        T += float(TMatr[i][j]);
        sdSum += float(TSDMatr[i][j]);
      }
    const double V = sdSum * sdSum;  // sum over all pairs of sd(i) sd(k)
    if (!(V > 0.0)) continue;
    if (T >= 0.99999999) ++w.totalSurvival;
    const double s = std::sqrt(V);
    if (T * (1.0 - T) > V) {
      if (OftenOutside01(model.Distrib, T, s))
        ++w.truncationProne;
      else if (s > T || s > 1.0 - T)
        ++w.highPooled;
    } else {
      ++w.pooledOverMax;
    }
  }
}

void GiveWarnings(const TWarningCounts& w, TRunReporter& reporter) {
  if (w.overMax == 1)
    reporter.RunWarning("Standard deviation of a survival is overestimated.");
  else if (w.overMax >= 2)
    reporter.RunWarning("Standard deviations of " + std::to_string(w.overMax) + " survivals are overestimated.");
  else if (w.highDev > 0)
    reporter.RunWarning("Some standard deviations may have been overestimated.");

  if (w.pooledOverMax == 1)
    reporter.RunWarning("Pooled variance of a stage is overestimated.");
  else if (w.pooledOverMax >= 2)
    reporter.RunWarning("Pooled variances of " + std::to_string(w.pooledOverMax) + " stages are overestimated.");
  else if (w.highPooled > 0)
    reporter.RunWarning("Some pooled variances may have been overestimated.");

  if (w.truncationProne > 0) reporter.RunWarning("Use lognormal distribution to minimize truncations");
  if (w.totalSurvival > 0) reporter.RunWarning("Pooled variance will be assumed zero because total survival=1");
}

}  // namespace

TPotentialTruncations CheckEnvStoch(const TVostrel& model, const TRunSetup& setup, MatrixX& TMatr, MatrixX& TSDMatr,
                                    TRunReporter& reporter) {
  TPotentialTruncations result;
  TWarningCounts w;
  for (int m = 1; m <= setup.Pops; ++m) {
    const TPopulation& pop = model.PopList.Item(m);
    MakePopMatr(model, model.StMat[std::size_t(pop.Matrix)], TMatr, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec,
                pop.RelSur);
    MakeSDMatr(model, model.SDevMat[std::size_t(pop.SDMatrix)], TSDMatr, pop.RelFVarFileNo, pop.RelSVarFileNo, 1,
               pop.RelVarFec, pop.RelVarSur);
    CheckElements(model, setup.Stages, TMatr, TSDMatr, result, w);
    if (model.PoolVar) CheckPooledStages(model, setup.Stages, TMatr, TSDMatr, w);
  }
  GiveWarnings(w, reporter);
  ResetFloatingPoint();
  return result;
}

}  // namespace vostrel
