/*
 * Edits a copy of a distance function. Each parameter maps through one switch to a float field of
 * the copy; texts are written and read in the regional format, and a typed text is stored only
 * when it reads as a number within the parameter's limits.
 */
#include "editing/distance_function_edit.h"

#include <optional>

#include "editing/number_entry.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The final return is reached only for a value outside the four enumerators.
float& Field(TriFunctionType& f, TDistanceParameter parameter) {
  switch (parameter) {
    case TDistanceParameter::A: return f.a;
    case TDistanceParameter::B: return f.b;
    case TDistanceParameter::C: return f.c;
    case TDistanceParameter::Dmax: return f.Dmax;
  }
  return f.a;
}

}  // namespace

double TDistanceFunctionEdit::Maximum(TDistanceParameter parameter) {
  switch (parameter) {
    case TDistanceParameter::A: return MaxDistFuncA;
    case TDistanceParameter::B: return 99999998.0;
    case TDistanceParameter::C: return MaxDistFuncC;
    case TDistanceParameter::Dmax: return 1.0e9;
  }
  return 0.0;
}

std::string TDistanceFunctionEdit::Text(TDistanceParameter parameter) const {
  // Field takes a non-const reference, so constness is cast away here; the field is only read.
  return RegionalNumberText(Field(const_cast<TriFunctionType&>(FFunction), parameter));
}

std::string TDistanceFunctionEdit::Set(TDistanceParameter parameter, const std::string& text) {
  if (text == Text(parameter)) return {};  // untouched: keep the value, not the shorter text
  const std::optional<double> value = ReadRegionalNumber(text);
  if (!value) return NotANumberMessage(Trim(text));
  if (*value < Minimum(parameter) || *value > Maximum(parameter))
    return ValueRangeMessage(Minimum(parameter), Maximum(parameter));
  // The range check ran on the double, but the field keeps a float, so the stored value can be
  // rounded from what was typed.
  Field(FFunction, parameter) = float(*value);
  return {};
}

}  // namespace vostrel
