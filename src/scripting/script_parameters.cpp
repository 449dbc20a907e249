#include "scripting/script_parameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/preparation/preparation_stage_check.h"
#include "model/pop_man.h"
#include "model/population.h"
#include "model/vostrel.h"
#include "scenario/scenario_parameter.h"
#include "scripting/script_error.h"
#include "scripting/script_model.h"
#include "util/filenames.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

[[noreturn]] void IndexError(const std::string& text) { throw EScriptError(TScriptErrorKind::Index, text, {text}); }
[[noreturn]] void ValueError(const std::string& text) { throw EScriptError(TScriptErrorKind::Value, text, {text}); }

void CheckIndex(int value, int last, const char* what, const char* whats) {
  if (value < 1 || value > last)
    IndexError(std::string(what) + " " + std::to_string(value) + " does not exist; the model has " + whats + " 1 to " +
               std::to_string(last));
}

const TScriptParameterInfo& Info(const std::string& name) { return FindScriptParameter(name); }

std::string IndexNames(const TScriptParameterInfo& info) {
  std::string names;
  for (const std::string& n : info.Indices) names += (names.empty() ? "" : ", ") + n;
  return names;
}

void CheckArity(const TScriptParameterInfo& info, const std::vector<int>& index) {
  if (index.size() == info.Indices.size()) return;
  const std::string names = IndexNames(info);
  IndexError(info.Name + " takes " + std::to_string(info.Indices.size()) + " ind" +
             (info.Indices.size() == 1 ? "ex" : "ices") + (names.empty() ? "" : " (" + names + ")") + ", not " +
             std::to_string(index.size()));
}

double Number(const TScriptValue& value, const std::string& what) {
  if (const int64_t* i = std::get_if<int64_t>(&value)) return double(*i);
  if (std::holds_alternative<bool>(value)) ValueError(what + ": the value must be a number, not True or False");
  if (const double* d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) ValueError(what + ": the value must be a finite number");
    return *d;
  }
  const std::string& text = std::get<std::string>(value);
  if (!IsInternalNumber(Trim(text))) ValueError(what + ": \"" + text + "\" is not a number");
  return InternalStrToFloatDef(Trim(text), 0.0);
}

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The rules are the studies' (src/scenario), so that a script, a sweep and a sensitivity study
// accept and refuse the same values with the same words.
void CheckRule(const TParameterSpec& spec, const std::string& what, double value) {
  if (std::string e = ValueRuleError(spec, what, value); !e.empty()) ValueError(e);
}

const TParameterSpec kStdDevElement = {"", TParameterScope::StageMatrix, 0, 999999, false, ""};

