/*
 * Decides, for a parsed study parameter, whether varying it could change the model's results, and
 * if not, words a notice. Reason switches on the parameter's scope. Population parameters depend
 * on the density-dependence type of their targets, on the model's stochasticity or on a
 * catastrophe's effect. Model-scope parameters need two populations, and harvest or introduction
 * parameters need an active target action. ParameterUseNotice wraps any reason into the sentence
 * the studies report.
 */
#include "scenario/parameter_use.h"

#include <algorithm>
#include <initializer_list>

#include "model/vostrel.h"
#include "scenario/scenario_parameter.h"

namespace vostrel {

namespace {

using S = TParameterScope;

// True when at least one target population's density dependence, as LocalDensityDependence
// resolves it, is among `types`; with no targets the answer is false.
bool AnyTargetHas(const TVostrel& m, const TScenarioParameter& p, std::initializer_list<DDType> types) {
  return std::any_of(p.Targets.begin(), p.Targets.end(), [&](int pop) {
    const DDType dd = m.LocalDensityDependence(m.PopList.Item(pop).DensDep);
    return std::find(types.begin(), types.end(), dd) != types.end();
  });
}

// Why the model does not use the parameter; empty when it does.
std::string Reason(const TVostrel& m, const TScenarioParameter& p) {
  using D = DDType;
  const std::string name = p.Spec->Name;
  switch (p.Spec->Scope) {
    case S::Population:
      if (name == "K" || name == "KSD")
        return AnyTargetHas(m, p, {D::Logistic, D::Bevholt, D::Ceiling, D::ExAllee, D::LogAllee, D::BHAllee,
                                   D::CeAllee, D::UserDefined})
                   ? ""
                   : "its populations have no density dependence";
      // The Rmax list leaves out Ceiling, ExAllee and CeAllee, which the K list accepts.
      if (name == "Rmax")
        return AnyTargetHas(m, p, {D::Logistic, D::Bevholt, D::LogAllee, D::BHAllee, D::UserDefined})
                   ? ""
                   : "none of its populations has density dependence with a maximum growth rate";
      if (name.starts_with("RelVar")) {
        if (m.Deterministic()) return "the model is deterministic";
        return m.SumOfUsedStdDevMatrixValues() > 0 ? "" : "its standard deviations are all 0";
      }
      // The catastrophe number is the digit after "Cat" ("Cat2Mult" gives 2); probability and
      // multiplier are both unused when that catastrophe's effect is empty.
      if (name.starts_with("Cat"))
        return m.Catastrophes(name[3] - '0').Effect().Empty() ? "the catastrophe affects nothing" : "";
      // Any other population parameter (N0, RelFec, RelSur) is always taken as used.
      return {};
    case S::Model:
      // Model-scope parameters are the dispersal and correlation distance coefficients, so a
      // single population gives them nothing to act on.
      return m.Pops >= 2 ? "" : "the model has one population";
    case S::Harvest:
    case S::Introduction:
      return std::any_of(p.Targets.begin(), p.Targets.end(),
                         [&m](int action) { return m.PopManList.Item(action).Active; })
                 ? ""
                 : "its management action is not active";
    case S::StageMatrix: return {};
  }
  return {};
}

}  // namespace

std::string ParameterUseNotice(const TVostrel& model, const TScenarioParameter& parameter) {
  const std::string reason = Reason(model, parameter);
  if (reason.empty()) return {};
  return parameter.Text() + " is not used by the model (" + reason + "); its scenarios differ in nothing else";
}

}  // namespace vostrel
