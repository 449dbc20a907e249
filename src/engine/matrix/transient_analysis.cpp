#include "engine/matrix/transient_analysis.h"

#include <algorithm>
#include <cmath>

namespace vostrel {

namespace {

double OneNorm(const std::vector<double>& x) {
  double s = 0.0;
  for (double xi : x) s += std::fabs(xi);
  return s;
}

// sup over r > 1 of (r - 1) ||(r I - A^)^-1 x|| (x given) or ||(r I - A^)^-1|| (x empty). For a
// nonnegative A^ the supremum over |z| > 1 lies on the real axis, so a search over r suffices:
// a grid in log(r - 1), then golden-section refinement around the best point. As r -> 1 the
// value tends to `limit` (the inertia, or its upper bound for the matrix norm); it is taken as
// such, because r I - A^ is nearly singular there and a solve loses about eps / (r - 1) of
// relative accuracy, so the grid stops at r - 1 = e^-14 (about 1e-6). As r grows the value tends
// to ||x|| = 1 (to ||I|| = 1 for the matrix norm), so the supremum is at least 1; at the grid's
// end, r - 1 = e^12, a start that shrinks in its first step still falls short of 1 by about
// 1e-6, so that limit too is taken exactly.
double KreissSupremum(const TDenseMatrix& standardised, const std::vector<double>& x, double limit,
                      const TAnalysisProgress& progress, const char* what) {
  const int n = standardised.n;
  const double from = -14.0, to = 12.0;
  const int points = 150, refinements = 60;
  const int evaluations = 1 + points + 2 * refinements + 1;
  int evaluated = 0;
  auto value = [&](double s) {
    if (progress) progress(what, evaluated++, evaluations);
    const double r = 1.0 + std::exp(s);
    TDenseMatrix shifted = standardised.Scaled(-1.0);
    for (int i = 0; i < n; ++i) shifted(i, i) += r;
    const TLuDecomposition lu(shifted);
    if (!lu.Regular()) return 0.0;
    const double norm = x.empty() ? lu.Inverse().MaxColumnSum() : OneNorm(lu.Solve(x));
    return (r - 1.0) * norm;
  };
  double bestS = to, best = value(to);
  for (int k = 0; k < points; ++k) {
    const double s = from + (to - from) * k / (points - 1);
    const double f = value(s);
    if (f > best) {
      best = f;
      bestS = s;
    }
  }
  const double step = (to - from) / (points - 1);
  double lo = bestS - step, hi = bestS + step;
  const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int k = 0; k < refinements; ++k) {
    const double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
    if (value(a) > value(b))
      hi = b;
    else
      lo = a;
  }
  return std::max({best, value(0.5 * (lo + hi)), limit, 1.0});
}

}  // namespace

TTransientAnalysis AnalyseTransients(const TDenseMatrix& matrix, double lambda, const std::vector<double>& w,
                                     const std::vector<double>& v, const std::vector<double>& start, int steps,
                                     const TAnalysisProgress& progress) {
  TTransientAnalysis r;
  const int n = matrix.n;
  const TDenseMatrix standardised = matrix.Scaled(1.0 / lambda);
  std::vector<double> x = start.empty() ? w : start;
  const double total = OneNorm(x);
  for (double& xi : x) xi /= total;

  const double vw = Dot(v, w), wNorm = OneNorm(w);
  r.Inertia = Dot(v, x) * wNorm / vw;
  r.InertiaUpper = *std::max_element(v.begin(), v.end()) * wNorm / vw;
  r.InertiaLower = *std::min_element(v.begin(), v.end()) * wNorm / vw;
  r.ReactivityBound = standardised.MaxColumnSum();
  r.FirstStepAttenuationBound = standardised.MinColumnSum();

  // Powers of A^ over time: the case by vector products, the bounds by matrix products.
  TDenseMatrix power = TDenseMatrix::Identity(n);
  r.Case.assign(1, 1.0);
  r.Upper.assign(1, 1.0);
  r.Lower.assign(1, 1.0);
  // Time 0 counts: a population that only declines has a maximal amplification of 1.
  r.MaxAmplification = r.MaxAmplificationBound = 1.0;
  r.MaxAttenuation = r.MaxAttenuationBound = 1.0;
  for (int t = 1; t <= steps; ++t) {
    if (progress) progress("transient bounds over time", t - 1, steps);
    x = standardised * x;
    power = standardised * power;
    const double growth = OneNorm(x);
    r.Case.push_back(growth);
    r.Upper.push_back(power.MaxColumnSum());
    r.Lower.push_back(power.MinColumnSum());
    if (t == 1) r.FirstStepGrowth = growth;
    r.MaxAmplification = std::max(r.MaxAmplification, growth);
    r.MaxAttenuation = std::min(r.MaxAttenuation, growth);
    r.MaxAmplificationBound = std::max(r.MaxAmplificationBound, r.Upper.back());
    r.MaxAttenuationBound = std::min(r.MaxAttenuationBound, r.Lower.back());
  }
  std::vector<double> n0 = start.empty() ? w : start;
  for (double& xi : n0) xi /= total;
  r.Kreiss = KreissSupremum(standardised, n0, r.Inertia, progress, "Kreiss bound of the starting vector");
  r.KreissBound = KreissSupremum(standardised, {}, r.InertiaUpper, progress, "Kreiss bound over every starting vector");
  return r;
}

}  // namespace vostrel
