/*
 * Defines the study parameters a scenario can vary, and how their values are read, checked and
 * written in a loaded model. ParseScenarioParameter splits NAME@WHERE, finds the spec in kTable
 * and resolves WHERE into target numbers. It refuses values that the model takes from files or
 * from functions it does not use. SetParameter and ScaleParameter go through Change, which
 * computes every new value, checks all of them against the spec and the action's amount kind, and
 * only then stores them, so a refused change leaves the model as it was. Store sets the model's
 * change flags for the next preparation.
 */
#include "scenario/scenario_parameter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/vostrel.h"
#include "modelfile/calc_matr.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr double kHuge = 2147483647.0;
// The limits of the population and stage-matrix dialogs, which take their rules from here.
constexpr double kMaxAbundance = 2147479999.0;
constexpr double kMaxRate = 99999.0;
constexpr double kMaxMultiplier = 999999.0;
using S = TParameterScope;

// Each entry gives the name, the scope, the lowest and highest allowed value, whether the value
// must be whole, and a description; the catastrophe names carry their catastrophe number as the
// fourth character.
const std::vector<TParameterSpec> kTable = {
    {"N0", S::Population, 0, kMaxAbundance, true, "initial abundance"},
    {"K", S::Population, 0, kHuge, false, "carrying capacity"},
    {"KSD", S::Population, 0, kHuge, false, "standard deviation of K"},
    {"Rmax", S::Population, 0, kMaxRate, false, "maximum growth rate"},
    {"RelFec", S::Population, 0, kMaxRate, false, "relative fecundity"},
    {"RelSur", S::Population, 0, kMaxRate, false, "relative survival"},
    {"RelVarFec", S::Population, 0, kMaxRate, false, "relative variability (st.dev.) of fecundity"},
    {"RelVarSur", S::Population, 0, kMaxRate, false, "relative variability (st.dev.) of survival"},
    {"Cat1Prob", S::Population, 0, 1, false, "probability of catastrophe 1 (regional: WHERE all)"},
    {"Cat2Prob", S::Population, 0, 1, false, "probability of catastrophe 2 (regional: WHERE all)"},
    {"Cat1Mult", S::Population, 0, kMaxMultiplier, false, "local multiplier of catastrophe 1"},
    {"Cat2Mult", S::Population, 0, kMaxMultiplier, false, "local multiplier of catastrophe 2"},
    {"DispA", S::Model, 0, 10, false, "dispersal-distance function: a"},
    {"DispB", S::Model, 0.1, kHuge, false, "dispersal-distance function: b"},
    {"DispC", S::Model, 0, 10, false, "dispersal-distance function: c"},
    {"DispDmax", S::Model, 0, kHuge, false, "dispersal-distance function: Dmax"},
    {"CorrA", S::Model, 0, 1, false, "correlation-distance function: a"},
    {"CorrB", S::Model, 0.1, kHuge, false, "correlation-distance function: b"},
    {"CorrC", S::Model, 0, 10, false, "correlation-distance function: c"},
    {"Harvest", S::Harvest, 0, kHuge, false, "amount of a harvest (a number, or a proportion 0..1)"},
    {"Introduction", S::Introduction, 0, kHuge, true, "number introduced"},
    {"Matrix[r,c]", S::StageMatrix, 0, kMaxMultiplier, false, "stage-matrix element, row r (to), column c (from)"},
};

