#include "scripting/script_parameters.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "model/pop_man.h"
#include "model/population.h"
#include "model/vostrel.h"
#include "scripting/script_error.h"
#include "scripting/script_model.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

const std::vector<std::string> kPop = {"population"};
const std::vector<std::string> kAction = {"action"};
const std::vector<std::string> kElement = {"matrix", "row", "column"};
const std::vector<std::string> kPair = {"from", "to"};

[[noreturn]] void IndexError(const std::string& text) { throw EScriptError(TScriptErrorKind::Index, text, {text}); }
[[noreturn]] void ValueError(const std::string& text) { throw EScriptError(TScriptErrorKind::Value, text, {text}); }

void CheckIndex(int value, int last, const char* what, const char* whats) {
  if (value < 1 || value > last)
    IndexError(std::string(what) + " " + std::to_string(value) + " does not exist; the model has " + whats + " 1 to " +
               std::to_string(last));
}

const TScriptParameterInfo& Info(const std::string& name) {
  for (const TScriptParameterInfo& info : ScriptParameters())
    if (info.Name == name) return info;
  std::string names;
  for (const TScriptParameterInfo& info : ScriptParameters()) names += (names.empty() ? "" : ", ") + info.Name;
  IndexError("Unknown parameter \"" + name + "\"; the parameters are " + names);
}

void CheckArity(const TScriptParameterInfo& info, const std::vector<int>& index) {
  if (index.size() == info.Indices.size()) return;
  std::string names;
  for (const std::string& n : info.Indices) names += (names.empty() ? "" : ", ") + n;
  IndexError(info.Name + " takes " + std::to_string(info.Indices.size()) + " ind" +
             (info.Indices.size() == 1 ? "ex" : "ices") + (names.empty() ? "" : " (" + names + ")") + ", not " +
             std::to_string(index.size()));
}

double Number(const TScriptValue& value, const std::string& name) {
  if (const int64_t* i = std::get_if<int64_t>(&value)) return double(*i);
  if (const double* d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) ValueError(name + ": the value must be a finite number");
    return *d;
  }
  const std::string& text = std::get<std::string>(value);
  if (!IsInternalNumber(text)) ValueError("\"" + text + "\" is not a valid number.");
  return InternalStrToFloatDef(text, 0.0);
}

int WholeNumber(const TScriptValue& value, const std::string& name) {
  const double d = Number(value, name);
  if (d != std::floor(d) || std::fabs(d) > 2e9) ValueError(name + ": the value must be a whole number");
  return int(d);
}

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void CheckRange(double value, double low, double high) {
  if (value < low || value > high) ValueError("This value must be between " + Shortest(low) + " and " + Shortest(high));
}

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

std::string ValueText(const TScriptValue& value, const std::string& name) {
  if (const std::string* s = std::get_if<std::string>(&value)) return Trim(*s);
  if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  return InternalFullFloatToStr(Number(value, name));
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

template <class Model>
auto& CorrelationElement(Model& m, const std::vector<int>& index) {
  const int i = std::max(index[0], index[1]), j = std::min(index[0], index[1]);
  return m.Corr[std::size_t(i)][j];
}

// Sets `field` through the model's checked change, undoing it when preparation fails.
template <class T>
void Assign(TScriptModel& model, T& field, T value) {
  const T old = field;
  model.Change([&] { field = value; }, [&] { field = old; });
}

}  // namespace

const std::vector<TScriptParameterInfo>& ScriptParameters() {
  static const std::vector<TScriptParameterInfo> parameters = {
      {"replications", {}, false, "replications; 0 for a deterministic run"},
      {"duration", {}, false, "time steps to simulate"},
      {"population_name", kPop, true, "the name of the population"},
      {"initial_abundance", kPop, false, "initial abundance: a number or a data file"},
      {"carrying_capacity", kPop, false, "carrying capacity K: a number or a data file"},
      {"relative_fecundity", kPop, false, "relative fecundity: a number or a data file"},
      {"relative_survival", kPop, false, "relative survival: a number or a data file"},
      {"management_kind", kAction, true, "Harvest, Introduce or Translocate"},
      {"management_amount", kAction, false, "individuals or proportion the action moves"},
      {"stage_matrix", kElement, false, "an element of a stage matrix"},
      {"sd_matrix", kElement, false, "an element of a standard deviation matrix"},
      {"dispersal", kPair, false, "the dispersal rate from one population to another"},
      {"correlation", kPair, false, "the correlation between two populations"},
  };
  return parameters;
}