// A value stored in single precision as the shortest decimal that reads back as it (0.1, not
// 0.10000000149).
double Decimal(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

// A text field of a population: a number or the name of a data file.
std::string TPopulation::*TextField(const std::string& name) {
  if (name == "initial_abundance") return &TPopulation::InitAbund;
  if (name == "carrying_capacity") return &TPopulation::K;
  if (name == "relative_fecundity") return &TPopulation::RelFecStr;
  if (name == "relative_survival") return &TPopulation::RelSurStr;
  return nullptr;
}

TScriptValue TextValue(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (IsInternalNumber(trimmed)) return InternalStrToFloatDef(trimmed, 0.0);
  return trimmed;
}

// The study parameter whose rule a population text follows.
const char* SpecName(const std::string& name) {
  if (name == "initial_abundance") return "N0";
  if (name == "carrying_capacity") return "K";
  if (name == "relative_fecundity") return "RelFec";
  return "RelSur";
}

// The text a population field gets for `value`: a number within the field's rule, or, where
// the field takes one (relative fecundity and survival), the name of a data file that exists
// in the model's folder, where preparation looks for it.
std::string PopulationText(const TVostrel& m, const std::string& name, const std::string& what,
                           const TScriptValue& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (text && !IsInternalNumber(Trim(*text))) {
    const std::string file = Trim(*text);
    if (name == "initial_abundance" || name == "carrying_capacity")
      ValueError(what + ": \"" + file + "\" is not a number");
    const std::string folder = ExtractFilePath(ExpandFileName(m.Filename()));
    if (file.empty() || !FileExists(HasAbsolutePath(file) ? file : folder + file))
      ValueError(what + ": \"" + file + "\" is neither a number nor a data file in " + folder);
    return file;
  }
  const double v = Number(value, what);
  CheckRule(*FindParameterSpec(SpecName(name)), what, v);
  if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  return text ? Trim(*text) : InternalFullFloatToStr(v);
}

// The parameter and its index as messages name them: "stage_matrix (matrix 1, row 2, column 1)".
std::string What(const TScriptParameterInfo& info, const std::vector<int>& index) {
  std::string place;
  for (std::size_t k = 0; k < index.size() && k < info.Indices.size(); ++k)
    place += (place.empty() ? "" : ", ") + info.Indices[k] + " " + std::to_string(index[k]);
  return info.Name + (place.empty() ? "" : " (" + place + ")");
}

// Model is TVostrel or const TVostrel: the element is writable or not with it.
template <class Model>
auto& MatrixElement(Model& m, bool stdDev, const std::vector<int>& index) {
  const int mats = stdDev ? m.SDMats : m.SMats;
  CheckIndex(index[0], mats, stdDev ? "Standard deviation matrix" : "Stage matrix",
             stdDev ? "standard deviation matrices" : "stage matrices");
  CheckIndex(index[1], m.Stages(), "Stage", "stages");
  CheckIndex(index[2], m.Stages(), "Stage", "stages");
  auto& matrix = (stdDev ? m.SDevMat : m.StMat)[std::size_t(index[0])];
  return matrix(std::size_t(index[1]), std::size_t(index[2]));
}

void CheckPair(const TVostrel& m, const std::vector<int>& index, const char* sameText) {
  CheckIndex(index[0], m.Pops, "Population", "populations");
  CheckIndex(index[1], m.Pops, "Population", "populations");
  if (index[0] == index[1]) ValueError(sameText);
}

// The model holds the share of population j that moves to i in cell (i, j): row target,
// column source. `index` is (source, target).
float DispersalElement(const TVostrel& m, const std::vector<int>& index) {
  return m.RMig(std::size_t(index[1]), std::size_t(index[0]));
}
void SetDispersalElement(TVostrel& m, const std::vector<int>& index, float value) {
  m.RMig.Set(std::size_t(index[1]), std::size_t(index[0]), value);
}

float CorrelationElement(const TVostrel& m, const std::vector<int>& index) {
  return m.Corr.sym(std::size_t(index[0]), std::size_t(index[1]));
}
void SetCorrelationElement(TVostrel& m, const std::vector<int>& index, float value) {
  const int i = std::max(index[0], index[1]), j = std::min(index[0], index[1]);
  m.Corr.Set(std::size_t(i), std::size_t(j), value);
}

// Sets `field` through the model's checked change, undoing it when preparation fails.
template <class T>
void Assign(TScriptModel& model, T& field, T value) {
  const T old = field;
  model.Change([&] { field = value; }, [&] { field = old; });
}

// A parameter the studies vary, at the place `index` names, for the studies' own code to read
// and change. A regional catastrophe has one probability, whatever the population.
TScenarioParameter StudyParameter(const TVostrel& m, const TScriptParameterInfo& info, const std::vector<int>& index) {
  const TParameterSpec& spec = *FindParameterSpec(info.Study);
  std::string where = "all";
  if (spec.Scope == TParameterScope::Population) {
    CheckIndex(index[0], m.Pops, "Population", "populations");
    const bool regional = info.Study.ends_with("Prob") &&
                          m.Catastrophes(info.Study[3] - '0').CatType() == CatKind::Whole;
    if (!regional) where = std::to_string(index[0]);
  } else if (spec.Scope == TParameterScope::Harvest || spec.Scope == TParameterScope::Introduction) {
    CheckIndex(index[0], m.PopManList.Count(), "Management action", "management actions");
    where = std::to_string(index[0]);
  }
  TScenarioParameter p;
  std::string error;
  if (!ParseScenarioParameter(info.Study + "@" + where, m, p, error)) ValueError(info.Name + ": " + error);
  return p;
}

bool Switch(const TScriptValue& value, const std::string& what) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  if (const int64_t* i = std::get_if<int64_t>(&value); i && (*i == 0 || *i == 1)) return *i == 1;
  ValueError(what + ": the value must be True or False");
}

DistType Distribution(const TScriptValue& value, const std::string& what) {
  const std::string* text = std::get_if<std::string>(&value);
  if (text && SameText(Trim(*text), "lognormal")) return DistType::LogNorm;
  if (text && SameText(Trim(*text), "normal")) return DistType::Normal;
  ValueError(what + ": the value must be \"lognormal\" or \"normal\"");
}

}  // namespace