// Ten significant digits let error messages show a value as given, so 0.1 prints as "0.1".
std::string Num(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

// A population text that holds a number (not a file name): its value.
bool NumberText(const std::string& text, double& value) {
  // A blank field counts as 0; a text that is not a number (a file name) returns false and leaves
  // `value` as it was.
  const std::string t = Trim(text);
  if (t.empty()) {
    value = 0;
    return true;
  }
  if (!IsInternalNumber(t)) return false;
  value = InternalStrToFloatDef(t, 0);
  return true;
}

// The text field of a population parameter (const or not, as the population); null for the
// catastrophe settings.
template <class Population>
auto PopulationText(Population& p, const std::string& name) -> decltype(&p.K) {
  // Returns a pointer so Store can write through it on a non-const population; the return type
  // follows &p.K.
  if (name == "N0") return &p.InitAbund;
  if (name == "K") return &p.K;
  if (name == "KSD") return &p.KSDStr;
  if (name == "Rmax") return &p.MaxR;
  if (name == "RelFec") return &p.RelFecStr;
  if (name == "RelSur") return &p.RelSurStr;
  if (name == "RelVarFec") return &p.RelVarFecStr;
  if (name == "RelVarSur") return &p.RelVarSurStr;
  return nullptr;
}

int CatastropheOf(const std::string& name) { return name[3] - '0'; }
bool IsProbability(const std::string& name) { return name.ends_with("Prob"); }

// The catastrophe setting a parameter writes: the model's for a regional probability, else
// the population's.
TCatastrophe& CatastropheSetting(TVostrel& m, const std::string& name, int pop) {
  const int c = CatastropheOf(name);
  // A whole-model (CatKind::Whole) catastrophe keeps its probability in the model's own setting;
  // multipliers and local probabilities are kept in each population.
  if (IsProbability(name) && m.Catastrophes(c).CatType() == CatKind::Whole) return m.Catastrophes(c);
  return m.PopList.Items(pop).Catastrophe(c);
}

std::string CatastropheText(const TVostrel& m, const std::string& name, int pop) {
  const int c = CatastropheOf(name);
  if (IsProbability(name) && m.Catastrophes(c).CatType() == CatKind::Whole) return m.Catastrophes(c).ProbStr();
  const TCatastrophe& local = m.PopList.Item(pop).Catastrophe(c);
  return IsProbability(name) ? local.ProbStr() : local.MultiplierStr();
}

std::string PopulationValueText(const TVostrel& m, const std::string& name, int pop) {
  if (name.starts_with("Cat")) return CatastropheText(m, name, pop);
  return *PopulationText(m.PopList.Item(pop), name);
}

// Names beginning with 'D' (Disp...) select the dispersal function Mig; the others (Corr...)
// select the correlation function Cor.
TriFunctionType& DistanceFunction(TVostrel& m, const std::string& name) { return name[0] == 'D' ? m.Mig : m.Cor; }

float& DistanceField(TriFunctionType& f, const std::string& name) {
  // Any suffix other than A, B or C, in practice "Dmax", selects Dmax.
  const std::string field = name.substr(4);  // after "Disp" or "Corr"
  if (field == "A") return f.a;
  if (field == "B") return f.b;
  if (field == "C") return f.c;
  return f.Dmax;
}

bool IsActionOf(const TPopMan& action, S scope) {
  return action.Manage == (scope == S::Harvest ? PopManageKind::Harvest : PopManageKind::Introd);
}

// Reads one target's value.
double Value(const TVostrel& m, const TScenarioParameter& p, int target) {
  const std::string name = p.Spec->Name;
  switch (p.Spec->Scope) {
    case S::Population: {
      double v = 0;
      // A text that is not a number reads as 0; CheckVariable refuses such targets at parse time.
      NumberText(PopulationValueText(m, name, target), v);
      return v;
    }
    case S::Model: {
      // A copy is enough for reading, while DistanceField needs a non-const reference.
      TriFunctionType f = name[0] == 'D' ? m.Mig : m.Cor;
      return DistanceField(f, name);
    }
    case S::Harvest:
    case S::Introduction: {
      const TPopMan& a = m.PopManList.Item(target);
      // An action holds either a proportion or a number, as its Amount kind says, and this reads
      // whichever one is in use.
      return a.Amount == PopManAmountKind::ManProp ? a.Prop : a.Number;
    }
    case S::StageMatrix: return m.StMat[std::size_t(target)][p.Row][p.Column];
  }
  return 0;
}

// Stores one target's value (already checked) and marks what preparation must redo.
void Store(TVostrel& m, const TScenarioParameter& p, int target, double v) {
  const std::string name = p.Spec->Name;
  switch (p.Spec->Scope) {
    case S::Population:
      if (name.starts_with("Cat")) {
        TCatastrophe& c = CatastropheSetting(m, name, target);
        // Values go back as text because the population fields are texts that may also name files.
        if (IsProbability(name)) c.SetProbStr(InternalFullFloatToStr(v));
        else c.SetMultiplierStr(InternalFullFloatToStr(v));
      } else {
        *PopulationText(m.PopList.Items(target), name) = InternalFullFloatToStr(v);
      }
      // Flags this population so that its vital rates are prepared again.
      m.VitalChange[std::size_t(target)] = true;
      break;
    case S::Model:
      DistanceField(DistanceFunction(m, name), name) = float(v);
      break;
    case S::Harvest:
    case S::Introduction: {
      TPopMan& a = m.PopManList.Items(target);
      // TargetRangeError has already refused non-whole numbers, so this rounding leaves a checked
      // number as it is.
      if (a.Amount == PopManAmountKind::ManProp) a.Prop = float(v);
      else a.Number = int32_t(RoundHalfEven(v));
      break;
    }
    case S::StageMatrix:
      m.StMat[std::size_t(target)][p.Row][p.Column] = v;
      // Flags the matrix to be prepared again; InputChanged below is set for every scope.
      m.MatrixChanged[std::size_t(target)] = true;
      break;
  }
  m.InputChanged = true;
}

// "K", "Matrix[2,1]": the name without WHERE.
std::string NameOf(const TScenarioParameter& p) {
  // A stage-matrix name is rebuilt from its row and column (Row 2, Column 1 gives "Matrix[2,1]");
  // a parameter without a spec shows "?".
  if (p.Spec && p.Spec->Scope == S::StageMatrix)
    return "Matrix[" + std::to_string(p.Row) + "," + std::to_string(p.Column) + "]";
  return p.Spec ? p.Spec->Name : "?";
}

std::string TargetName(const TScenarioParameter& p, int target) {
  switch (p.Spec->Scope) {
    case S::Population: return "population " + std::to_string(target);
    case S::StageMatrix: return "stage matrix " + std::to_string(target);
    case S::Harvest:
    case S::Introduction: return "management action " + std::to_string(target);
    case S::Model: return "the model";
  }
  return "";
}

std::string TargetRangeError(const TVostrel& m, const TScenarioParameter& p, int target, double v) {
  // The spec's own range and wholeness come first; an action then adds the limits of its amount
  // kind.
  if (std::string e = ParameterRangeError(p, v); !e.empty()) return e;
  const bool action = p.Spec->Scope == S::Harvest || p.Spec->Scope == S::Introduction;
  if (action) {
    const TPopMan& a = m.PopManList.Item(target);
    // A proportion action accepts at most 1, even though the Harvest spec allows more, so 1.5 is
    // refused here.
    if (a.Amount == PopManAmountKind::ManProp && v > 1)
      return p.Text() + ": " + Num(v) + " is not a proportion (0 to 1) for " + TargetName(p, target);
    if (a.Amount == PopManAmountKind::ManNumb && v != std::round(v))
      return p.Text() + ": " + Num(v) + " is not a whole number of individuals for " + TargetName(p, target);
  }
  return {};
}

// Resolves WHERE into targets; false with a message.
bool ResolveTargets(const TVostrel& m, TScenarioParameter& p, std::string& error) {
  const S scope = p.Spec->Scope;
  // WHERE is "all", a number or (for populations and stage matrices) a name; a numeric WHERE is
  // matched only by number, never against names.
  const bool all = SameText(p.Where, "all");
  int64_t number = 0;
  const bool isNumber = TryStrToInt(p.Where, number);
  auto fail = [&](const std::string& what) {
    error = p.Text() + ": " + what;
    return false;
  };
  switch (scope) {
    case S::Model:
      if (!all) return fail("this parameter belongs to the whole model; WHERE must be all");
      return true;
    case S::Population:
      // Populations run from 1 to Pops, and a population name is trimmed before it is compared.
      for (int i = 1; i <= m.Pops; ++i)
        if (all || (isNumber && number == i) || (!isNumber && SameText(Trim(m.PopList.Item(i).Name.str()), p.Where)))
          p.Targets.push_back(i);
      if (p.Targets.empty()) return fail("the model has no population " + p.Where);
      return true;
    case S::StageMatrix:
      for (int i = 1; i <= m.SMats; ++i)
        if (all || (isNumber && number == i) || (!isNumber && SameText(m.Mult[std::size_t(i)].MatName.str(), p.Where)))
          p.Targets.push_back(i);
      if (p.Targets.empty()) return fail("the model has no stage matrix " + p.Where);
      return true;
    case S::Harvest:
    case S::Introduction: {
      const char* kind = scope == S::Harvest ? "harvest" : "introduction";
      // Actions are chosen by number only; an action of the other kind (an introduction for
      // Harvest) is no target.
      if (!all && !isNumber) return fail("WHERE must be a management action number or all");
      for (int i = 1; i <= m.NPopManage(); ++i)
        if ((all || number == i) && IsActionOf(m.PopManList.Item(i), scope)) p.Targets.push_back(i);
      if (p.Targets.empty())
        return fail(all ? std::string("the model has no ") + kind
                        : "management action " + p.Where + " is not a " + kind);
      return true;
    }
  }
  return false;
}

// A value that comes from a data file, a distance function the model does not use, a
// catastrophe setting WHERE cannot select: refused.
bool CheckVariable(const TVostrel& m, const TScenarioParameter& p, std::string& error) {
  const std::string name = p.Spec->Name;
  if (p.Spec->Scope == S::Model) {
    const bool dispersal = name[0] == 'D';
    // Map_Migr and Map_Corr tell whether dispersal and correlation come from the distance
    // function; without it the coefficients are unused and the parameter is refused.
    if (!(dispersal ? m.Map_Migr : m.Map_Corr)) {
      error = p.Text() + ": the model's " + (dispersal ? "dispersal rates" : "correlations") +
              " are a matrix, not a function of distance";
      return false;
    }
    return true;
  }
  if (p.Spec->Scope != S::Population) return true;
  // A regional catastrophe's probability is one model value, so selecting some populations would
  // still change it for all of them; only WHERE all is accepted.
  if (name.starts_with("Cat") && IsProbability(name) &&
      m.Catastrophes(CatastropheOf(name)).CatType() == CatKind::Whole && !SameText(p.Where, "all")) {
    error = p.Text() + ": catastrophe " + std::string(1, name[3]) + " is regional; its probability takes WHERE all";
    return false;
  }
  for (int pop : p.Targets) {
    double v = 0;
    const std::string text = PopulationValueText(m, name, pop);
    // K is also refused when the population's KChangeSt is not a number, and the message then
    // names KChangeSt.
    if (!NumberText(text, v) || (name == "K" && !NumberText(m.PopList.Item(pop).KChangeSt, v))) {
      error = p.Text() + ": the value of population " + std::to_string(pop) + " comes from the file " +
              (name == "K" ? m.PopList.Item(pop).KChangeSt : Trim(text)) + " and cannot be varied";
      return false;
    }
  }
  return true;
}

}  // namespace

