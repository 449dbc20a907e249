#pragma once
// An ensemble study for a script: runs the study description (resuming a study that was
// stopped) and hands back its folder and its tables - samples, measures, sensitivity, and
// sobol, accepted, posterior, posterior_histograms and risk_curve (the interval extinction risk
// over the samples, or the accepted ones) where the study has them - in the long
// form of the other tables (sample numbers whole, names and statuses as texts).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scripting/script_tables.h"

namespace vostrel {

struct TScriptEnsemble {
  std::string Folder;
  std::vector<std::pair<std::string, TScriptTable>> Tables;  // by name, in the order above
};

// Called on the caller's thread after each sample with the study's line about it ("Sample 3 of
// 40 done (...)"); false stops the study after that sample: the samples done stay in the
// folder and a later call resumes the study.
using TScriptEnsembleProgress = std::function<bool(const std::string& line)>;

// Raises EScriptError: Value for a description that is refused, Run for a study that cannot run
// or was stopped.
TScriptEnsemble ScriptEnsemble(const std::string& studyFile, const std::string& folder = {},
                               const TScriptEnsembleProgress& progress = {});

}  // namespace vostrel
