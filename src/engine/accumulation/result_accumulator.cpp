/*
 * Holds the run's result sums while replications are simulated and turns them into the model's
 * stored results. Start sizes every array once, and Clear zeroes them for each new block. Merge
 * then folds other accumulators in field by field: sums add, minima and maxima combine, and
 * per-replication extremes are copied by replication number. Finish converts the merged sums into
 * means, standard deviations, extremes and sorted lists in the model, using the single value
 * itself when there are fewer than two replications.
 */
#include "engine/accumulation/result_accumulator.h"

#include <algorithm>
#include <cmath>

#include "model/vostrel.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr double kBig = 1.7e38;
constexpr int32_t kMaxInt = 2147483647;

// Mean and standard deviation of a sum S and a sum of squares Q over R replications. Returns
// false when the variance came out negative beyond rounding.
bool MeanAndSd(double S, double Q, int R, double& mean, double& sd) {
  // With zero or one replication the sum is the value itself and no spread can be computed.
  // Example: S = 30, Q = 500, R = 3 gives u = 300, mean 10 and sd = sqrt(200 / 2) = 10.
  if (R < 2) {
    mean = S;
    sd = 0;
    return true;
  }
  double u = S * S / R;
  mean = S / R;
  if (u <= Q) {
    sd = std::sqrt((Q - u) / (R - 1));
    return true;
  }
  sd = 0;
  // A variance of zero computed with rounding is not a fault of the data.
  return u - Q <= 1e-9 * u;
}

// Values at or above 2147480000 are capped there; anything else is rounded half to even.
int32_t RoundedCapped(double s) { return s >= 2147480000.0 ? 2147480000 : int32_t(RoundHalfEven(s)); }

}  // namespace

void TResultAccumulator::Start(int pops, int stages, int maxDur, int maxRep, int stepSize, int asaPops) {
  pops_ = pops;
  stages_ = stages;
  maxDur_ = maxDur;
  stepSize_ = stepSize;
  asaPops_ = asaPops;
  // The number of bins is the duration in steps, capped at 50, with a step size of 0 treated as 1.
  // Example: maxDur 20 and stepSize 5 give 4 bins; maxDur 100 and stepSize 1 give 50.
  aveBins_ = std::min(maxDur / std::max(stepSize, 1), 50);

  TotTime.resize(pops, maxDur);
  TotTime2.resize(pops, maxDur);
  MinTime.resize(pops, maxDur);
  MaxTime.resize(pops, maxDur);
  for (Vec1<double>* v : {&Tot0Time, &Tot0Time2, &Min0Time, &Max0Time, &TotOcc, &TotOcc2, &MinOcc, &MaxOcc, &TotHarv,
                          &TotHarv2, &MinHarv, &MaxHarv})
    v->resize(maxDur);
  const int reps = std::max(maxRep, 1);
  for (Vec1<float>* v : {&PopMinima, &PopMaxima, &PopTermina, &HarvMinima}) v->resize(reps, 0.0f);
  FinalSta.resize(pops, stages);
  FinalSta2.resize(pops, stages);
  FinalStaMin.resize(pops, stages);
  FinalStaMax.resize(pops, stages);
  for (Vec1<double>* v : {&LocalOcc, &LocalOcc2, &MinLocOcc, &MaxLocOcc, &TotYrBelow, &TotYrBelow2, &MinYrBelow,
                          &MaxYrBelow, &LocalExt})
    v->resize(pops);
  // One flat array with an unused 0 slot in each dimension, laid out as AveIndex expects.
  aveStN_.resize(std::size_t(asaPops + 1) * std::size_t(aveBins_ + 1) * std::size_t(stages + 1));
  // The list of replications is reserved for up to maxRep entries so that RecordReplication and
  // Merge need not grow it during the run.
  repsDone_.reserve(std::size_t(reps));
  Clear();
}