const std::vector<TParameterSpec>& ParameterTable() { return kTable; }

std::string TScenarioParameter::Text() const { return NameOf(*this) + "@" + Where; }

bool ParseScenarioParameter(const std::string& text, const TVostrel& m, TScenarioParameter& p, std::string& error) {
  // Resetting first means a failed parse never leaves fields from an earlier parameter.
  p = TScenarioParameter{};
  const std::size_t at = text.find('@');
  std::string name = text.substr(0, at);
  // Without '@', or with nothing after it, WHERE is all: "K" means "K@all".
  if (at != std::string::npos) p.Where = Trim(text.substr(at + 1));
  if (p.Where.empty()) p.Where = "all";
  // Matrix[r,c]: the element's place is part of the name.
  if (name.size() > 7 && SameText(name.substr(0, 7), "Matrix[") && name.back() == ']') {
    const std::string place = name.substr(7, name.size() - 8);
    const std::size_t comma = place.find(',');
    int64_t r = 0, c = 0;
    if (comma == std::string::npos || !TryStrToInt(Trim(place.substr(0, comma)), r) ||
        !TryStrToInt(Trim(place.substr(comma + 1)), c) || r < 1 || c < 1 || r > m.Stages() || c > m.Stages()) {
      error = "\"" + text + "\": a stage-matrix element is Matrix[r,c] with r and c from 1 to " +
              std::to_string(m.Stages());
      return false;
    }
    p.Row = int(r);
    p.Column = int(c);
    name = "Matrix[r,c]";
  }
  for (const TParameterSpec& s : kTable)
    if (SameText(s.Name, name)) p.Spec = &s;
  if (!p.Spec) {
    error = "unknown parameter \"" + name + "\" (vostrel --parameters lists them)";
    return false;
  }
  // CheckVariable runs after ResolveTargets because it reads the text of each resolved target.
  return ResolveTargets(m, p, error) && CheckVariable(m, p, error);
}