TScriptValue GetScriptParameter(const TScriptModel& model, const std::string& name, const std::vector<int>& index) {
  CheckArity(Info(name), index);
  const TVostrel& m = model.Model();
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
    return Decimal(m.RMig[std::size_t(index[0])][index[1]]);
  }
  CheckPair(m, index, "You cannot specify correlation with the same population");
  return Decimal(CorrelationElement(m, index));
}

void SetScriptParameter(TScriptModel& model, const std::string& name, const std::vector<int>& index,
                        const TScriptValue& value) {
  const TScriptParameterInfo& info = Info(name);
  CheckArity(info, index);
  if (info.ReadOnly) ValueError(name + " cannot be changed");
  TVostrel& m = model.Model();
  if (name == "replications") {
    const int v = WholeNumber(value, name);
    CheckRange(v, 0, m.MaxMaxRep());
    Assign(model, m.MaxRep, int32_t(v));
  } else if (name == "duration") {
    const int v = WholeNumber(value, name);
    CheckRange(v, 1, m.MaxMaxDur());
    Assign(model, m.MaxDur, int32_t(v));
  } else if (TextField(name)) {
    CheckIndex(index[0], m.Pops, "Population", "populations");
    Assign(model, m.PopList.Items(index[0]).*TextField(name), ValueText(value, name));
  } else if (name == "management_amount") {
    CheckIndex(index[0], m.PopManList.Count(), "Management action", "management actions");
    TPopMan& action = m.PopManList.Items(index[0]);
    // Preparation would only ignore an action with a bad amount; the dialog refuses it.
    if (action.Amount == PopManAmountKind::ManNumb) {
      const int v = WholeNumber(value, name);
      CheckRange(v, 0, 2147483647);
      Assign(model, action.Number, int32_t(v));
    } else {
      const double v = Number(value, name);
      CheckRange(v, 0, 1);
      Assign(model, action.Prop, float(v));
    }
  } else if (name == "stage_matrix" || name == "sd_matrix") {
    const double v = Number(value, name);
    double& element = MatrixElement(m, name == "sd_matrix", index);
    const double old = element;
    // Preparation checks a stage matrix again only when it is marked as changed.
    bool& changed = m.MatrixChanged[std::size_t(index[0])];
    model.Change([&] { element = v; changed = true; }, [&] { element = old; changed = true; });
  } else if (name == "dispersal") {
    CheckPair(m, index, "You cannot specify dispersal to the same population");
    const double v = Number(value, name);
    if (v < 0 || v > 1) ValueError("Number must be between 0 and 1");
    // The matrix is now the user's, no longer computed from the distance function.
    const bool fromFunction = m.Map_Migr;
    float& element = m.RMig[std::size_t(index[0])][index[1]];
    const float old = element;
    model.Change([&] { element = float(v); m.Map_Migr = false; }, [&] { element = old; m.Map_Migr = fromFunction; });
  } else {
    CheckPair(m, index, "You cannot specify correlation with the same population");
    const double v = Number(value, name);
    if (v < -1 || v > 1) ValueError("Number must be between -1 and 1");
    const bool fromFunction = m.Map_Corr;
    float& element = CorrelationElement(m, index);
    const float old = element;
    model.Change([&] { element = float(v); m.Map_Corr = false; }, [&] { element = old; m.Map_Corr = fromFunction; });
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
      if (which == TScriptMatrix::Dispersal) v = i == j ? 0.0 : Decimal(m.RMig[std::size_t(i)][j]);
      else v = i == j ? 1.0 : Decimal(m.Corr[std::size_t(std::max(i, j))][std::min(i, j)]);
      rows[std::size_t(i - 1)][std::size_t(j - 1)] = v;
    }
  return rows;
}

}  // namespace vostrel
