#include "engine/run/vital_rate_draw.h"

#include <cmath>

#include "engine/random/random_math.h"
#include "util/errors.h"

namespace vostrel {

double SurvivalDeviate(CorrWithinKind corrWithin, double rt1, double rt2) {
  switch (corrWithin) {
    case CorrWithinKind::FSK:
    case CorrWithinKind::FSS:
      return rt1;
    case CorrWithinKind::SSS:
      return rt2;
    case CorrWithinKind::NullCorrW:
      break;
  }
  throw Exception("EnvStoch: unknown corrwithin");
}

void DrawVitalRates(const TVitalRateRules& rules, int St, double Rtf, double Rts, const MatrixX& sd,
                    const MatrixX& constraints, MatrixX& matr) {
  const DistType dist = rules.Distrib;
  // Only elements with a positive value and a positive standard deviation vary.
  auto varies = [&](int i, int j) { return matr[i][j] > 0.0 && sd[i][j] > 0.0; };
  auto cell = [&](int i, int j) { return constraints[i][j]; };
  // A fecundity element varies with the fecundity deviate, never mirrored.
  auto drawFecundity = [&](int i, int j) { matr[i][j] = Deviate(dist, false, Rtf, float(sd[i][j]), matr[i][j]); };
  auto drawSurvival = [&](int i, int j, double dev) {
    matr[i][j] = Deviate(dist, cell(i, j) >= kPureSurvivalCell, dev, float(sd[i][j]), matr[i][j]);
  };

  if (rules.Override) {
    for (int i = 1; i <= St; ++i)
      for (int j = 1; j <= St; ++j)
        if (varies(i, j)) drawFecundity(i, j);
  } else if (rules.NegSurvCorr) {
    for (int j = 1; j <= St; ++j) {
      // The largest survival of the stage moves against the others.
      int L = 0;
      double largest = 0.0;
      for (int i = 1; i <= St; ++i) {
        const double part = cell(i, j) * matr[i][j];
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
  } else if (rules.PoolVar) {
    for (int j = 1; j <= St; ++j) {
      // The survivals of a stage vary as one total whose standard deviation is that of the sum
      // of fully correlated survivals: V = sum over all pairs of sd(i) sd(k) = (sum of sd)^2.
      double T = 0.0, sdSum = 0.0;
      int pure = 0, count = 0;
      for (int i = 1; i <= St; ++i) {
        if (cell(i, j) < kSurvivalCell) continue;
        T += matr[i][j];
        sdSum += sd[i][j];
        ++count;
        if (cell(i, j) >= kPureSurvivalCell) ++pure;
      }
      const double V = sdSum * sdSum;
      if (T > 0.0 && V > 0.0) {
        const double drawn = Deviate(dist, pure == count, Rts, float(std::sqrt(V)), T);
        for (int i = 1; i <= St; ++i)
          if (cell(i, j) >= kSurvivalCell && varies(i, j)) matr[i][j] = matr[i][j] * drawn / T;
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
}

TConsistencyCounts CorrectMatrix(int St, bool override, MatrixX& matr, MatrixX& constraints) {
  TConsistencyCounts counts;
  for (int j = 1; j <= St; ++j) {
    double survivalSum = 0.0;
    for (int i = 1; i <= St; ++i) {
      double& a = matr[i][j];
      if (a < 0.0) {
        a = 0.0;
        ++counts.Zeroed;
      }
      if (override) continue;
      const double c = constraints[i][j];
      if (c * a > 1.0) {
        a = 1.0 / c;
        ++counts.Capped;
      }
      survivalSum += c * a;
    }
    if (survivalSum > 1.0) {
      // Scale the survival parts to a sum of 1, keeping the fecundity parts; the constraints
      // in force follow the new shares.
      for (int i = 1; i <= St; ++i) {
        double& a = matr[i][j];
        double& c = constraints[i][j];
        if (c > 0.0 && a > 0.0) {
          const double survival = c * a / survivalSum;
          a = (1.0 - c) * a + survival;
          c = survival / a;
        }
      }
      ++counts.Columns;
    }
  }
  return counts;
}

}  // namespace vostrel
