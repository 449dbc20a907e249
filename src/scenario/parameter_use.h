#pragma once
// Whether a model uses a study parameter at all: varying the maximum growth rate of a
// population with ceiling density dependence, the variability of a deterministic model or the
// amount of an inactive harvest changes nothing, and a study would show alike rows without a
// word. The notice says which parameter and why, so the studies can pass it on.

#include <string>

namespace vostrel {

class TVostrel;
struct TScenarioParameter;

// Empty when the model uses the parameter in at least one of its targets; else a notice such
// as "Rmax@all is not used by the model (none of its populations has density dependence with a
// maximum growth rate); its scenarios differ in nothing else".
std::string ParameterUseNotice(const TVostrel& model, const TScenarioParameter& parameter);

}  // namespace vostrel