std::string SharedValueError(const std::vector<const TScenarioParameter*>& parameters, const std::string& verb,
                             const std::vector<std::string>& names) {
  // `names` may give display names for the first parameters; any without a name fall back to
  // Text().
  auto name = [&](std::size_t i) { return i < names.size() ? names[i] : parameters[i]->Text(); };
  for (std::size_t b = 0; b < parameters.size(); ++b)
    for (std::size_t a = 0; a < b; ++a) {
      const TScenarioParameter &x = *parameters[a], &y = *parameters[b];
      // Only parameters with the same spec (and, for matrix elements, the same row and column) can
      // collide.
      if (x.Spec != y.Spec || x.Row != y.Row || x.Column != y.Column) continue;
      // Identical NAME@WHERE, such as "K@1" given twice.
      if (x.Text() == y.Text()) return name(a) + " is " + verb + " twice";
      // The model scope has no targets: one value for the whole model.
      int common = x.Targets.empty() ? 0 : -1;
      for (int t : x.Targets)
        if (common < 0 && std::find(y.Targets.begin(), y.Targets.end(), t) != y.Targets.end()) common = t;
      if (common < 0) continue;
      return name(a) + " and " + name(b) + " are both " + verb + " but set the same value (" + NameOf(x) + " of " +
             TargetName(x, common) + ")";
    }
  return {};
}

