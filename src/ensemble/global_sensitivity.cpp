/*
 * Measures how an outcome's variation splits among a study's parameters. RegressionSensitivity
 * keeps the rows with a finite outcome, standardises them and, through least-squares residuals
 * (normal equations solved by LU), gets standardised slopes, R^2 and partial rank correlations.
 * SobolSensitivity keeps the Saltelli base rows whose evaluations are all finite, estimates first
 * and total indices with SobolEstimate, then repeats the estimate on bootstrap resamples drawn
 * from its own seed and takes percentiles of them as intervals. OutcomeVariation counts how many
 * finite values differ from the most common one, and VariationWarning words that count.
 */
#include "ensemble/global_sensitivity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "engine/matrix/dense_matrix.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An empty vector has no mean: NaN, which then spreads through Variance and Standardised.
double Mean(const std::vector<double>& v) { return v.empty() ? kNaN : Sum(v) / double(v.size()); }

double Variance(const std::vector<double>& v) {
  const double m = Mean(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  // Sample variance with n - 1; fewer than two values give NaN.
  return v.size() > 1 ? s / double(v.size() - 1) : kNaN;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = Mean(a), mb = Mean(b);
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  // A constant vector has no correlation, so NaN rather than a division by zero.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : kNaN;
}

// Ranks from 1, ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  // Example: {3, 1, 3} sorts to indices 1, 0, 2; the two 3s span positions 1 to 2, so each gets (1
  // + 2) / 2 + 1 = 2.5, and the 1 gets 1.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  std::vector<double> ranks(v.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    const double rank = (double(i) + double(j)) / 2 + 1;
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = rank;
    i = j + 1;
  }
  return ranks;
}

// Least squares of y on the columns (with an intercept); the residuals, or empty when the
// columns are collinear.
std::vector<double> Residuals(const std::vector<std::vector<double>>& columns, const std::vector<double>& y) {
  const int k = int(columns.size()) + 1;
  const std::size_t n = y.size();
  // Column 0 is the intercept, all ones; with no columns the residuals are y minus its mean.
  auto column = [&](int c, std::size_t i) { return c == 0 ? 1.0 : columns[std::size_t(c - 1)][i]; };
  TDenseMatrix xtx(k);
  std::vector<double> xty(std::size_t(k), 0.0);
  for (int a = 0; a < k; ++a) {
    for (std::size_t i = 0; i < n; ++i) xty[std::size_t(a)] += column(a, i) * y[i];
    for (int b = 0; b < k; ++b)
      for (std::size_t i = 0; i < n; ++i) xtx(a, b) += column(a, i) * column(b, i);
  }
  // Solves the normal equations X'X beta = X'y; a singular X'X gives the empty result that callers
  // treat as not computable.
  const TLuDecomposition lu(xtx);
  if (!lu.Regular()) return {};
  const std::vector<double> beta = lu.Solve(xty);
  std::vector<double> residuals(n);
  for (std::size_t i = 0; i < n; ++i) {
    double fit = 0;
    for (int a = 0; a < k; ++a) fit += beta[std::size_t(a)] * column(a, i);
    residuals[i] = y[i] - fit;
  }
  return residuals;
}

std::vector<double> Standardised(std::vector<double> v) {
  const double m = Mean(v), s = std::sqrt(Variance(v));
  // A constant vector, or one of fewer than two values (NaN deviation), becomes all zeros instead
  // of NaN.
  for (double& x : v) x = s > 0 ? (x - m) / s : 0.0;
  return v;
}

}  // namespace