void TResultAccumulator::Clear() {
  Replications = 0;
  repsDone_.clear();
  TotTime.fill(0.0);
  TotTime2.fill(0.0);
  // Minima start at their largest value and maxima at 0, so the first value recorded or merged
  // replaces them.
  MinTime.fill(kMaxInt);
  MaxTime.fill(0);
  for (Vec1<double>* v : {&Tot0Time, &Tot0Time2, &Max0Time, &TotOcc, &TotOcc2, &MaxOcc, &TotHarv, &TotHarv2, &MaxHarv})
    v->fill(0.0);
  Min0Time.fill(kBig);
  MinHarv.fill(kBig);
  // Occupancy starts at the population count and a population's years below its threshold start at
  // the run's duration, the largest values each can take.
  MinOcc.fill(double(pops_));
  FinalSta.fill(0.0);
  FinalSta2.fill(0.0);
  FinalStaMin.fill(kMaxInt);
  FinalStaMax.fill(0);
  SumHarv = SumHarv2 = MaxSumHarv = 0;
  MinSumHarv = kBig;
  ExtinctTime.fill(0);
  ExplodeTime.fill(0);
  for (Vec1<double>* v : {&LocalOcc, &LocalOcc2, &MaxLocOcc, &TotYrBelow, &TotYrBelow2, &MaxYrBelow, &LocalExt})
    v->fill(0.0);
  MinLocOcc.fill(kBig);
  MinYrBelow.fill(double(maxDur_));
  std::fill(aveStN_.begin(), aveStN_.end(), 0.0);
}

void TResultAccumulator::RecordReplication(int replication, float minimum, float maximum, float terminal,
                                           float harvestMinimum) {
  // The replication number is used directly as the 1-based index, so it must lie within 1..maxRep
  // as sized by Start.
  PopMinima[replication] = minimum;
  PopMaxima[replication] = maximum;
  PopTermina[replication] = terminal;
  HarvMinima[replication] = harvestMinimum;
  repsDone_.push_back(replication);
  ++Replications;
}

namespace {
template <class T>
void AddInto(Vec1<T>& a, const Vec1<T>& b) {
  for (std::size_t i = 1; i <= a.size(); ++i) a[i] += b[i];
}
template <class T>
void MinInto(Vec1<T>& a, const Vec1<T>& b) {
  for (std::size_t i = 1; i <= a.size(); ++i) a[i] = std::min(a[i], b[i]);
}
template <class T>
void MaxInto(Vec1<T>& a, const Vec1<T>& b) {
  for (std::size_t i = 1; i <= a.size(); ++i) a[i] = std::max(a[i], b[i]);
}
template <class T, class Op>
void Combine(Mat1<T>& a, const Mat1<T>& b, Op op) {
  for (std::size_t r = 1; r <= a.rows(); ++r)
    for (std::size_t c = 1; c <= a.cols(); ++c) a(r, c) = op(a(r, c), b(r, c));
}
}  // namespace