std::vector<double> ParameterValues(const TVostrel& m, const TScenarioParameter& p) {
  // The model scope gives one value; the other scopes give one value per target, in target order.
  if (p.Spec->Scope == S::Model) return {Value(m, p, 0)};
  std::vector<double> values;
  for (int t : p.Targets) values.push_back(Value(m, p, t));
  return values;
}

std::string ParameterRangeError(const TScenarioParameter& p, double v) { return ValueRuleError(*p.Spec, p.Text(), v); }

std::string ValueRuleError(const TParameterSpec& spec, const std::string& what, double v) {
  // NaN and infinities fail this check too.
  if (!std::isfinite(v) || v < spec.Min || v > spec.Max)
    return what + ": " + Num(v) + " is out of range (" + Num(spec.Min) + " to " +
           (spec.Max >= kHuge ? Num(kHuge) : Num(spec.Max)) + ")";
  // Whole specs (N0, Introduction) refuse a fraction such as 10.5.
  if (spec.Whole && v != std::round(v)) return what + ": " + Num(v) + " is not a whole number";
  return {};
}

const TParameterSpec* FindParameterSpec(const std::string& name) {
  for (const TParameterSpec& s : kTable)
    if (SameText(s.Name, name)) return &s;
  return nullptr;
}

namespace {

// The targets that hold a value of their own: every population of a regional catastrophe's
// probability writes the one model value, which must change once, not once per population.
std::vector<int> DistinctTargets(const TVostrel& m, const TScenarioParameter& p) {
  // The model scope stores once, with target 0.
  if (p.Spec->Scope == S::Model) return {0};
  const std::string name = p.Spec->Name;
  if (name.starts_with("Cat") && IsProbability(name) && m.Catastrophes(CatastropheOf(name)).CatType() == CatKind::Whole)
    return {p.Targets.front()};
  return p.Targets;
}

// Every new value is worked out from the values as they were, then all are checked, then
// stored.
template <class NewValue>
std::string Change(TVostrel& m, const TScenarioParameter& p, NewValue newValue) {
  const std::vector<int> targets = DistinctTargets(m, p);
  std::vector<double> values;
  // newValue sees the model before any store, so scaling reads every target's original value.
  for (int t : targets) values.push_back(newValue(m, t));
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (std::string e = TargetRangeError(m, p, targets[i], values[i]); !e.empty()) return e;
  for (std::size_t i = 0; i < targets.size(); ++i) Store(m, p, targets[i], values[i]);
  // A value shared by populations is prepared again for every one of them.
  if (p.Spec->Scope == S::Population)
    for (int t : p.Targets) m.VitalChange[std::size_t(t)] = true;
  // A changed distance function rebuilds the matrix derived from it, through Calc_Matr with "M"
  // for dispersal and "C" for correlation.
  if (p.Spec->Scope == S::Model) Calc_Matr(m, p.Spec->Name[0] == 'D' ? "M" : "C");
  return {};
}

}  // namespace