TRegressionSensitivity RegressionSensitivity(const TDesign& x, const std::vector<double>& y) {
  TRegressionSensitivity r;
  const std::size_t k = x.empty() ? 0 : x.front().size();
  // The rows with an outcome, as columns.
  std::vector<std::vector<double>> columns(k);
  std::vector<double> out;
  // Rows past the shorter of x and y are ignored, as are rows whose outcome is NaN or infinite.
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    if (!std::isfinite(y[i])) continue;
    for (std::size_t p = 0; p < k; ++p) columns[p].push_back(x[i][p]);
    out.push_back(y[i]);
  }
  r.Samples = int(out.size());
  r.Src.assign(k, kNaN);
  r.Prcc.assign(k, kNaN);
  r.RSquared = kNaN;
  // Needs at least k + 3 usable rows, e.g. 5 for two parameters; below that every index stays NaN.
  if (out.size() < k + 3) return r;
  // Standardised regression: the slopes on standardised columns.
  std::vector<std::vector<double>> z(k);
  for (std::size_t p = 0; p < k; ++p) z[p] = Standardised(columns[p]);
  const std::vector<double> zy = Standardised(out);
  const std::vector<double> residuals = Residuals(z, zy);
  if (!residuals.empty()) {
    double ss = 0, total = 0;
    for (std::size_t i = 0; i < zy.size(); ++i) {
      ss += residuals[i] * residuals[i];
      total += zy[i] * zy[i];
    }
    // Residuals and outcome are standardised, so R^2 is 1 - SSres / SStot; a constant outcome
    // (total 0) gives NaN.
    r.RSquared = total > 0 ? 1 - ss / total : kNaN;
    // Each slope: the partial regression of the outcome on the column's part that the others
    // do not explain (Frisch-Waugh), which equals the joint least-squares slope.
    for (std::size_t p = 0; p < k; ++p) {
      std::vector<std::vector<double>> others;
      for (std::size_t q = 0; q < k; ++q)
        if (q != p) others.push_back(z[q]);
      // rx and ry are regressed on the same columns, so both are empty or neither; when empty the
      // loop adds nothing, sxx stays 0 and Src stays NaN.
      const std::vector<double> rx = Residuals(others, z[p]), ry = Residuals(others, zy);
      double sxy = 0, sxx = 0;
      for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += rx[i] * ry[i];
        sxx += rx[i] * rx[i];
      }
      if (sxx > 0) r.Src[p] = sxy / sxx;
    }
  }
  // Partial rank correlations.
  std::vector<std::vector<double>> ranks(k);
  for (std::size_t p = 0; p < k; ++p) ranks[p] = Ranks(columns[p]);
  const std::vector<double> yRanks = Ranks(out);
  for (std::size_t p = 0; p < k; ++p) {
    std::vector<std::vector<double>> others;
    for (std::size_t q = 0; q < k; ++q)
      if (q != p) others.push_back(ranks[q]);
    const std::vector<double> rx = Residuals(others, ranks[p]), ry = Residuals(others, yRanks);
    // The correlation of rank residuals; NaN when the other ranks explain this parameter's ranks
    // or the outcome's completely.
    if (!rx.empty() && !ry.empty()) r.Prcc[p] = Correlation(rx, ry);
  }
  return r;
}

namespace {

struct TSobolPoint {
  double First = kNaN, Total = kNaN;
};

// The indices over the base rows `rows` (with repetitions for a bootstrap resample).
std::vector<TSobolPoint> SobolEstimate(const TSaltelliDesign& d, const std::vector<double>& y,
                                       const std::vector<int>& rows, double& variance) {
  std::vector<double> all;
  for (int r : rows) {
    all.push_back(y[std::size_t(d.A(r))]);
    all.push_back(y[std::size_t(d.B(r))]);
  }
  // The variance is taken over the A and B outcomes together, 2 * rows values.
  variance = Variance(all);
  // Centred outcomes: the estimators' expectations stay, their variance drops.
  const double centre = Mean(all);
  std::vector<TSobolPoint> points(std::size_t(d.Parameters));
  // Without variance every index stays NaN, the TSobolPoint default.
  if (!(variance > 0)) return points;
  for (int p = 0; p < d.Parameters; ++p) {
    double first = 0, total = 0;
    for (int r : rows) {
      const double a = y[std::size_t(d.A(r))] - centre, b = y[std::size_t(d.B(r))] - centre,
                   ab = y[std::size_t(d.AB(p, r))] - centre;
      // First order: the mean of f(B) * (f(AB_p) - f(A)) over V; total: the mean of (f(A) -
      // f(AB_p))^2 over 2V.
      first += b * (ab - a);
      total += (a - ab) * (a - ab);
    }
    points[std::size_t(p)].First = first / double(rows.size()) / variance;
    points[std::size_t(p)].Total = total / (2.0 * double(rows.size())) / variance;
  }
  return points;
}

double Percentile(std::vector<double> v, double q) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); }), v.end());
  if (v.empty()) return kNaN;
  std::sort(v.begin(), v.end());
  // Linear interpolation between sorted values: for {1, 2, 3, 4, 5} and q = 0.025, at = 0.1 and
  // the result is 1.1.
  const double at = q * double(v.size() - 1);
  const std::size_t lo = std::size_t(std::floor(at)), hi = std::min(v.size() - 1, lo + 1);
  return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

}  // namespace

