#pragma once
// The parameters a script reads and changes by name: the ones users vary in scenario and
// sensitivity studies. Each has a fixed number of 1-based indices (a population, an action,
// a matrix with its row and column, a pair of populations), as the program numbers them. A
// value is first checked by the rule the studies and the population dialog apply (range,
// whole numbers, a survival of at most 1, a data file that exists), with a message naming the
// parameter, its index and the rule; then the change goes through TScriptModel::Change, so
// model preparation checks it. Bad names and indices raise EScriptError (Index), bad values
// EScriptError (Value).
//
//   replications                          whole number, 0 (deterministic) to the capacity
//   duration                              time steps, 1 to the capacity
//   population_name            (pop)      read only
//   initial_abundance          (pop)      a whole number of individuals
//   carrying_capacity          (pop)      a number
//   relative_fecundity         (pop)      a number or the name of a data file beside the
//   relative_survival          (pop)        model, as typed in the population dialog
//   management_kind            (action)   read only: "Harvest", "Introduce" or "Translocate"
//   management_amount          (action)   a number of individuals or a proportion, as the
//                                           action is defined
//   stage_matrix               (matrix, row, column)
//   sd_matrix                  (matrix, row, column)   standard deviations
//   dispersal                  (source, target)  the share of the source that moves to the
//                                           target in a time step, 0 to 1; named only
//   correlation                (population, population)  between -1 and 1; symmetric
//
// A parameter whose indices have a direction (dispersal) takes them by name only, so that no
// script can read "from 1 to 3" where the model reads "from 3 to 1".

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vostrel {

class TScriptModel;

// A number (whole for counts), or a text (a population's name, the name of a data file).
using TScriptValue = std::variant<double, std::string, int64_t>;

struct TScriptParameterInfo {
  std::string Name;
  std::vector<std::string> Indices;  // what each index numbers
  bool ReadOnly = false;
  std::string Description;
  bool NamedIndices = false;  // the indices must be given by name, never by position
};

const std::vector<TScriptParameterInfo>& ScriptParameters();

// The indices of `name` in the order of its Indices, from indices given by position and by
// name (name, value) as a binding received them; raises EScriptError (Index) for an unknown
// or repeated name, a missing index, or a position where the parameter takes names only.
using TNamedIndex = std::pair<std::string, int>;
std::vector<int> ScriptIndices(const std::string& name, const std::vector<int>& positional,
                               const std::vector<TNamedIndex>& named);

TScriptValue GetScriptParameter(const TScriptModel& model, const std::string& name, const std::vector<int>& index);
void SetScriptParameter(TScriptModel& model, const std::string& name, const std::vector<int>& index,
                        const TScriptValue& value);

// A whole matrix, rows first: the stage matrix or the standard-deviation matrix `matrix`
// (Stages x Stages, row: the stage individuals go to, column: the one they come from), the
// dispersal matrix (Pops x Pops, row: target, column: source, as the model holds it) or the
// correlation matrix (Pops x Pops).
enum class TScriptMatrix { Stage, StdDev, Dispersal, Correlation };
std::vector<std::vector<double>> GetScriptMatrix(const TScriptModel& model, TScriptMatrix which, int matrix = 1);
// What the rows and the columns of GetScriptMatrix number, for a binding to name its axes:
// ("to_stage", "from_stage"), ("target", "source") or ("population", "population").
std::pair<std::string, std::string> ScriptMatrixAxes(TScriptMatrix which);

}  // namespace vostrel