std::vector<int> ScriptIndices(const std::string& name, const std::vector<int>& positional,
                               const std::vector<TNamedIndex>& named) {
  const TScriptParameterInfo& info = Info(name);
  if (named.empty()) {
    if (info.NamedIndices && !positional.empty())
      IndexError(info.Name + " takes its indices by name only (" + IndexNames(info) + "), e.g. source=1, target=3 " +
                 "for the share of population 1 that moves to population 3");
    return positional;
  }
  if (!positional.empty()) IndexError(info.Name + ": give every index by name (" + IndexNames(info) + ") or none");
  // The two indices of a correlation are alike (it is symmetric): they have no names to tell.
  if (info.Indices.size() == 2 && info.Indices[0] == info.Indices[1])
    IndexError(info.Name + " takes its two populations by position");
  std::vector<int> index(info.Indices.size(), 0);
  std::vector<bool> given(info.Indices.size(), false);
  for (const auto& [key, value] : named) {
    const std::size_t k = std::size_t(std::find(info.Indices.begin(), info.Indices.end(), key) - info.Indices.begin());
    if (k == info.Indices.size())
      IndexError(info.Name + " has no index named \"" + key + "\"; its indices are " + IndexNames(info));
    if (given[k]) IndexError(info.Name + ": the index " + key + " is given twice");
    index[k] = value;
    given[k] = true;
  }
  for (std::size_t k = 0; k < given.size(); ++k)
    if (!given[k]) IndexError(info.Name + ": the index " + info.Indices[k] + " is missing");
  return index;
}

TScriptValue GetScriptParameter(const TScriptModel& model, const std::string& spelling, const std::vector<int>& index) {
  const TScriptParameterInfo& info = Info(spelling);
  const std::string& name = info.Name;
  CheckArity(info, index);
  const TVostrel& m = model.Model();
  if (name == "quasi_extinction_threshold") return m.ExtinctThr;
  if (name == "quasi_explosion_threshold") return m.ExplodeThr;
  if (name == "demographic_stochasticity") return m.Demog_Stoch;
  if (name == "environmental_distribution") return std::string(m.Distrib == DistType::Normal ? "normal" : "lognormal");
  if (name == "replications") return int64_t(m.MaxRep);
  if (name == "duration") return int64_t(m.MaxDur);
  if (name == "population_name" || TextField(name)) {
    CheckIndex(index[0], m.Pops, "Population", "populations");
    const TPopulation& pop = m.PopList.Item(index[0]);
    if (name == "population_name") return pop.Name.str();
    return TextValue(pop.*TextField(name));
  }
  if (name == "management_kind" || name == "management_amount") {
    CheckIndex(index[0], m.PopManList.Count(), "Management action", "management actions");
    const TPopMan& action = m.PopManList.Item(index[0]);
    if (name == "management_kind") return std::string(PopManageCaption[action.Manage]);
    if (action.Amount == PopManAmountKind::ManNumb) return int64_t(action.Number);
    return Decimal(action.Prop);
  }
  if (name == "stage_matrix" || name == "sd_matrix") return MatrixElement(m, name == "sd_matrix", index);
  if (name == "dispersal") {
    CheckPair(m, index, "You cannot specify dispersal to the same population");
    return Decimal(DispersalElement(m, index));
  }
  if (!info.Study.empty()) {
    const TScenarioParameter p = StudyParameter(m, info, index);
    const double v = ParameterValues(m, p).front();
    if (p.Spec->Whole) return int64_t(v);
    return p.Spec->Scope == TParameterScope::Model ? Decimal(float(v)) : v;
  }
  CheckPair(m, index, "You cannot specify correlation with the same population");
  return Decimal(CorrelationElement(m, index));
}