// Both accumulators must have been started with the same sizes. Sums in double precision depend on
// the order of addition, so blocks are merged in block order.
void TResultAccumulator::Merge(const TResultAccumulator& o) {
  auto plus = [](auto x, auto y) { return x + y; };
  auto lo = [](auto x, auto y) { return std::min(x, y); };
  auto hi = [](auto x, auto y) { return std::max(x, y); };
  Combine(TotTime, o.TotTime, plus);
  Combine(TotTime2, o.TotTime2, plus);
  Combine(MinTime, o.MinTime, lo);
  Combine(MaxTime, o.MaxTime, hi);
  for (auto [a, b] : {std::pair{&Tot0Time, &o.Tot0Time}, {&Tot0Time2, &o.Tot0Time2}, {&TotOcc, &o.TotOcc},
                      {&TotOcc2, &o.TotOcc2}, {&TotHarv, &o.TotHarv}, {&TotHarv2, &o.TotHarv2}, {&LocalOcc, &o.LocalOcc},
                      {&LocalOcc2, &o.LocalOcc2}, {&TotYrBelow, &o.TotYrBelow}, {&TotYrBelow2, &o.TotYrBelow2},
                      {&LocalExt, &o.LocalExt}})
    AddInto(*a, *b);
  for (auto [a, b] : {std::pair{&Min0Time, &o.Min0Time}, {&MinOcc, &o.MinOcc}, {&MinHarv, &o.MinHarv},
                      {&MinLocOcc, &o.MinLocOcc}, {&MinYrBelow, &o.MinYrBelow}})
    MinInto(*a, *b);
  for (auto [a, b] : {std::pair{&Max0Time, &o.Max0Time}, {&MaxOcc, &o.MaxOcc}, {&MaxHarv, &o.MaxHarv},
                      {&MaxLocOcc, &o.MaxLocOcc}, {&MaxYrBelow, &o.MaxYrBelow}})
    MaxInto(*a, *b);
  Combine(FinalSta, o.FinalSta, plus);
  Combine(FinalSta2, o.FinalSta2, plus);
  Combine(FinalStaMin, o.FinalStaMin, lo);
  Combine(FinalStaMax, o.FinalStaMax, hi);
  SumHarv += o.SumHarv;
  SumHarv2 += o.SumHarv2;
  MinSumHarv = std::min(MinSumHarv, o.MinSumHarv);
  MaxSumHarv = std::max(MaxSumHarv, o.MaxSumHarv);
  for (std::size_t i = 0; i < ExtinctTime.size(); ++i) {
    ExtinctTime[i] += o.ExtinctTime[i];
    ExplodeTime[i] += o.ExplodeTime[i];
  }
  for (std::size_t i = 0; i < aveStN_.size(); ++i) aveStN_[i] += o.aveStN_[i];
  // Per-replication extremes are copied by replication number rather than added. The same number
  // arriving from two blocks overwrites the earlier values and is listed and counted twice.
  for (int r : o.repsDone_) {
    PopMinima[r] = o.PopMinima[r];
    PopMaxima[r] = o.PopMaxima[r];
    PopTermina[r] = o.PopTermina[r];
    HarvMinima[r] = o.HarvMinima[r];
    repsDone_.push_back(r);
  }
  Replications += o.Replications;
}

