// Model preparation, management actions: every active action is checked against the model,
// invalid ones are switched off (a warning counts them), and the combinations that cannot
// be simulated are fatal.

#include "engine/preparation/preparation_run.h"
#include "util/strutil.h"

namespace vostrel::preparation_detail {

namespace {

bool Outside(int32_t value, int32_t low, int32_t high) { return value < low || value > high; }

// The checks that switch an action off; returns the number that failed. Also sets the
// thresholds in force and limits the ranges and the linear-function proportion.
int CheckAction(TVostrel& m, TPopMan& a, TRunReporter& reporter) {
  int invalid = 0;
  auto check = [&invalid](bool failed) {
    if (failed) ++invalid;
  };
  check(Outside(a.BegTime, 0, m.MaxDur));
  check(Outside(a.EndTime, 0, m.MaxDur));
  check(Outside(a.Period, 1, m.MaxDur));
  check(a.EndTime < a.BegTime);
  check(a.BegStage == 0 || a.BegStage > m.Stages() || a.EndStage == 0 || a.EndStage < a.BegStage);
  if (a.EndStage > m.Stages()) a.EndStage = m.Stages();
  check(a.BegPop == 0 || a.BegPop > m.Pops || a.EndPop == 0 ||
        (a.Manage != PopManageKind::Transl && a.EndPop < a.BegPop));
  if (a.EndPop > m.Pops) a.EndPop = m.Pops;
  check(a.Amount == PopManAmountKind::ManNumb && a.Number < 0);
  check(a.Amount == PopManAmountKind::ManProp && (a.Prop < 0.0f || a.Prop > 1.0f));
  a.CalcCondAbundL = a.CondAbundL;
  a.CalcCondAbundH = a.CondAbundH;
  check(a.Condition != PopManCondKind::NoCond && (a.CondAbundL < 0 || a.CondAbundH < 0));
  if (a.Manage == PopManageKind::Harvest) a.CalcCondAbundL = 0;
  if (a.Manage == PopManageKind::Introd) a.CalcCondAbundH = 0;
  if (a.Condition == PopManCondKind::LinFunc) {
    if (a.Amount == PopManAmountKind::ManProp && a.CondQuant2 > 1.0) {
      reporter.RunWarning("Proportion in linear function condition cannot exceed 1.0");
      a.CondQuant2 = 1.0;
    }
    check(a.CondFuncN2 < a.CondFuncN1);
  }
  return invalid;
}

// Combinations that cannot be simulated; each is an input error with the action's number.
void CheckCombinations(TVostrel& m, const TPopMan& a, int k, TRunReporter& reporter) {
  if (a.Manage == PopManageKind::Harvest && a.Condition == PopManCondKind::IfNless)
    m.InputError("Condition for harvest cannot be \"If N <\"", k, reporter);
  if (a.Manage == PopManageKind::Introd && a.Condition == PopManCondKind::IfNmore)
    m.InputError("Condition for introduction cannot be \"If N >\"", k, reporter);
  if (a.Manage == PopManageKind::Introd && a.Amount == PopManAmountKind::ManProp)
    m.InputError("Introduction cannot be proportional; use \"Number\" instead.", k, reporter);
  if (a.Manage == PopManageKind::Transl && a.BegPop == a.EndPop)
    m.InputError("For Translocation, \"from\" and \"to\" must be different populations.", k, reporter);
}

}  // namespace

void TConvertRun::CheckManagement() {
  m.PopManUsed = false;
  int invalid = 0;
  for (int k = 1; k <= m.PopManList.Count(); ++k) {
    TPopMan& a = m.PopManList.Items(k);
    if (!a.Active) continue;
    const int failed = CheckAction(m, a, Reporter);
    if (failed > 0) a.Active = false;
    invalid += failed;
    CheckCombinations(m, a, k, Reporter);
    if (a.Active && m.State != StateType::NoData) m.PopManUsed = true;
  }
  if (invalid >= 1)
    Reporter.RunWarning(
        Format("Some population management actions are ignored because of %d invalid inputs", {invalid}));
  if (m.PopManUsed) CheckPopulationNames();
}

// Actions name populations, so their names must tell them apart.
void TConvertRun::CheckPopulationNames() {
  for (int i = 1; i <= m.Pops; ++i)
    for (int j = i + 1; j <= m.Pops; ++j)
      if (m.PopList.Items(i).Name == m.PopList.Items(j).Name)
        InputError("Please supply a unique name for population", i);
}

}  // namespace vostrel::preparation_detail
