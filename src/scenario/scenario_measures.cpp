#include "scenario/scenario_measures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/vostrel.h"
#include "report/chart/kind_series.h"
#include "results/plot_series.h"
#include "results/scale_info.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The share of replications whose value (minimum or final total) is at or below `threshold`.
// The risk curve holds the same share at each of its points, but its points rarely fall on
// the threshold, and reading the curve between them would give the share at a lower point.
double ShareAtOrBelow(const TVostrel& m, const ArrayPtrR& values, double threshold) {
  const int R = m.Replication;
  int count = 0;
  for (int r = 1; r <= R; ++r) count += double(values[std::size_t(r)]) <= threshold ? 1 : 0;
  return R > 0 ? double(count) / R : kNaN;
}

bool HasHarvest(const TVostrel& m) {
  for (int i = 1; i <= m.NPopManage(); ++i) {
    const TPopMan& a = m.PopManList.Item(i);
    if (a.Active && a.Manage == PopManageKind::Harvest) return true;
  }
  return false;
}

}  // namespace

TScenarioMeasures MeasureResults(TVostrel& model, const TPlotSettings& settings) {
  TPlotSettings work = settings;  // the kinds update their settings; the caller's stay as they are
  TKindSeries data(model, work);
  std::vector<std::string> none;
  TScenarioMeasures r;
  r.Threshold = model.DnLevel;
  auto compute = [&](PlotKind kind, uint32_t index) {
    TScaleInfo si = work[kind];
    si.AutoScale = true;
    si.Index = index;
    return data.Compute(si, kind, 0, OutputKind::NoOutput, none, false);
  };

  if (compute(pIntExt, 0)) {
    r.IntervalRisk = ShareAtOrBelow(model, model.PopMinima, r.Threshold);
    r.ExpectedMinimum = data.Series().YUpp[0];
  } else {
    r.IntervalRisk = r.ExpectedMinimum = kNaN;
  }
  r.TerminalRisk = compute(pTerExt, 0) ? ShareAtOrBelow(model, model.PopTermina, r.Threshold) : kNaN;

  r.FinalMean = r.FinalLow = r.FinalHigh = kNaN;
  if (compute(pTraj, 0) && data.Series().Count > 0) {
    const TPlotSeries& s = data.Series();
    const std::size_t last = std::size_t(s.Count - 1);
    r.FinalMean = SingleDecimal(s.YMid[last]);  // held in single precision, as those below
    // The summary's band is one standard deviation; the mean's 95% limits are 1.96 standard
    // errors.
    const double sd = s.PlusMinus ? s.YUpp[last] - s.YMid[last] : 0.0;
    const double half = model.Replication > 0 ? 1.96 * sd / std::sqrt(double(model.Replication)) : 0.0;
    r.FinalLow = std::max(0.0, r.FinalMean - half);  // an abundance is never negative
    r.FinalHigh = r.FinalMean + half;
  }

  r.MedianTime = compute(pTimExt, 1) && data.Series().YBot[1] > 0 ? data.Series().YBot[1] : kNaN;
  r.MeanHarvest = HasHarvest(model) ? double(model.SumHarv) : kNaN;
  // The model holds these in single precision: each is the decimal its float stands for, so that
  // a table shows 176.485 and not 176.48500061035156.
  for (double* single : {&r.Threshold, &r.ExpectedMinimum, &r.MeanHarvest})
    *single = SingleDecimal(*single);
  return r;
}

const std::vector<std::string>& MeasureNames() {
  static const std::vector<std::string> names = {
      "Threshold",      "IntervalExtinctionRisk", "TerminalExtinctionRisk", "ExpectedMinimumAbundance",
      "FinalAbundance", "FinalAbundanceLow95",    "FinalAbundanceHigh95",   "MedianTimeToQuasiExtinction",
      "MeanHarvest"};
  return names;
}

std::vector<double> MeasureValues(const TScenarioMeasures& m) {
  return {m.Threshold, m.IntervalRisk, m.TerminalRisk, m.ExpectedMinimum, m.FinalMean,
          m.FinalLow,  m.FinalHigh,    m.MedianTime,   m.MeanHarvest};
}

}  // namespace vostrel
