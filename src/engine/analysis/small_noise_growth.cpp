#include "engine/analysis/small_noise_growth.h"

#include <cmath>
#include <vector>

namespace vostrel {

namespace {

// One quantity drawn from a deviate: an element, or the pooled survival total of a stage.
// Weight is the sum over the elements it sets of (their share of it) x (their sensitivity).
struct TDrawn {
  bool Survival;  // drawn with the survival deviate, else with the fecundity deviate
  double Sign;    // -1 for a survival drawn against the others of its stage
  bool Mirror;
  double Sd;
  double Mean;
  double Weight;
};

// The quantity as c + kappa exp(mu + b z) (lognormal) or c + b z (normal); b = 0 when it
// does not vary.
struct TShape {
  double Kappa = 1.0, Scale = 0.0, B = 0.0;
};

TShape Shape(DistType dist, const TDrawn& d) {
  TShape s;
  if (dist != DistType::LogNorm) {
    s.B = d.Sign * d.Sd;
    return s;
  }
  if (d.Mean == 0.0 || (d.Mirror && d.Mean >= 1.0)) return s;
  if (d.Mirror && d.Mean > 0.5) {
    // 1 minus a lognormal of mean 1 - mean, which falls as the deviate rises.
    const double w = 1.0 - d.Mean;
    s.Kappa = -1.0;
    s.Scale = w;
    s.B = -d.Sign * std::sqrt(std::log(d.Sd * d.Sd / (w * w) + 1.0));
    return s;
  }
  s.Scale = d.Mean;
  s.B = d.Sign * std::sqrt(std::log(d.Sd * d.Sd / (d.Mean * d.Mean) + 1.0));
  return s;
}

// Covariance of two quantities drawn from the same deviate.
double Covariance(DistType dist, const TShape& a, const TShape& b) {
  if (dist != DistType::LogNorm) return a.B * b.B;
  return a.Kappa * b.Kappa * a.Scale * b.Scale * std::expm1(a.B * b.B);
}

// The quantities of one draw, following the rules of DrawVitalRates.
std::vector<TDrawn> DrawnQuantities(const TGrowthMatrices& g, const TDominantEigen& e) {
  const int St = g.Stages;
  const MatrixX& a = g.Mean;
  const MatrixX& c = g.Constraints;
  auto sd = [&](int i, int j) { return double(float(g.SD[i][j])); };
  auto sens = [&](int i, int j) { return e.Left[std::size_t(i)] * e.Right[std::size_t(j)]; };
  auto varies = [&](int i, int j) { return a[i][j] > 0.0 && g.SD[i][j] > 0.0; };
  std::vector<TDrawn> q;
  auto element = [&](int i, int j, bool survival, double sign) {
    q.push_back({survival, sign, survival && c[i][j] >= kPureSurvivalCell, sd(i, j), a[i][j], sens(i, j)});
  };

  for (int j = 1; j <= St; ++j) {
    if (g.Rules.Override) {
      for (int i = 1; i <= St; ++i)
        if (varies(i, j)) element(i, j, false, 1.0);
      continue;
    }
    int largest = 0;  // the survival drawn against the others, with NegSurvCorr
    if (g.Rules.NegSurvCorr) {
      double part = 0.0;
      for (int i = 1; i <= St; ++i)
        if (c[i][j] * a[i][j] > part) {
          part = c[i][j] * a[i][j];
          largest = i;
        }
    }
    const bool pooled = g.Rules.PoolVar && !g.Rules.NegSurvCorr;  // the draw's order of precedence
    if (pooled) {
      double T = 0.0, sdSum = 0.0, weight = 0.0;
      int pure = 0, count = 0;
      for (int i = 1; i <= St; ++i) {
        if (c[i][j] < kSurvivalCell) continue;
        T += a[i][j];
        sdSum += g.SD[i][j];
        ++count;
        if (c[i][j] >= kPureSurvivalCell) ++pure;
      }
      if (T > 0.0 && sdSum > 0.0) {
        for (int i = 1; i <= St; ++i)
          if (c[i][j] >= kSurvivalCell && varies(i, j)) weight += a[i][j] / T * sens(i, j);
        q.push_back({true, 1.0, pure == count, double(float(std::sqrt(sdSum * sdSum))), T, weight});
      }
    }
    for (int i = 1; i <= St; ++i) {
      if (!varies(i, j)) continue;
      const bool survival = c[i][j] >= kSurvivalCell;
      if (!survival)
        element(i, j, false, 1.0);
      else if (!pooled)
        element(i, j, true, i == largest ? -1.0 : 1.0);
    }
  }
  return q;
}

}  // namespace

double LambdaVariance(const TGrowthMatrices& g, const TDominantEigen& e) {
  const DistType dist = g.Rules.Distrib;
  const bool apart = g.CorrWithin == CorrWithinKind::SSS;  // fecundities and survivals independent
  const std::vector<TDrawn> q = DrawnQuantities(g, e);
  std::vector<TShape> shapes;
  shapes.reserve(q.size());
  for (const TDrawn& d : q) shapes.push_back(Shape(dist, d));
  double tau2 = 0.0;
  for (std::size_t u = 0; u < q.size(); ++u)
    for (std::size_t v = 0; v < q.size(); ++v) {
      if (apart && q[u].Survival != q[v].Survival) continue;
      tau2 += q[u].Weight * q[v].Weight * Covariance(dist, shapes[u], shapes[v]);
    }
  return tau2;
}

double SmallNoiseLogGrowth(double lambda1, double tau2) {
  return std::log(lambda1) - tau2 / (2.0 * lambda1 * lambda1);
}

}  // namespace vostrel