TSobolSensitivity SobolSensitivity(const TSaltelliDesign& d, const std::vector<double>& y, int resamples,
                                   uint64_t seed) {
  TSobolSensitivity s;
  s.Index.resize(std::size_t(d.Parameters));
  // The base rows whose every evaluation gave a number.
  std::vector<int> rows;
  // `y` needs Base * (Parameters + 2) entries; a base row counts only if its A, B and every AB
  // value are finite.
  for (int r = 0; r < d.Base; ++r) {
    bool finite = std::isfinite(y[std::size_t(d.A(r))]) && std::isfinite(y[std::size_t(d.B(r))]);
    for (int p = 0; p < d.Parameters && finite; ++p) finite = std::isfinite(y[std::size_t(d.AB(p, r))]);
    if (finite) rows.push_back(r);
  }
  s.Rows = int(rows.size());
  // With fewer than two usable rows no variance exists, so all six numbers of every index are NaN.
  if (rows.size() < 2) {
    for (TSobolIndex& i : s.Index) i = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    return s;
  }
  const std::vector<TSobolPoint> estimate = SobolEstimate(d, y, rows, s.Variance);
  std::vector<std::vector<double>> firsts(std::size_t(d.Parameters)), totals(std::size_t(d.Parameters));
  TStudyRandom random(seed);
  std::vector<int> resample(rows.size());
  s.Resamples = resamples;
  for (int b = 0; b < resamples; ++b) {
    // Each resample draws rows.size() base rows with replacement from the usable ones, so the
    // intervals repeat for the same seed.
    for (int& r : resample) r = rows[std::size_t(random.Below(int(rows.size())))];
    double variance = 0;
    const std::vector<TSobolPoint> e = SobolEstimate(d, y, resample, variance);
    // Without variation the indices are undefined; the intervals come from the other resamples.
    if (!(variance > 0)) ++s.Dropped;
    for (int p = 0; p < d.Parameters; ++p) {
      firsts[std::size_t(p)].push_back(e[std::size_t(p)].First);
      totals[std::size_t(p)].push_back(e[std::size_t(p)].Total);
    }
  }
  for (int p = 0; p < d.Parameters; ++p) {
    TSobolIndex& i = s.Index[std::size_t(p)];
    i.First = estimate[std::size_t(p)].First;
    i.Total = estimate[std::size_t(p)].Total;
    i.FirstLow = Percentile(firsts[std::size_t(p)], 0.025);
    i.FirstHigh = Percentile(firsts[std::size_t(p)], 0.975);
    i.TotalLow = Percentile(totals[std::size_t(p)], 0.025);
    i.TotalHigh = Percentile(totals[std::size_t(p)], 0.975);
  }
  return s;
}

// Example: of 512 values, 25 differing is barely (500 < 512) and 26 is not (520); no values is
// never barely.
bool TOutcomeVariation::Barely() const { return Values > 0 && 20 * Differing < Values; }

TOutcomeVariation OutcomeVariation(const std::vector<double>& y) {
  std::vector<double> values;
  for (double x : y)
    if (std::isfinite(x)) values.push_back(x);
  std::sort(values.begin(), values.end());
  TOutcomeVariation v;
  v.Values = int(values.size());
  int most = 0;
  for (std::size_t i = 0; i < values.size();) {
    std::size_t j = i;
    while (j < values.size() && values[j] == values[i]) ++j;
    // A strict comparison keeps the smallest value among equally common ones; with no finite
    // values Common stays 0 and Differing 0.
    if (int(j - i) > most) {
      most = int(j - i);
      v.Common = values[i];
    }
    i = j;
  }
  v.Differing = v.Values - most;
  return v;
}

std::string VariationWarning(const TOutcomeVariation& v) {
  if (!v.Barely()) return {};
  const std::string common = ReadingNumberText(v.Common);
  if (v.Differing == 0) return "does not vary: all " + std::to_string(v.Values) + " values are " + common +
                               "; it has no indices";
  return "barely varies: only " + std::to_string(v.Differing) + " of " + std::to_string(v.Values) + " values " +
         (v.Differing == 1 ? "differs" : "differ") + " from " + common +
         "; its indices rest on so few values that they are not reliable";
}

}  // namespace vostrel
