#include "scripting/script_results.h"

#include <limits>

#include "model/vostrel.h"
#include "results/plotting.h"
#include "results/scale_info.h"
#include "scripting/script_error.h"

namespace vostrel {

namespace {

// Computes kinds with the default chart settings, so that no saved chart range narrows a curve.
class TKindComputer {
 public:
  explicit TKindComputer(const TVostrel& model) : plotting_(model, settings_) {}

  // The series of `kind` with selector `index`; null when the kind cannot be computed.
  const TPlotSeries* Compute(PlotKind kind, uint32_t index = 0) {
    TScaleInfo info = settings_[kind];
    info.Index = index;
    std::vector<std::string> none;
    return plotting_.Plotting(info, none, kind, OutputKind::NoOutput, false) ? &plotting_.Series() : nullptr;
  }

 private:
  TPlotSettings settings_;
  TPlotting plotting_;
};

std::vector<double> Slice(const TPlotSeries::Buffer& buffer, int count) {
  return std::vector<double>(buffer.begin(), buffer.begin() + count);
}

TScriptSummary Summary(const TPlotSeries* s) {
  TScriptSummary r;
  if (!s) return r;
  r.X = Slice(s->X, s->Count);
  r.Mean = Slice(s->YMid, s->Count);
  r.Maximum = Slice(s->YTop, s->Count);
  r.Minimum = Slice(s->YBot, s->Count);
  for (int k = 0; k < s->Count; ++k) r.SD.push_back(s->YUpp[std::size_t(k)] - s->YMid[std::size_t(k)]);
  return r;
}

TScriptRiskCurve RiskCurve(const TPlotSeries* s) {
  TScriptRiskCurve r;
  if (!s) return r;
  r.Threshold = Slice(s->X, s->Count);
  r.Probability = Slice(s->YMid, s->Count);
  r.Lower = Slice(s->YBot, s->Count);
  r.Upper = Slice(s->YTop, s->Count);
  return r;
}

TScriptTimeCurve TimeCurve(const TPlotSeries* s, double level) {
  TScriptTimeCurve r;
  r.Level = level;
  if (!s) return r;
  r.Time = Slice(s->X, s->Count);
  r.Probability = Slice(s->YMid, s->Count);
  r.Cumulative = Slice(s->YTop, s->Count);
  r.Lower = Slice(s->YLow, s->Count);
  r.Upper = Slice(s->YUpp, s->Count);
  r.Median = s->YBot[1];  // where the time-to curve leaves its median
  return r;
}

}  // namespace

bool HasScriptResults(const TVostrel& model) { return model.State == StateType::SimResult && model.Replication > 0; }

TScriptResults ScriptResults(const TVostrel& model) {
  if (!HasScriptResults(model)) throw EScriptError(TScriptErrorKind::Run, "The model holds no results");
  TKindComputer kinds(model);
  TScriptResults r;
  r.Replications = model.Replication;
  r.Duration = model.MaxDur;
  r.Seed = model.ResultSeed;
  if (const TPlotSeries* s = kinds.Compute(pTraj)) {
    r.Trajectory = Summary(s);
    if (s->Percentile[0] >= 0) r.FinalAbundancePercentiles.assign(s->Percentile.begin(), s->Percentile.end());
  }
  r.Occupancy = Summary(kinds.Compute(pOcc));
  r.Harvest = Summary(kinds.Compute(pHarv));
  r.TotalHarvest = {model.SumHarv, model.SumHarv2, model.MinSumHarv, model.MaxSumHarv};
  const TPlotSeries* interval = kinds.Compute(pIntExt);
  r.IntervalExtinction = RiskCurve(interval);
  r.ExpectedMinimumAbundance = interval ? interval->YUpp[0] : std::numeric_limits<double>::quiet_NaN();
  r.TerminalExtinction = RiskCurve(kinds.Compute(pTerExt));
  r.IntervalExplosion = RiskCurve(kinds.Compute(pIntExp));
  r.TerminalExplosion = RiskCurve(kinds.Compute(pTerExp));
  r.QuasiExtinction = TimeCurve(kinds.Compute(pTimExt), model.DnLevel);
  r.QuasiExplosion = TimeCurve(kinds.Compute(pTimExp), model.UpLevel);
  if (model.Stages() >= 2)
    for (int p = 1; p <= model.Pops; ++p) r.FinalStages.push_back(Summary(kinds.Compute(pStages, uint32_t(p))));
  for (int p = 1; p <= model.Pops; ++p) r.PopulationTrajectories.push_back(Summary(kinds.Compute(pTraj, uint32_t(p))));
  r.LocalOccupancy = Summary(kinds.Compute(pLocOcc));
  r.LocalExtinctionDuration = Summary(kinds.Compute(pYrBelow));
  for (int p = 1; p <= model.Pops; ++p) {
    const float risk = model.PopList.Item(p).LocalExtRisk;
    if (risk == kLocalExtRiskUnknown) {
      r.LocalExtinctionRisk.clear();
      break;
    }
    r.LocalExtinctionRisk.push_back(risk);
  }
  r.IntervalDecline = RiskCurve(kinds.Compute(pIntDec));
  r.TerminalDecline = RiskCurve(kinds.Compute(pTerDec));
  r.HarvestRisk = RiskCurve(kinds.Compute(pHarvestRisk));
  return r;
}

}  // namespace vostrel