void SetScriptParameter(TScriptModel& model, const std::string& spelling, const std::vector<int>& index,
                        const TScriptValue& value) {
  model.RefuseWhileRunning("changed");  // before any field is touched, even for a moment
  const TScriptParameterInfo& info = Info(spelling);
  const std::string& name = info.Name;
  CheckArity(info, index);
  if (info.ReadOnly) ValueError(name + " cannot be changed");
  TVostrel& m = model.Model();
  const std::string what = What(info, index);
  if (name == "replications") {
    const double v = Number(value, what);
    CheckRule({"", TParameterScope::Model, 0, double(m.MaxMaxRep()), true, ""}, what, v);
    Assign(model, m.MaxRep, int32_t(v));
  } else if (name == "duration") {
    const double v = Number(value, what);
    CheckRule({"", TParameterScope::Model, 1, double(m.MaxMaxDur()), true, ""}, what, v);
    Assign(model, m.MaxDur, int32_t(v));
  } else if (name == "quasi_extinction_threshold" || name == "quasi_explosion_threshold") {
    const double v = Number(value, what);
    CheckRule({"", TParameterScope::Model, 0, 2147483647.0, false, ""}, what, v);
    Assign(model, name == "quasi_extinction_threshold" ? m.ExtinctThr : m.ExplodeThr, v);
  } else if (name == "demographic_stochasticity") {
    Assign(model, m.Demog_Stoch, Switch(value, what));
  } else if (name == "environmental_distribution") {
    Assign(model, m.Distrib, Distribution(value, what));
  } else if (TextField(name)) {
    CheckIndex(index[0], m.Pops, "Population", "populations");
    Assign(model, m.PopList.Items(index[0]).*TextField(name), PopulationText(m, name, what, value));
  } else if (name == "management_amount") {
    CheckIndex(index[0], m.PopManList.Count(), "Management action", "management actions");
    TPopMan& action = m.PopManList.Items(index[0]);
    const double v = Number(value, what);
    // Preparation would only ignore an action with a bad amount; the dialog refuses it.
    if (action.Amount == PopManAmountKind::ManNumb) {
      CheckRule({"", TParameterScope::Harvest, 0, 2147483647.0, true, ""}, what, v);
      Assign(model, action.Number, int32_t(v));
    } else {
      CheckRule({"", TParameterScope::Harvest, 0, 1, false, ""}, what, v);
      Assign(model, action.Prop, float(v));
    }
  } else if (name == "stage_matrix" || name == "sd_matrix") {
    const bool stdDev = name == "sd_matrix";
    const double v = Number(value, what);
    CheckRule(stdDev ? kStdDevElement : *FindParameterSpec("Matrix[r,c]"), what, v);
    double& element = MatrixElement(m, stdDev, index);
    const double old = element;
    // A survival above 1 is refused here: preparation would only repair it.
    if (!stdDev) {
      element = v;
      const std::string problem = StageColumnProblem(m, index[0], index[2]);
      element = old;
      if (!problem.empty()) ValueError(what + ": " + Shortest(v) + " is refused: " + problem);
    }
    // Preparation checks a stage matrix again only when it is marked as changed.
    bool& changed = m.MatrixChanged[std::size_t(index[0])];
    model.Change([&] { element = v; changed = true; }, [&] { element = old; changed = true; });
  } else if (name == "dispersal") {
    CheckPair(m, index, "You cannot specify dispersal to the same population");
    const double v = Number(value, what);
    CheckRule({"", TParameterScope::Population, 0, 1, false, ""}, what, v);
    // The matrix is now the user's, no longer computed from the distance function.
    const bool fromFunction = m.Map_Migr;
    const float old = DispersalElement(m, index);
    model.Change([&] { SetDispersalElement(m, index, float(v)); m.Map_Migr = false; },
                 [&] { SetDispersalElement(m, index, old); m.Map_Migr = fromFunction; });
  } else if (!info.Study.empty()) {
    const TScenarioParameter p = StudyParameter(m, info, index);
    const double v = Number(value, what);
    CheckRule(*p.Spec, what, v);
    const double old = ParameterValues(m, p).front();
    std::string refused;
    model.Change([&] { refused = SetParameter(m, p, v); }, [&] { SetParameter(m, p, old); });
    if (!refused.empty()) ValueError(refused);
  } else {
    CheckPair(m, index, "You cannot specify correlation with the same population");
    const double v = Number(value, what);
    CheckRule({"", TParameterScope::Population, -1, 1, false, ""}, what, v);
    const bool fromFunction = m.Map_Corr;
    const float old = CorrelationElement(m, index);
    model.Change([&] { SetCorrelationElement(m, index, float(v)); m.Map_Corr = false; },
                 [&] { SetCorrelationElement(m, index, old); m.Map_Corr = fromFunction; });
  }
}

std::vector<std::vector<double>> GetScriptMatrix(const TScriptModel& model, TScriptMatrix which, int matrix) {
  const TVostrel& m = model.Model();
  const bool stages = which == TScriptMatrix::Stage || which == TScriptMatrix::StdDev;
  const int n = stages ? m.Stages() : m.Pops;
  std::vector<std::vector<double>> rows(std::size_t(n), std::vector<double>(std::size_t(n), 0.0));
  if (stages) {
    const bool stdDev = which == TScriptMatrix::StdDev;
    CheckIndex(matrix, stdDev ? m.SDMats : m.SMats, stdDev ? "Standard deviation matrix" : "Stage matrix",
               stdDev ? "standard deviation matrices" : "stage matrices");
    const MatrixX& source = (stdDev ? m.SDevMat : m.StMat)[std::size_t(matrix)];
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) rows[std::size_t(i - 1)][std::size_t(j - 1)] = source(std::size_t(i), std::size_t(j));
    return rows;
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double v = 0.0;
      const auto r = std::size_t(i), c = std::size_t(j);
      if (which == TScriptMatrix::Dispersal) v = i == j ? 0.0 : Decimal(m.RMig(r, c));  // i target
      else v = i == j ? 1.0 : Decimal(m.Corr.sym(r, c));
      rows[std::size_t(i - 1)][std::size_t(j - 1)] = v;
    }
  return rows;
}

std::pair<std::string, std::string> ScriptMatrixAxes(TScriptMatrix which) {
  switch (which) {
    case TScriptMatrix::Stage:
    case TScriptMatrix::StdDev: return {"to_stage", "from_stage"};
    case TScriptMatrix::Dispersal: return {"target", "source"};
    case TScriptMatrix::Correlation: break;
  }
  return {"population", "population"};
}

}  // namespace vostrel