std::string SetParameter(TVostrel& m, const TScenarioParameter& p, double value) {
  return Change(m, p, [value](const TVostrel&, int) { return value; });
}

double ScaledWholeNumber(double value, double factor) {
  char buffer[40];
  // Printing to 12 significant digits first removes floating-point noise before the half-even
  // rounding: 100 × 1.1 is 110.00000000000001, which prints as "110" and gives 110, while 25 × 0.5
  // = 12.5 rounds to 12.
  std::snprintf(buffer, sizeof buffer, "%.12g", value * factor);
  return double(RoundHalfEven(std::strtod(buffer, nullptr)));
}

std::string ScaleParameter(TVostrel& m, const TScenarioParameter& p, double factor) {
  // Whole numbers (abundances, numbers of individuals) stay whole.
  return Change(m, p, [&p, factor](const TVostrel& model, int target) {
    const double v = Value(model, p, target);
    const bool number = (p.Spec->Scope == S::Harvest || p.Spec->Scope == S::Introduction) &&
                        model.PopManList.Item(target).Amount == PopManAmountKind::ManNumb;
    // Whole specs and number-kind actions go through ScaledWholeNumber; every other value is
    // simply multiplied (Rmax 1.2 × 1.1 gives about 1.32).
    return p.Spec->Whole || number ? ScaledWholeNumber(v, factor) : v * factor;
  });
}

std::string TScenarioParameter::FileStem() const {
  std::string stem = Text();
  // Every character other than a letter, a digit, '@', '-' or '.' becomes '_', so
  // "Matrix[2,1]@all" gives "Matrix_2_1_@all".
  for (char& c : stem)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '@' && c != '-' && c != '.') c = '_';
  return stem;
}

}  // namespace vostrel
