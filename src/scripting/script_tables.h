#pragma once
// The results of a run and the tables of the studies in one long ("tidy") form, the same for
// both bindings: a table is a list of named columns of equal length, a row per observation
// (a time step, a threshold, a stage of a population, a scenario). Python makes a pandas data
// frame of it and R a data.frame, with these names and with whole-number columns (time steps,
// populations, stages, ranks) as integers.

#include <string>
#include <vector>

#include "scenario/scenario_table.h"
#include "scripting/script_results.h"

namespace vostrel {

struct TScriptColumn {
  enum class TKind { Whole, Real, Text };
  std::string Name;
  TKind Kind = TKind::Real;
  std::vector<double> Numbers;  // whole numbers are exact in a double
  std::vector<std::string> Texts;
};
using TScriptTable = std::vector<TScriptColumn>;

// The kinds of table a run's results give, in the order the bindings list them:
// trajectory, occupancy, harvest (time, mean, sd, minimum, maximum); the four risk curves
// (threshold, probability, lower, upper); quasi_extinction_time and quasi_explosion_time
// (time, probability, cumulative, lower, upper); final_stages (population, stage, mean, sd,
// minimum, maximum); population_trajectories (population, time, mean, sd, minimum, maximum);
// local_occupancy and local_extinction_duration (population, mean, sd, minimum, maximum:
// time steps); interval_decline and terminal_decline (percent_decline, probability, lower,
// upper); harvest_risk (threshold, probability, lower, upper).
const std::vector<std::string>& ScriptResultKinds();
// Raises EScriptError (Key) naming the kinds for an unknown kind.
TScriptTable ScriptResultTable(const TScriptResults& results, const std::string& kind);

// A study's table with its Rank column whole.
TScriptTable ScriptStudyTable(const TStudyTable& table);

// A table the program writes as comma-separated lines (a heading line, then the rows; no
// quoting), typed as a data frame reader types it: a column of whole numbers is whole, one of
// numbers real (an empty cell NaN, which makes a whole column real), any other text.
TScriptTable ScriptCsvTable(const std::string& csv);

}  // namespace vostrel
