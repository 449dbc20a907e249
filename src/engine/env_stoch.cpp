// Environmental stochasticity: the standard normal deviates of a time step, the drawing of a
// population's vital rates around the matrix of the step, and the correction that keeps the
// matrix consistent with its constraints.

#include <cmath>

#include "engine/correlation.h"
#include "engine/eigen_matrices.h"
#include "engine/random_math.h"
#include "engine/sim_worker.h"
#include "model/vostrel.h"
#include "util/errors.h"

namespace vostrel {

namespace {

// An element counts as a survival from this share of its constraints cell on, and as a pure
// survival (whose lognormal is mirrored below 1) from the second.
constexpr double kSurvivalCell = 0.5;
constexpr double kPureSurvivalCell = 0.9999;

}  // namespace

void TSimWorker::DrawEnvironmentalDeviates() {
  const int P = S.Pops;
  // One cycle per independent group: F, S and K together; F and S apart from K; all apart.
  const int cycles = int(M.CorrWithin) + 1;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    if (S.Stochastic)
      CorrelatedDeviates(rng, S.corrtype, S.C, P, TempArray.data(), Rt1.data());
    else
      for (int m = 1; m <= P; ++m) Rt1[m] = 0.0;
    if (cycle == 1) Rt3 = Rt1;
    if ((cycle == 1 && M.CorrWithin == CorrWithinKind::FSK) || cycle == 2) Rt2 = Rt1;
  }

  // Correlated local catastrophes strike populations together through these deviates.
  if (M.Cat1().CatType() == CatKind::CatCorr && !M.Cat1().Effect().Empty())
    CorrelatedDeviates(rng, MEDCORR, S.C, P, TempArray.data(), Rt4.data());
  if (M.Cat2().CatType() == CatKind::CatCorr && !M.Cat2().Effect().Empty())
    CorrelatedDeviates(rng, MEDCORR, S.C, P, TempArray.data(), Rt5.data());
}

void TSimWorker::EnvStoch(int m) {
  const TPopulation& pop = M.PopList.Item(m);
  const int St = S.Stages;
  const DistType dist = M.Distrib;

  MakeSDMatr(M, M.SDevMat[std::size_t(pop.SDMatrix)], TSDMatr, pop.RelFVarFileNo, pop.RelSVarFileNo,
             TimeStep, pop.RelVarFec, pop.RelVarSur);
  const double Rtf = Rt1[m];
  double Rts;
  switch (M.CorrWithin) {
    case CorrWithinKind::FSK:
    case CorrWithinKind::FSS:
      Rts = Rt1[m];
      break;
    case CorrWithinKind::SSS:
      Rts = Rt2[m];
      break;
    default:
      throw Exception("EnvStoch: unknown corrwithin");
  }

  VitalRateCatastrophe(m);

  // Only elements with a positive value and a positive standard deviation vary.
  auto varies = [&](int i, int j) { return TMatr[i][j] > 0.0 && TSDMatr[i][j] > 0.0; };
  auto cell = [&](int i, int j) { return CurrentConstraints[i][j]; };
  // A fecundity element varies with the fecundity deviate, never mirrored.
  auto drawFecundity = [&](int i, int j) {
    TMatr[i][j] = Deviate(dist, false, Rtf, float(TSDMatr[i][j]), TMatr[i][j]);
  };
  auto drawSurvival = [&](int i, int j, double dev) {
    TMatr[i][j] = Deviate(dist, cell(i, j) >= kPureSurvivalCell, dev, float(TSDMatr[i][j]), TMatr[i][j]);
  };

  if (S.Override) {
    for (int i = 1; i <= St; ++i)
      for (int j = 1; j <= St; ++j)
        if (varies(i, j)) drawFecundity(i, j);
  } else if (M.NegSurvCorr) {
    for (int j = 1; j <= St; ++j) {
      // The largest survival of the stage moves against the others.
      int L = 0;
      double largest = 0.0;
      for (int i = 1; i <= St; ++i) {
        const double part = cell(i, j) * TMatr[i][j];
        if (part > largest) {
          largest = part;
          L = i;
        }
      }
      for (int i = 1; i <= St; ++i) {
        if (!varies(i, j)) continue;
        if (cell(i, j) >= kSurvivalCell)
          drawSurvival(i, j, i == L ? -Rts : Rts);
        else
          drawFecundity(i, j);
      }
    }
  } else if (M.PoolVar) {
    for (int j = 1; j <= St; ++j) {
      // The survivals of a stage vary as one total whose standard deviation is that of the sum
      // of fully correlated survivals: V = sum over all pairs of sd(i) sd(k) = (sum of sd)^2.
      double T = 0.0, sdSum = 0.0;
      int pure = 0, count = 0;
      for (int i = 1; i <= St; ++i) {
        if (cell(i, j) < kSurvivalCell) continue;
        T += TMatr[i][j];
        sdSum += TSDMatr[i][j];
        ++count;
        if (cell(i, j) >= kPureSurvivalCell) ++pure;
      }
      const double V = sdSum * sdSum;
      if (T > 0.0 && V > 0.0) {
        const double drawn = Deviate(dist, pure == count, Rts, float(std::sqrt(V)), T);
        for (int i = 1; i <= St; ++i)
          if (cell(i, j) >= kSurvivalCell && varies(i, j)) TMatr[i][j] = TMatr[i][j] * drawn / T;
      }
      for (int i = 1; i <= St; ++i)
        if (cell(i, j) < kSurvivalCell && varies(i, j)) drawFecundity(i, j);
    }
  } else {
    for (int i = 1; i <= St; ++i)
      for (int j = 1; j <= St; ++j) {
        if (!varies(i, j)) continue;
        if (cell(i, j) >= kSurvivalCell)
          drawSurvival(i, j, Rts);
        else
          drawFecundity(i, j);
      }
  }

  ConsistencyCheck(true);

  // Survival diagnostic, reported at the end of the run.
  const long double s11 = TMatr[1][1];
  Diag.MeanSurv += s11;
  Diag.VarSurv += s11 * s11;
  ++Diag.Nvar;
}

void TSimWorker::ConsistencyCheck(bool report) {
  const int St = S.Stages;
  for (int j = 1; j <= St; ++j) {
    double survivalSum = 0.0;
    for (int i = 1; i <= St; ++i) {
      double& a = TMatr[i][j];
      if (a < 0.0) {
        a = 0.0;
        if (report) Diag.TruncCount0.Add();
      }
      if (S.Override) continue;
      const double c = CurrentConstraints[i][j];
      if (c * a > 1.0) {
        a = 1.0 / c;
        if (report)
          Diag.TruncCount1.Add();
        else
          Diag.TruncCountDD.Add();
      }
      survivalSum += c * a;
    }
    if (survivalSum > 1.0) {
      // Scale the survival parts to a sum of 1, keeping the fecundity parts; the constraints
      // in force follow the new shares.
      for (int i = 1; i <= St; ++i) {
        double& a = TMatr[i][j];
        double& c = CurrentConstraints[i][j];
        if (c > 0.0 && a > 0.0) {
          const double survival = c * a / survivalSum;
          a = (1.0 - c) * a + survival;
          c = survival / a;
        }
      }
      if (report) Diag.TruncCount.Add();
    }
  }
}

}  // namespace vostrel
