/*
 * Fills the summary series of a finished run from the model's stored per-time, per-population and
 * per-stage statistics. Through SetPoint, each point carries a mean, a band of the mean plus and
 * minus the stored spread, and the maximum and minimum. SetFlat and Flatten collapse a point to
 * its mean where no spread exists, such as at time 0 or with a single replication. The time
 * summaries thin long runs to a fixed step, and the selector index in the settings picks a
 * population or time step, corrected in place when it is out of range.
 */
#include "results/summary_series.h"

#include <algorithm>
#include <string>

#include "model/vostrel.h"
#include "results/plot_series.h"
#include "results/risk_measures.h"
#include "results/scale_info.h"
#include "util/output.h"

namespace vostrel {

namespace {

// The third value is used as a spread, so the band is mean ± sd; YTop and YBot take the extremes.
void SetPoint(TPlotSeries& s, int k, double x, double mean, double sd, double maximum, double minimum) {
  s.X[k] = x;
  s.YMid[k] = mean;
  s.YUpp[k] = mean + sd;
  s.YLow[k] = mean - sd;
  s.YTop[k] = maximum;
  s.YBot[k] = minimum;
}

void SetFlat(TPlotSeries& s, int k, double x, double value) { SetPoint(s, k, x, value, 0, value, value); }

// Without a spread every series shows the central value.
void Flatten(TPlotSeries& s) {
  for (int k = 0; k < s.Count; ++k) SetFlat(s, k, s.X[k], s.YMid[k]);
}

// Counts the populations in the total whose initial abundance is at least 1; a population with an
// InitN of 0.5 does not count.
int OccupiedAtStart(const TVostrel& model) {
  int occupied = 0;
  for (int m = 1; m <= model.Pops; ++m) {
    const TPopulation& pop = model.PopList.Item(m);
    if (pop.Sum && pop.InitN >= 1) ++occupied;
  }
  return occupied;
}

}  // namespace

void FillTimeSummary(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, TPlotSeries& s) {
  // While MaxDur is below MaxSeriesPoint + 1, every step is kept. Otherwise, writing M for
  // MaxSeriesPoint + 1, a MaxDur of 2M gives step 3 and points at 0, 3, 6 and so on, 2M / 3 + 1 of
  // them.
  const int step = model.MaxDur < MaxSeriesPoint + 1 ? 1 : model.MaxDur / (MaxSeriesPoint + 1) + 1;
  const int count = model.MaxDur / step + 1;
  // A value of -1 marks the percentiles as absent; only the total trajectory with at least 4
  // replications fills them below.
  s.Percentile.fill(-1);
  int pop = 0;
  if (kind == pTraj) {
    // An index in 1..Pops picks one population; anything else is reset to 0, which means the total
    // over the populations flagged Sum.
    if (scaleInfo.Index >= 1 && scaleInfo.Index <= uint32_t(model.Pops)) pop = int(scaleInfo.Index);
    else scaleInfo.Index = 0;
  }

  // Time 0: the initial state.
  if (kind == pTraj) SetFlat(s, 0, 0, pop > 0 ? InitialCounted(model, pop) : InitialTotalCounted(model));
  else if (kind == pOcc) SetFlat(s, 0, 0, OccupiedAtStart(model));
  else SetFlat(s, 0, 0, 0);

  for (int j = 1; j < count; ++j) {
    const std::size_t t = std::size_t(j) * std::size_t(step);
    const double x = double(t);
    switch (kind) {
      case pTraj:
        if (pop > 0) {
          const auto m = std::size_t(pop);
          SetPoint(s, j, x, model.TotTime(m, t), model.TotTime2(m, t), model.MaxTime(m, t), model.MinTime(m, t));
        } else {
          SetPoint(s, j, x, model.Tot0Time[t], model.Tot0Time2[t], model.Max0Time[t], model.Min0Time[t]);
        }
        break;
      case pHarv:
        SetPoint(s, j, x, model.TotHarv[t], model.TotHarv2[t], model.MaxHarv[t], model.MinHarv[t]);
        break;
      default:  // pOcc
        SetPoint(s, j, x, model.TotOcc[t], model.TotOcc2[t], model.MaxOcc[t], model.MinOcc[t]);
        break;
    }
  }
  s.Count = uint16_t(count);

  // The percentiles are quantiles of the sorted final totals, one per entry of Percentage, so they
  // belong to the total curve only.
  if (kind == pTraj && pop == 0 && model.Replication >= 4)
    for (std::size_t q = 0; q < Percentage.size(); ++q)
      s.Percentile[q] = Quantile(model.PopTermina, model.Replication, Percentage[q]);
}

void FillPopulationSummary(const TVostrel& model, PlotKind kind, TScaleInfo& scaleInfo, TPlotSeries& s) {
  // There is one point per population, capped at MaxSeriesPoint + 1.
  const int count = std::min(model.Pops, MaxSeriesPoint + 1);
  // For pStruct the index is a time step; an index beyond the run is pulled back to the last step,
  // MaxDur.
  if (kind == pStruct && scaleInfo.Index > uint32_t(model.MaxDur)) scaleInfo.Index = uint32_t(model.MaxDur);
  const auto t = std::size_t(scaleInfo.Index);
  for (int j = 0; j < count; ++j) {
    const int m = j + 1;
    const double x = m;
    const TPopulation& pop = model.PopList.Item(m);
    switch (kind) {
      case pStruct:
        // Time 0 has no stored statistics, so the initial abundance without excluded stages stands
        // in for it.
        if (t == 0) SetFlat(s, j, x, InitialCounted(model, m));
        else
          SetPoint(s, j, x, model.TotTime(std::size_t(m), t), model.TotTime2(std::size_t(m), t),
                   model.MaxTime(std::size_t(m), t), model.MinTime(std::size_t(m), t));
        break;
      case pLocOcc:
        SetPoint(s, j, x, pop.LocalOcc, pop.LocalOcc2, pop.MaxLocOcc, pop.MinLocOcc);
        break;
      default:  // pYrBelow
        SetPoint(s, j, x, pop.TotYrBelow, pop.TotYrBelow2, pop.MaxYrBelow, pop.MinYrBelow);
        break;
    }
  }
  s.Count = uint16_t(count);
  // With no spread (time 0 of pStruct, or fewer than 2 replications), the band and extremes are
  // collapsed to the mean and the plus-minus display is turned off.
  if ((kind == pStruct && t == 0) || model.Replication < 2) {
    s.PlusMinus = false;
    Flatten(s);
  }
}

void FillAverageStageAbundances(const TVostrel& model, const TScaleInfo& scaleInfo, TPlotSeries& s) {
  s.PlusMinus = false;
  // A selector outside the model would name a population or stage that does not exist.
  const int pop = model.Pops == 1 ? 1 : (scaleInfo.Index <= uint32_t(model.Pops) ? int(scaleInfo.Index) : 0);
  const int stage = model.Stages() == 1 || scaleInfo.StageA < 1 || scaleInfo.StageA > uint32_t(model.Stages())
                        ? 1
                        : int(scaleInfo.StageA);
  // StepSize is taken as at least 1 so that the division below can never be by 0.
  const int step = std::max<int>(1, model.StepSize);
  // For example, MaxDur 50 and StepSize 5 give 11 points at x = 0, 5, ..., 50, unless MaxASAtime
  // is below 10.
  const int count = std::min(model.MaxDur / step, MaxASAtime) + 1;
  const int first = pop > 0 ? pop : 1;
  // When all populations are selected, the sum runs over the first ASApops of them, both at time 0
  // and later.
  const int last = pop > 0 ? pop : model.ASApops;
  for (int k = 0; k < count; ++k) {
    double sum = 0;
    for (int m = first; m <= last; ++m) {
      if (k == 0) sum += model.StInit(std::size_t(m), std::size_t(stage));
      else if (m <= model.ASApops) sum += model.AveStN(m, k, stage);
    }
    SetFlat(s, k, double(k) * step, sum);
  }
  s.Count = uint16_t(count);
}

bool FillFinalStageAbundances(const TVostrel& model, TScaleInfo& scaleInfo, TPlotSeries& s, bool warn) {
  if (model.Stages() < 2) {
    if (warn) Information("Not a structured model.");
    return false;
  }
  // An out-of-range index is reset to population 1 and written back into the settings.
  if (scaleInfo.Index < 1 || scaleInfo.Index > uint32_t(model.Pops)) scaleInfo.Index = 1;
  const auto p = std::size_t(scaleInfo.Index);
  // Only with AutoScale does the title follow the population, as in "Stage abundance (Pop. 3)".
  if (scaleInfo.AutoScale) scaleInfo.Title = "Stage abundance (Pop. " + std::to_string(p) + ")";
  const int count = model.Stages();
  for (int j = 0; j < count; ++j) {
    const auto i = std::size_t(j) + 1;
    SetPoint(s, j, double(i), model.FinalSta(p, i), model.FinalSta2(p, i), model.FinalStaMax(p, i),
             model.FinalStaMin(p, i));
  }
  s.Count = uint16_t(count);
  if (model.Replication < 2) {
    s.PlusMinus = false;
    Flatten(s);
  }
  return true;
}

}  // namespace vostrel
