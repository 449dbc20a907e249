#pragma once
// The parameters a scenario may vary, written NAME@WHERE on the command line: one table of
// names (carrying capacity, initial abundance, relative vital rates and their variability,
// catastrophe probabilities and multipliers, distance-function parameters, management amounts,
// stage-matrix elements), each with what WHERE selects (populations, stage matrices,
// management actions, or the model as a whole) and the range of values it takes. A parsed
// parameter resolves its targets in a given model and reads, sets or scales their values
// there; each value is checked against the table's range before it is stored, so a value the
// model cannot hold is refused with a message naming the parameter.

#include <string>
#include <vector>

namespace vostrel {

class TVostrel;

// What WHERE selects.
enum class TParameterScope { Population, Model, Harvest, Introduction, StageMatrix };

struct TParameterSpec {
  const char* Name;
  TParameterScope Scope;
  double Min, Max;
  bool Whole;           // whole numbers only (rounded values are refused)
  const char* Meaning;
};

// The table of what studies vary; the scripting layer's parameter table names each one for
// scripts and `--parameters` prints it with the units and ranges.
const std::vector<TParameterSpec>& ParameterTable();

struct TScenarioParameter {
  const TParameterSpec* Spec = nullptr;
  int Row = 0, Column = 0;    // of a stage-matrix element
  std::string Where = "all";  // as written
  std::vector<int> Targets;   // populations, matrices or actions; empty for the model scope

  // "K@all", "Matrix[2,1]@1".
  std::string Text() const;
  // Text() as a part of a file name: "K@all", "Matrix_2_1_@1".
  std::string FileStem() const;
};

// Parses NAME@WHERE (WHERE defaults to all) and resolves its targets in `model`. False with
// the message in `error` for an unknown name, a target that does not exist, or a value that
// comes from a data file and so cannot be varied.
bool ParseScenarioParameter(const std::string& text, const TVostrel& model, TScenarioParameter& parameter,
                            std::string& error);

// The refusal of two of `parameters` that set one value of the model (one parameter written
// twice, K@1 and K@01, or K@all and K@1): the later would silently win. Empty when every value
// is named once; else "K@all is VERB twice" or "K@1 and K@01 are both VERB but set the same
// value (K of population 1)", the names as written. `names[i]` (when given) says how the caller
// knows parameter i ("parameters[2] K@01").
std::string SharedValueError(const std::vector<const TScenarioParameter*>& parameters, const std::string& verb,
                             const std::vector<std::string>& names = {});

// The values of the targets now, in the order of Targets (one value for the model scope).
std::vector<double> ParameterValues(const TVostrel& model, const TScenarioParameter& parameter);

// Sets every target to `value`; or multiplies every target's value by `factor`. Returns the
// message of a value outside the parameter's range (nothing is changed then), else empty.
// The model is marked for preparation (its changed flags, a distance-function matrix
// recomputed); run model preparation before a simulation.
std::string SetParameter(TVostrel& model, const TScenarioParameter& parameter, double value);
// A value that changes in one place changes once, however many populations share it (a
// regional catastrophe's probability). Whole numbers are scaled as ScaledWholeNumber says.
std::string ScaleParameter(TVostrel& model, const TScenarioParameter& parameter, double factor);

// A whole number (an abundance, a number of individuals) scaled by `factor`: the product taken
// to 12 significant digits, so that the noise of binary fractions goes (105 x 1.1 is 115.5, not
// 115.50000000000001), then rounded to the nearest whole number with halves to the even
// neighbour, as every real number the program makes whole: 105 x 0.9 gives 94, 105 x 1.1 gives
// 116, 15 x 1.1 gives 16.
double ScaledWholeNumber(double value, double factor);

// The message for `value` outside the range of `parameter`, else empty.
std::string ParameterRangeError(const TScenarioParameter& parameter, double value);

// The rule of every value a study, a script or a dialog stores: `value` within the parameter's
// range, and whole where the parameter must be. Empty when it holds, else "WHAT: VALUE is out of
// range (MIN to MAX)" or "WHAT: VALUE is not a whole number", WHAT naming the parameter and
// its index as the caller writes them ("N0@2", "initial_abundance (population 2)").
std::string ValueRuleError(const TParameterSpec& spec, const std::string& what, double value);
// The range and kind of a study parameter by its name ("N0", "Matrix[r,c]"); null when there is none.
const TParameterSpec* FindParameterSpec(const std::string& name);

}  // namespace vostrel
