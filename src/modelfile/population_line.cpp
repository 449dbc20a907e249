#include "modelfile/population_line.h"

#include <algorithm>
#include <cmath>

#include "config/capacity.h"
#include "model/population.h"
#include "model/vostrel.h"
#include "modelfile/file_fields.h"
#include "util/errors.h"

namespace vostrel {

namespace {

double NumberOrZero(const std::string& text) {
  double v = 0.0;
  return ReadNumber(text, v) ? v : 0.0;
}

// As NumberOrZero, but a number beyond a Single is refused, naming the field.
double StoredNumberOrZero(const std::string& text, const std::string& field) {
  double v = 0.0;
  std::string problem;
  if (ReadNumber(text, v, problem)) return v;
  if (IsInternalNumber(Trim(text))) throw EPopulationValueError(field + ": " + problem);
  return 0.0;
}

// A matrix number: at most the first 3 characters as a whole number; not a number or 0 gives 1.
// It stays within the range of matrix numbers (a negative one gives 1); the reader later
// lowers numbers above the matrices in use, with a warning.
int32_t MatrixIndex(const std::string& text) {
  int32_t index = 0;
  if (!ReadInteger(text.substr(0, 3), index) || index < 1) return 1;
  return std::min(index, int32_t(MaxStMat));
}

uint32_t TimeSinceLast(const std::string& text) {
  int32_t t = 0;
  if (!ReadInteger(text, t) || t < 0) throw EConvertError("'" + text + "' is not a valid integer value");
  return uint32_t(t);
}

// A text's value rounded to a whole number, halves to even; 0 when it is not a number.
std::string WholeNumberText(const std::string& text) {
  double v = InternalStrToFloatDef(text, 0.0);
  if (!std::isfinite(v)) v = 0.0;
  v = std::clamp(v, -9.0e18, 9.0e18);
  return IntStr(RoundHalfEven(v));
}

std::string UserDefinedValuesText(TVostrel& model, TPopulation& population) {
  std::string text;
  auto add = [&](double value, int decimals) {
    if (!text.empty()) text += ',';
    text += StoredValueText(value, 1, decimals);
  };
  if (model.UserParameterCount() > 0) {
    for (int i = 0; i < model.UserParameterCount(); ++i)
      add(population.UserDefined(uint32_t(i)), int(model.UserParameterInfos()[std::size_t(i)].Decimals));
  } else {
    // Without the library's decimals, a value read from the file keeps the file's text.
    const std::vector<double>& values = population.UserDefinedValues();
    const std::vector<std::string>& texts = population.UserDefinedTexts;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i < texts.size() && NumberOrZero(texts[i]) == values[i]) {
        if (!text.empty()) text += ',';
        text += texts[i];
      } else {
        add(values[i], 10);
      }
    }
  }
  return text;
}

}  // namespace

void ParsePop(TPopulation& population, const std::string& line, int version) {
  std::string rest = line;
  auto field = [&rest] { return Parse(rest); };
  population.Name = field();
  population.X_coord = float(StoredNumberOrZero(field(), "the X coordinate"));
  population.Y_coord = float(StoredNumberOrZero(field(), "the Y coordinate"));
  population.InitAbund = field();
  population.DensDep = GetDDModel(field());
  population.MaxR = field();
  population.K = field();
  population.KSDStr = field();
  population.Allee = field();
  population.KChangeSt = field();
  population.DD_Migr = field();
  population.Cat1().SetMultiplierStr(field());
  if (version >= 4) population.Cat1().SetProbStr(field());
  population.Sum = GetBoolean(field());
  population.Matrix = version >= 12 ? MatrixIndex(field()) : 1;
  if (version >= 13) {
    population.RelFecStr = field();
    population.RelSurStr = field();
  } else {
    population.RelFecStr = population.RelSurStr = "1";
  }
  population.LocalThrStr = version >= 12 ? field() : "0";
  if (version >= 22) {
    population.Cat2().SetMultiplierStr(field());
    population.Cat2().SetProbStr(field());
    population.SDMatrix = MatrixIndex(field());
  } else {
    population.SDMatrix = 1;
  }
  population.TargetPopKStr = version >= 31 ? field() : std::string();
  if (version >= 34) {
    population.Cat1().SetTimeSinceLast(TimeSinceLast(field()));
    population.Cat2().SetTimeSinceLast(TimeSinceLast(field()));
  }
  population.SetRelDispStr(version >= 41 ? field() : std::string("1"));
  if (version >= 51) {
    population.RelVarFecStr = field();
    population.RelVarSurStr = field();
  }
  if (version >= 31) {
    population.UserDefinedTexts.clear();
    for (uint32_t i = 0; !rest.empty(); ++i) {
      population.UserDefinedTexts.push_back(field());
      population.SetUserDefined(i, NumberOrZero(population.UserDefinedTexts.back()));
    }
  }
}

std::string PopulationLine(TVostrel& model, TPopulation& population) {
  std::string line;
  auto add = [&line](const std::string& field) {
    line += field;
    line += ',';
  };
  add(population.Name);
  add(StoredValueText(population.X_coord, 5, 3));
  add(StoredValueText(population.Y_coord, 5, 3));
  add(WholeNumberText(population.InitAbund));
  add(CodeDDType[population.DensDep]);
  add(population.MaxR);
  add(WholeNumberText(population.K));
  add(population.KSDStr);
  add(population.Allee);
  add(population.KChangeSt);
  add(population.DD_Migr);
  add(population.Cat1().MultiplierStr());
  add(population.Cat1().ProbStr());
  add(FileBool(population.Sum));
  add(IntStr(population.Matrix));
  add(population.RelFecStr);
  add(population.RelSurStr);
  add(population.LocalThrStr);
  add(population.Cat2().MultiplierStr());
  add(population.Cat2().ProbStr());
  add(IntStr(population.SDMatrix));
  add(population.TargetPopKStr);
  add(IntStr(population.Cat1().TimeSinceLast()));
  add(IntStr(population.Cat2().TimeSinceLast()));
  add(population.RelDispStr());
  add(population.RelVarFecStr);
  add(population.RelVarSurStr);
  if (model.HasUserDefinedDensityDependence()) line += UserDefinedValuesText(model, population);
  return line;
}

}  // namespace vostrel
