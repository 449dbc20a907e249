// Management actions in a run: harvests, introductions and translocations at their time
// steps, with quantities that may depend on the estimated abundance (with an estimation
// error). Harvested individuals count, weighted by stage, toward the step's harvest total.

#include <algorithm>
#include <cmath>

#include "engine/run/sim_worker.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

int32_t RoundCapped(double value) {
  const int64_t rounded = RoundHalfEven(std::clamp(value, -2147483648.0, 2147483647.0));
  return int32_t(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

struct Range {
  int first, last;
};

// Stages whose abundance the action's condition looks at, for a stage (-1: the action's stages).
Range ConditionStages(const TPopMan& pm, int stage, int stages) {
  switch (pm.StageAbund) {
    case TStageAbund::saEachStage:
      return stage == -1 ? Range{pm.BegStage, pm.EndStage} : Range{stage, stage};
    case TStageAbund::saSelectStage:
      return {pm.BegStage, pm.EndStage};
    default:
      return {1, stages};
  }
}

Range ConditionPops(const TPopMan& pm, int pop, int pops) {
  switch (pm.PopAbund) {
    case TPopAbund::EachPop:
      return {pop, pop};
    case TPopAbund::SelectPop:
      return {pm.BegPop, pm.EndPop};
    default:
      return {1, pops};
  }
}

double SumAbundance(const Mat1<int32_t>& Nst, Range pops, Range stages) {
  double sum = 0;
  for (int i = pops.first; i <= pops.last; ++i)
    for (int j = stages.first; j <= stages.last; ++j) sum += Nst[i][j];
  return sum;
}

// The quantity of an action under its condition, q1 being the unconditional quantity and
// `whole` rounding the linear-function quantity for numbers of individuals.
double CondQuantity(const TSimWorker& w, const TPopMan& pm, int pop, int stage, double q1, bool whole) {
  if (pm.Condition == PopManCondKind::NoCond) return q1;
  const Range stages = ConditionStages(pm, stage, w.S.Stages);
  double A, At = 0;  // abundance (of the source for a translocation), of the target
  if (pm.Manage == PopManageKind::Transl) {
    A = w.EstAbund(SumAbundance(w.Nst, {pm.BegPop, pm.BegPop}, stages), w.NormDev);
    At = w.EstAbund(SumAbundance(w.Nst, {pm.EndPop, pm.EndPop}, stages), w.NormDev);
  } else {
    A = w.EstAbund(SumAbundance(w.Nst, ConditionPops(pm, pop, w.S.Pops), stages), w.NormDev);
    At = A;
  }
  const bool transl = pm.Manage == PopManageKind::Transl;
  switch (pm.Condition) {
    case PopManCondKind::IfNless:
      return At >= pm.CalcCondAbundL ? 0.0 : q1;
    case PopManCondKind::IfNmore:
      return A <= pm.CalcCondAbundH ? 0.0 : q1;
    case PopManCondKind::IfNboth:
      // Both thresholds apply to translocations only.
      return transl && (A <= pm.CalcCondAbundH || At >= pm.CalcCondAbundL) ? 0.0 : q1;
    case PopManCondKind::LinFunc: {
      if (A <= pm.CondFuncN1) return q1;
      if (A >= pm.CondFuncN2) return whole ? RoundCapped(pm.CondQuant2) : pm.CondQuant2;
      const double increment = (pm.CondQuant2 - q1) / double(pm.CondFuncN2 - pm.CondFuncN1) * (A - pm.CondFuncN1);
      return std::max(0.0, q1 + (whole ? double(RoundCapped(increment)) : increment));
    }
    default:
      return q1;
  }
}

}  // namespace

int32_t TSimWorker::EstAbund(double N, double deviate) const {
  const double estimate = M.CVerror <= 0 ? N : (M.CVerror * deviate + 1.0) * N;
  return RoundCapped(std::clamp(estimate, 0.0, 2147483647.0));
}

int32_t TSimWorker::CondQuantityN(const TPopMan& pm, int pop, int stage) const {
  return RoundCapped(CondQuantity(*this, pm, pop, stage, pm.Number, true));
}

double TSimWorker::CondQuantityProp(const TPopMan& pm, int pop, int stage) const {
  return CondQuantity(*this, pm, pop, stage, pm.Prop, false);
}

namespace {

// Removes `number` individuals from the stages of the action in population i, in proportional
// binomial draws repeated until exactly that many are taken (or all of them when there are
// not more). `take(stage, n)` receives every number removed.
template <class Take>
void RemoveFromAllStages(TSimWorker& w, const TPopMan& pm, int i, int32_t number, Take take) {
  int32_t* N = w.Nst[i];
  double Nall = 0;
  for (int j = pm.BegStage; j <= pm.EndStage; ++j) Nall += N[j];
  if (number >= Nall) {
    for (int j = pm.BegStage; j <= pm.EndStage; ++j) {
      take(j, N[j]);
      N[j] = 0;
    }
    return;
  }
  int32_t Nremain = number;
  while (Nremain > 0) {
    const double Hprop = double(Nremain) / Nall;
    for (int j = pm.BegStage; j <= pm.EndStage; ++j) {
      const int32_t Nman = std::min(w.rng.bnldev(N[j], Hprop), Nremain);
      N[j] -= Nman;
      take(j, Nman);
      Nremain -= Nman;
    }
  }
}

// Amount taken from N individuals of a stage when the action gives a number or a proportion
// for each stage: never negative and never more than are present.
int32_t StageAmount(const TSimWorker& w, const TPopMan& pm, int pop, int stage, int32_t N) {
  int32_t Nman;
  if (pm.Amount == PopManAmountKind::ManProp) {
    const int32_t EstH = w.EstAbund(N, w.NormDev);
    Nman = RoundCapped(w.CondQuantityProp(pm, pop, stage) * EstH);
  } else {
    Nman = w.CondQuantityN(pm, pop, stage);
  }
  return std::clamp(Nman, 0, std::max(N, 0));
}

}  // namespace

void TSimWorker::Management(const TPopMan& pm) {
  if (!pm.Active || TimeStep < pm.BegTime || TimeStep > pm.EndTime) return;
  if (TimeStep > pm.BegTime && (pm.Period <= 0 || (TimeStep - pm.BegTime) % pm.Period != 0)) return;
  NormDev = M.CVerror > 0 ? rng.rnorm() : 0.0;

  if (pm.Manage != PopManageKind::Introd && pm.Amount != PopManAmountKind::ManNumb &&
      pm.Amount != PopManAmountKind::ManProp)
    throw Exception("Management: unknown Amount");
  const bool byStage = pm.Amount == PopManAmountKind::ManProp || !pm.FromAllStages;
  const float* weight = M.StWeight.data();

  switch (pm.Manage) {
    case PopManageKind::Harvest:
      for (int i = pm.BegPop; i <= pm.EndPop; ++i) {
        if (byStage) {
          for (int j = pm.BegStage; j <= pm.EndStage; ++j) {
            const int32_t Nman = StageAmount(*this, pm, i, j, Nst[i][j]);
            Nst[i][j] -= Nman;
            WharvT += double(Nman) * double(weight[j]);
          }
        } else {
          RemoveFromAllStages(*this, pm, i, CondQuantityN(pm, i, -1),
                              [&](int j, int32_t n) { WharvT += double(n) * double(weight[j]); });
        }
      }
      break;
    case PopManageKind::Introd:
      for (int i = pm.BegPop; i <= pm.EndPop; ++i)
        for (int j = pm.BegStage; j <= pm.EndStage; ++j)
          Nst[i][j] = std::max(0, CapAbundance(double(Nst[i][j]) + double(CondQuantityN(pm, i, j))));
      break;
    case PopManageKind::Transl: {
      int32_t* source = Nst[pm.BegPop];
      int32_t* target = Nst[pm.EndPop];
      auto arrive = [&](int j, int32_t n) { target[j] = CapAbundance(double(target[j]) + double(n)); };
      if (byStage) {
        for (int j = pm.BegStage; j <= pm.EndStage; ++j) {
          const int32_t Nman = StageAmount(*this, pm, -1, j, source[j]);
          source[j] -= Nman;
          arrive(j, Nman);
        }
      } else {
        const int32_t NumberT = CondQuantityN(pm, -1, -1);
        if (NumberT >= 1) RemoveFromAllStages(*this, pm, pm.BegPop, NumberT, arrive);
      }
      break;
    }
  }
}

void TSimWorker::ManagementActions(PopManTimeKind when) {
  for (int a = 1; a <= M.PopManList.Count(); ++a) {
    const TPopMan& pm = M.PopManList.Item(a);
    if (pm.When == when) Management(pm);
  }
}

}  // namespace vostrel
