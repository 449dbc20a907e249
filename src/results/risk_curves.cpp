/*
 * Turns the per-replication results of a run into cumulative probability curves with a band of
 * half-width ksD95(R) around them. FillRiskCurve bins the sorted values chosen by RiskSource,
 * cumulates them from the side the kind measures, and, for decline kinds, converts thresholds to
 * percent decline. FillTimeToCurve reads the crossing-time histograms, interpolates the median
 * time, and can pool neighbouring bins. Both fills refuse fewer than four replications and store
 * single values in fixed series slots that the numbers report reads.
 */
#include "results/risk_curves.h"

#include <algorithm>

#include "model/vostrel.h"
#include "results/plot_series.h"
#include "results/risk_measures.h"
#include "results/scale_info.h"
#include "util/output.h"

namespace vostrel {

namespace {

bool IsExplosionKind(PlotKind kind) { return kind == pIntExp || kind == pTerExp; }
bool IsDeclineKind(PlotKind kind) { return kind == pIntDec || kind == pTerDec; }

// The sorted per-replication values a risk curve is made of.
const ArrayPtrR& RiskSource(const TVostrel& model, PlotKind kind) {
  // Interval kinds use the per-replication minima, or the maxima for explosion. The terminal kinds
  // fall to the default and use the final values.
  switch (kind) {
    case pHarvestRisk: return model.HarvMinima;
    case pIntExt:
    case pIntDec: return model.PopMinima;
    case pIntExp: return model.PopMaxima;
    default: return model.PopTermina;
  }
}

// Percent decline needs an initial total to decline from.
bool CanMeasureDecline(const TVostrel& model, double& n0, bool warn) {
  // Decline is refused when no population is in the total, or when the initial total is below 0.5
  // and so rounds to no individuals.
  n0 = InitialTotalCounted(model);
  const bool anyInTotal = PopulationsInTotal(model) > 0;
  if (anyInTotal && n0 >= 0.5) return true;
  if (warn) Information(anyInTotal ? "Initial abundance is zero!" : "No populations are included in summation!");
  return false;
}

}  // namespace

// Fewer than four replications are refused; the message is given only under warn.
bool EnoughReplications(const TVostrel& model, bool warn) {
  if (model.Replication >= 4) return true;
  if (warn) Information("Too few replications (at least 4 are needed).");
  return false;
}

bool FillRiskCurve(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, TPlotSeries& s, bool warn) {
  if (!EnoughReplications(model, warn)) return false;
  const int R = model.Replication;
  const bool explosion = IsExplosionKind(kind);
  const bool decline = IsDeclineKind(kind);
  double n0 = 0;
  if (decline && !CanMeasureDecline(model, n0, warn)) return false;
  const ArrayPtrR& V = RiskSource(model, kind);
  // Extinction-like curves count a value into the bin above it, so that a threshold is
  // "at or below".
  const double h = kind == pHarvestRisk || explosion ? 0.0 : 0.9999;

  // V is indexed from 1 to R and sorted, so V[1] is the minimum and V[R] the maximum. A user range
  // is used only by non-decline kinds without autoscale. Its maximum applies only if positive and
  // not above the data maximum, its minimum only if non-negative and below it. The resulting range
  // is written back.
  double lo = V[1], hi = V[std::size_t(R)];
  if (!decline && !scaleInfo.AutoScale) {
    if (scaleInfo.xMaximum > 0 && scaleInfo.xMaximum <= hi) hi = scaleInfo.xMaximum;
    if (scaleInfo.xMinimum >= 0 && scaleInfo.xMinimum < V[std::size_t(R)]) lo = scaleInfo.xMinimum;
    scaleInfo.xMinimum = lo;
    scaleInfo.xMaximum = hi;
  }
  // There are at most R points and no more than the whole units in the range. With R=1000, lo=0
  // and hi=49, count is 50, f=1, and there is one bin per unit.
  int count = std::min(R, MaxSeriesPoint);
  if (count > hi - lo + 1) count = int(RoundHalfEven(hi - lo + 1));
  // A user range whose ends cross holds no value; it still has its one point.
  count = std::max(count, 1);
  const double f = (count - 1) / (hi - lo == 0 ? 1.0 : hi - lo);

  // The buffers are cleared in full because bin counts are accumulated into YMid.
  for (int k = 0; k <= MaxSeriesPoint; ++k) s.YMid[k] = s.YUpp[k] = s.YLow[k] = 0;
  int zeros = 0, outside = 0;
  for (int r = 1; r <= R; ++r) {
    const double v = V[std::size_t(r)];
    if (v == 0) ++zeros;
    // Values outside the range on the side where cumulation starts are added to the start: below
    // lo for extinction-like kinds, above hi for explosion. Values on the far side are dropped.
    if (v < lo || v > hi) {
      if ((v < lo) != explosion) ++outside;
      continue;
    }
    // With h=0.9999, lo=0 and f=1, v=2.3 falls in bin 3 and v=3 also in bin 3, so bin k holds
    // values in (k-1, k]. With h=0, v=2.3 falls in bin 2.
    const int bin = std::clamp(int((v - lo) * f + h), 0, count - 1);
    s.YMid[bin] += 1;
  }

  double c = outside;
  // X[k] is lo+k/f. Explosion cumulates from the top bin downward, so its curve is the share of
  // replications that reach at least x.
  auto cumulate = [&](int k) {
    s.X[k] = k == 0 ? lo : lo + k / f;
    c += s.YMid[k];
    s.YMid[k] = c / R;
  };
  if (explosion) {
    for (int k = count - 1; k >= 0; --k) cumulate(k);
  } else {
    for (int k = 0; k < count; ++k) cumulate(k);
  }

  if (decline) {
    // With n0=200, an abundance of 150 becomes a 25% decline, and abundances above n0 become 0%. A
    // final point at 0% with probability 1 is appended, or the last x becomes 0 when the buffer is
    // full.
    for (int k = 0; k < count; ++k) s.X[k] = std::max(0.0, (n0 - s.X[k]) * 100 / n0);
    if (count < MaxSeriesPoint) {
      s.X[count] = 0;
      s.YMid[count] = 1;
      ++count;
    } else {
      s.X[count - 1] = 0;
    }
  }

  const double ks = ksD95(R);
  for (int k = 0; k < count; ++k) {
    s.YTop[k] = std::min(1.0, s.YMid[k] + ks);
    s.YBot[k] = std::max(0.0, s.YMid[k] - ks);
  }
  s.PlusMinus = true;
  s.Count = uint16_t(count);

  // Single values for the reports.
  if (!explosion && R >= 10) {
    s.YLow[0] = ks;
    s.YLow[1] = double(zeros) / R;
  }
  if (kind == pIntExt) {
    double sum = 0;
    for (int r = 1; r <= R; ++r) sum += model.PopMinima[std::size_t(r)];
    // The mean of the interval minima over all replications, which the numbers report prints as
    // the expected minimum abundance.
    s.YUpp[0] = sum / R;
  }
  return true;
}

bool FillTimeToCurve(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, TPlotSeries& s, bool warn) {
  if (!EnoughReplications(model, warn)) return false;
  const bool extinction = kind == pTimExt;
  if (warn && (extinction ? model.DnLevelChanged : model.UpLevelChanged))
    Complain("Warning: Threshold level has been changed; it may not be consistent with results");
  const int R = model.Replication;
  // The step is at least 1. Bin 0 of the histogram is not read, so bins run from 1. With
  // MaxDur=100 and step 2, count is 50.
  const int step = std::max<int>(1, model.StepSize);
  const auto& bins = extinction ? model.ExtinctTime : model.ExplodeTime;
  // The histograms have 51 bins, whatever step size a file claims.
  int count = std::min((model.MaxDur + step - 1) / step, int(bins.size()) - 1);
  count = std::max(count, 0);
  s.PlusMinus = false;

  // The curve and the median time to the crossing.
  int64_t crossed = 0;
  double median = 0;
  bool medianFound = false;
  // YMid is the probability of the bin and YTop the cumulative probability. The median
  // interpolates linearly to 0.5: with the previous point 0.4 at x=3 and 0.6 at x=4, the median is
  // 3+0.1/0.2=3.5.
  for (int k = 0; k < count; ++k) {
    s.X[k] = double(k + 1) * step;
    s.YMid[k] = double(bins[std::size_t(k) + 1]) / R;
    crossed += bins[std::size_t(k) + 1];
    const double c = double(crossed) / R;
    s.YTop[k] = std::min(1.0, c);
    if (!medianFound && c >= 0.5) {
      medianFound = true;
      if (c == 0.5) {
        median = s.X[k];
      } else {
        const double x0 = k > 0 ? s.X[k - 1] : 0.0;
        const double y0 = k > 0 ? s.YTop[k - 1] : 0.0;
        median = x0 + (0.5 - y0) * (s.X[k] - x0) / (c - y0);
      }
    }
  }
  // The reference line is 2 when a median was found and 1 otherwise.
  s.RefLine = median > 0 ? 2 : 1;

  // Pooling of neighbouring bins.
  if (scaleInfo.Index >= 2) {
    // Bins are pooled by p, at most count/2, and the value used is written back to Index. With
    // count 50 and Index 5 the result is 10 points: X is the end of each group, YMid the sum of
    // its five bins, and YTop the cumulative value at its last bin. Leftover bins past the last
    // full group are dropped.
    const int p = std::min<int>(int(std::min<uint32_t>(scaleInfo.Index, 0x7fffffff)), count / 2);
    scaleInfo.Index = uint32_t(p);
    if (p >= 2) {
      const int pooled = count / p;
      for (int j = 0; j < pooled; ++j) {
        double sum = 0;
        for (int k = j * p; k < (j + 1) * p; ++k) sum += s.YMid[k];
        const double top = s.YTop[(j + 1) * p - 1];
        s.X[j] = p * s.X[j];
        s.YMid[j] = sum;
        s.YTop[j] = top;
      }
      count = pooled;
    }
  }

  // The band surrounds the cumulative curve and is clipped to 0 and 1. YBot is zero everywhere
  // except YBot[1], which carries the median for the report.
  const double ks = ksD95(R);
  for (int k = 0; k < count; ++k) {
    s.YUpp[k] = std::min(1.0, s.YTop[k] + ks);
    s.YLow[k] = std::max(0.0, s.YTop[k] - ks);
    s.YBot[k] = 0;
  }
  s.YBot[1] = median;
  s.Count = uint16_t(count);

  // Axis titles are set only under autoscale. A DnLevel of 0 means true extinction, and thresholds
  // are shown rounded.
  if (scaleInfo.AutoScale) {
    if (!extinction) {
      scaleInfo.XLabel = "Time to exceed " + std::to_string(RoundHalfEven(model.UpLevel));
    } else if (model.DnLevel != 0) {
      scaleInfo.Title = "Time to quasi-extinction";
      scaleInfo.XLabel = "Time to fall below " + std::to_string(RoundHalfEven(model.DnLevel));
    } else {
      scaleInfo.Title = scaleInfo.XLabel = "Time to extinction";
    }
  }
  return true;
}

}  // namespace vostrel