// Returns !ok, so true means some tracked variance came out negative beyond rounding. Occupancy,
// local occupancy and years below the threshold are computed with MeanAndSd but are not folded
// into ok.
bool TResultAccumulator::Finish(TVostrel& model) const {
  const int R = Replications;
  bool ok = true;
  double mean, sd;

  // Per-replication lists, sorted when there are two or more.
  struct List {
    const Vec1<float>& from;
    ArrayPtrR& to;
  } lists[] = {{PopMinima, model.PopMinima}, {PopMaxima, model.PopMaxima}, {PopTermina, model.PopTermina},
               {HarvMinima, model.HarvMinima}};
  for (List& l : lists) {
    for (int r = 1; r <= R; ++r) l.to[r] = l.from[r];
    // Only slots 1..R of the model's lists are filled and sorted; slot 0 is left untouched.
    if (R >= 2) std::sort(l.to.data() + 1, l.to.data() + 1 + R);
  }

  for (auto* steps : {&model.TotTime, &model.TotTime2}) steps->Reserve(std::size_t(std::max(maxDur_, 0)));
  for (auto* steps : {&model.MinTime, &model.MaxTime}) steps->Reserve(std::size_t(std::max(maxDur_, 0)));
  for (int m = 1; m <= pops_; ++m) {
    for (int t = 1; t <= maxDur_; ++t) {
      ok &= MeanAndSd(TotTime(m, t), TotTime2(m, t), R, mean, sd);
      model.TotTime(m, t) = float(mean);
      model.TotTime2(m, t) = float(sd);
      // With one replication the minimum and maximum equal that replication's value, rounded from
      // the sum. With none, both are 0.
      if (R < 2) {
        model.MinTime(m, t) = model.MaxTime(m, t) = RoundedCapped(TotTime(m, t));
      } else {
        model.MinTime(m, t) = MinTime(m, t);
        model.MaxTime(m, t) = MaxTime(m, t);
      }
    }
    // Per-stage final abundances are stored only when there are two or more stages.
    if (stages_ >= 2) {
      for (int i = 1; i <= stages_; ++i) {
        ok &= MeanAndSd(FinalSta(m, i), FinalSta2(m, i), R, mean, sd);
        model.FinalSta(m, i) = float(mean);
        model.FinalSta2(m, i) = float(sd);
        if (R < 2) {
          model.FinalStaMin(m, i) = model.FinalStaMax(m, i) = RoundedCapped(FinalSta(m, i));
        } else {
          model.FinalStaMin(m, i) = FinalStaMin(m, i);
          model.FinalStaMax(m, i) = FinalStaMax(m, i);
        }
      }
    }
    TPopulation& pop = model.PopList.Items(m);
    MeanAndSd(LocalOcc[m], LocalOcc2[m], R, mean, sd);
    pop.LocalOcc = float(mean);
    pop.LocalOcc2 = float(sd);
    pop.MinLocOcc = float(R < 2 ? LocalOcc[m] : MinLocOcc[m]);
    pop.MaxLocOcc = float(R < 2 ? LocalOcc[m] : MaxLocOcc[m]);
    MeanAndSd(TotYrBelow[m], TotYrBelow2[m], R, mean, sd);
    pop.TotYrBelow = float(mean);
    pop.TotYrBelow2 = float(sd);
    pop.MinYrBelow = float(R < 2 ? TotYrBelow[m] : MinYrBelow[m]);
    pop.MaxYrBelow = float(R < 2 ? TotYrBelow[m] : MaxYrBelow[m]);
    // With no replications the risk is set to kLocalExtRiskUnknown instead of dividing by zero.
    pop.LocalExtRisk = R > 0 ? float(LocalExt[m] / R) : kLocalExtRiskUnknown;
  }

  for (int t = 1; t <= maxDur_; ++t) {
    ok &= MeanAndSd(Tot0Time[t], Tot0Time2[t], R, mean, sd);
    model.Tot0Time[t] = float(mean);
    model.Tot0Time2[t] = float(sd);
    model.Min0Time[t] = float(R < 2 ? Tot0Time[t] : Min0Time[t]);
    model.Max0Time[t] = float(R < 2 ? Tot0Time[t] : Max0Time[t]);
    ok &= MeanAndSd(TotHarv[t], TotHarv2[t], R, mean, sd);
    model.TotHarv[t] = float(mean);
    model.TotHarv2[t] = float(sd);
    model.MinHarv[t] = float(R < 2 ? TotHarv[t] : MinHarv[t]);
    model.MaxHarv[t] = float(R < 2 ? TotHarv[t] : MaxHarv[t]);
    MeanAndSd(TotOcc[t], TotOcc2[t], R, mean, sd);
    model.TotOcc[t] = float(mean);
    model.TotOcc2[t] = float(sd);
    model.MinOcc[t] = float(R < 2 ? TotOcc[t] : MinOcc[t]);
    model.MaxOcc[t] = float(R < 2 ? TotOcc[t] : MaxOcc[t]);
  }

  ok &= MeanAndSd(SumHarv, SumHarv2, R, mean, sd);
  model.SumHarv = float(mean);
  model.SumHarv2 = float(sd);
  model.MinSumHarv = float(R < 2 ? SumHarv : MinSumHarv);
  model.MaxSumHarv = float(R < 2 ? SumHarv : MaxSumHarv);

  for (int k = 0; k < 52; ++k) {
    // Histogram counts are clamped to 16 bits; for example, 70000 is stored as 65535.
    model.ExtinctTime[k] = uint16_t(std::min<uint32_t>(ExtinctTime[k], 65535));
    model.ExplodeTime[k] = uint16_t(std::min<uint32_t>(ExplodeTime[k], 65535));
  }

  // The model's averages are cleared before ASApops is set and the bins are written.
  model.ClearAverageStageAbundances();
  model.ASApops = asaPops_;
  for (int m = 1; m <= asaPops_; ++m)
    for (int k = 1; k <= aveBins_; ++k)
      for (int i = 1; i <= stages_; ++i) model.AveStN(m, k, i) = AveStN(m, k, i) / std::max(R, 1);

  model.Replication = R;
  return !ok;
}

}  // namespace vostrel
