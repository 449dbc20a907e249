// ReadResultsBlock: the results block of the model file back into the model's result fields.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "config/config.h"
#include "model/vostrel.h"
#include "modelfile/file_fields.h"
#include "modelfile/results_block.h"
#include "results/scale_file.h"
#include "util/errors.h"
#include "util/file_safety.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

int32_t RoundedInt(double v) {
  if (!(v > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(v < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(RoundHalfEven(v));
}

uint16_t RoundedCount(double v) { return uint16_t(std::clamp<int32_t>(RoundedInt(v), 0, 65535)); }

class TResultsReader {
 public:
  TResultsReader(TModelFileLines& in, TVostrel& model)
      : in_(in), m_(model), N1(model.MaxDur), P(model.Pops), R(model.Replication), S(model.Stages()),
        step_(std::max<int>(1, model.StepSize)) {}

  bool Read() {
    // A bin size that does not fit the duration would address bins the model does not have.
    if ((N1 + step_ - 1) / step_ > int(m_.ExtinctTime.size()) - 1) return false;
    return Totals() && Populations() && Occupancy() && LocalOccupancy() && Extremes() && Crossings() &&
           FinalStages() && LocalExtinction() && Harvest() && LowHarvest() && AverageStages();
  }

 private:
  // The next line as `count` numbers (more are ignored); v(1)..v(count).
  bool Row(int count) { return ReadNumberRow(in_.Next(), count, values_); }
  double v(int i) const { return values_[std::size_t(i)]; }
  float f(int i) const { return float(values_[std::size_t(i)]); }
  void Skip() { in_.Next(); }

  bool Totals() {
    Skip();  // " Mean  StDev Min Max"
    Skip();  // "Pop. ALL"
    for (int t = 1; t <= N1; ++t) {
      if (!Row(4)) return false;
      m_.Tot0Time[t] = f(1);
      m_.Tot0Time2[t] = f(2);
      m_.Min0Time[t] = f(3);
      m_.Max0Time[t] = f(4);
    }
    return true;
  }

  bool Populations() {
    for (auto* steps : {&m_.TotTime, &m_.TotTime2}) steps->Reserve(std::size_t(std::max(N1, 0)));
    for (auto* steps : {&m_.MinTime, &m_.MaxTime}) steps->Reserve(std::size_t(std::max(N1, 0)));
    for (int p = 1; p <= P; ++p) {
      Skip();  // "Pop. p"
      const auto row = std::size_t(p);
      for (int t = 1; t <= N1; ++t) {
        if (!Row(4)) return false;
        const auto step = std::size_t(t);
        m_.TotTime(row, step) = f(1);
        m_.TotTime2(row, step) = f(2);
        m_.MinTime(row, step) = RoundedInt(v(3));
        m_.MaxTime(row, step) = RoundedInt(v(4));
      }
    }
    return true;
  }

  bool Occupancy() {
    Skip();  // "Occupancy"
    for (int t = 1; t <= N1; ++t) {
      if (!Row(4)) return false;
      m_.TotOcc[t] = f(1);
      m_.TotOcc2[t] = f(2);
      m_.MinOcc[t] = f(3);
      m_.MaxOcc[t] = f(4);
    }
    return true;
  }

  bool LocalOccupancy() {
    Skip();  // "Local Occupancy"
    for (int p = 1; p <= P; ++p) {
      if (!Row(4)) return false;
      TPopulation& pop = m_.PopList.Items(p);
      pop.LocalOcc = f(1);
      pop.LocalOcc2 = f(2);
      pop.MinLocOcc = f(3);
      pop.MaxLocOcc = f(4);
      // The file's results do not hold the local extinction risk (a run's results in memory do).
      pop.LocalExtRisk = kLocalExtRiskUnknown;
    }
    return true;
  }

  bool Extremes() {
    Skip();  // "Min.  Max.  Ter."
    for (int r = 1; r <= R; ++r) {
      if (!Row(3)) return false;
      m_.PopMinima[r] = f(1);
      m_.PopMaxima[r] = f(2);
      m_.PopTermina[r] = f(3);
    }
    return true;
  }

  bool Crossings() {
    Skip();  // "Time to cross"
    m_.ExtinctTime.fill(0);
    m_.ExplodeTime.fill(0);
    const int lines = N1 / step_ + N1 % step_;
    const int bins = int(m_.ExtinctTime.size()) - 1;
    for (int k = 1; k <= lines; ++k) {
      if (!Row(2)) return false;
      if (k > bins) continue;  // past the histograms: always 0
      m_.ExtinctTime[std::size_t(k)] = RoundedCount(v(1));
      m_.ExplodeTime[std::size_t(k)] = RoundedCount(v(2));
    }
    return true;
  }

  bool FinalStages() {
    if (S < 2) return true;
    Skip();  // "Final stage abundances"
    for (int p = 1; p <= P; ++p)
      for (int i = 1; i <= S; ++i) {
        if (!Row(4)) return false;
        const auto row = std::size_t(p);
        m_.FinalSta[row][i] = f(1);
        m_.FinalSta2[row][i] = f(2);
        m_.FinalStaMin[row][i] = RoundedInt(v(3));
        m_.FinalStaMax[row][i] = RoundedInt(v(4));
      }
    return true;
  }

  // Optional at any version. A file without it goes on with its next block, so the line read
  // in its place is given back.
  bool LocalExtinction() {
    std::string line = in_.Next();
    if (line != "LocExtDur") {
      in_.GiveBack(std::move(line));
      for (int p = 1; p <= P; ++p) {
        TPopulation& pop = m_.PopList.Items(p);
        pop.TotYrBelow = pop.TotYrBelow2 = pop.MaxYrBelow = pop.MinYrBelow = 0;
      }
      return true;
    }
    for (int p = 1; p <= P; ++p) {
      if (!Row(4)) return false;
      TPopulation& pop = m_.PopList.Items(p);
      pop.TotYrBelow = f(1);
      pop.TotYrBelow2 = f(2);
      pop.MaxYrBelow = f(3);
      pop.MinYrBelow = f(4);
    }
    return true;
  }

  bool Harvest() {
    for (int t = 1; t <= N1; ++t) m_.TotHarv[t] = m_.TotHarv2[t] = m_.MinHarv[t] = m_.MaxHarv[t] = 0;
    if (!in_.From(22)) {
      m_.SumHarv = m_.SumHarv2 = m_.MinSumHarv = m_.MaxSumHarv = 0;
      return true;
    }
    const std::string line = in_.Next();
    if (line != "Harvest")
      throw Exception("Could not load file \"" + EscapeControlCharacters(m_.Filename()) +
                      "\"\r\n\r\nExpected \"Harvest\" but found \"" + line + "\"");
    if (!Row(4)) return false;
    m_.SumHarv = f(1);
    m_.SumHarv2 = f(2);
    m_.MinSumHarv = f(3);
    m_.MaxSumHarv = f(4);
    int32_t steps = 0;
    if (!ReadLeadingInteger(in_.Next(), steps) || steps < 0 || steps > N1) return false;
    for (int h = 1; h <= steps; ++h) {
      if (!Row(5)) return false;
      const double t = v(1);
      if (t != std::floor(t) || t < 1 || t > N1) return false;
      const auto ts = std::size_t(t);
      m_.TotHarv[ts] = f(2);
      m_.TotHarv2[ts] = f(3);
      m_.MinHarv[ts] = f(4);
      m_.MaxHarv[ts] = f(5);
    }
    return true;
  }

  bool LowHarvest() {
    if (!in_.From(34)) {
      for (int r = 1; r <= R; ++r) m_.HarvMinima[r] = 0;
      return true;
    }
    if (!SameText(in_.Next(), "RiskOfLowHarvest")) return false;
    for (int r = 1; r <= R; ++r) {
      if (!Row(1)) return false;
      m_.HarvMinima[r] = f(1);
    }
    return true;
  }

  bool AverageStages() {
    m_.ClearAverageStageAbundances();
    if (!in_.From(41)) {
      m_.ASApops = 0;
      return true;
    }
    Skip();  // "Average stage abundances"
    int32_t asaPops = 0;
    if (!ReadLeadingInteger(in_.Next(), asaPops) || asaPops < 0 || asaPops > std::min(P, MaxASApops)) return false;
    m_.ASApops = asaPops;
    const int bins = N1 / step_;
    if (bins > MaxASAtime) return false;
    for (int p = 1; p <= asaPops; ++p)
      for (int k = 1; k <= bins; ++k) {
        if (!Row(S)) return false;
        for (int i = 1; i <= S; ++i) m_.AveStN(p, k, i) = v(i);
      }
    return true;
  }

  TModelFileLines& in_;
  TVostrel& m_;
  const int N1, P, R, S;
  const int step_;
  std::vector<double> values_;
};

}  // namespace

bool ReadResultsBlock(TModelFileLines& in, TVostrel& model, TPlotSettings& settings) {
  const bool ok = TResultsReader(in, model).Read();
  if (in.From(21) && Config().Cfg.LoadScales) LoadScaleFile(settings, ScaleFilename(model.Filename()));
  return ok;
}

}  // namespace vostrel
