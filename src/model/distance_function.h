#pragma once
// TriFunctionType: a value that falls with the distance d between two populations,
// a * exp(-d^c / b), up to the distance Dmax. The model holds one for dispersal rates and
// one for correlations, each catastrophe one for spread by vector; the users apply the
// formula and its cut-offs. Here: the record and its one-line text form "a,b,c,Dmax"
// in the internal number format, as the model file stores it.

#include <string>

namespace vostrel {

struct TriFunctionType {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float Dmax = 0.0f;
  bool operator==(const TriFunctionType&) const = default;
};

// The largest a and c that the dispersal and correlation dialogs accept.
inline constexpr float MaxDistFuncA = 10.0f;
inline constexpr float MaxDistFuncC = 10.0f;

// The line "a,b,c,Dmax", each value written 5:4 in the internal format, or in the exponent form
// when 5:4 would change it (no line end).
std::string SaveTriFunctionTypeToTextLine(const TriFunctionType& f);

// Splits the line at "," into up to four texts, each parsed in the internal format; a
// missing or unreadable one, or a number beyond a Single, takes its default: a 0, b 0.1, c 0,
// Dmax 0.
TriFunctionType LoadTriFunctionTypeFromTextLine(const std::string& line);

// The correlation function has no cut-off distance: its Dmax stands for this.
inline constexpr double kCorrelationNoCutOff = 1.7e38;

// Out-of-range parameters corrected as the model uses them: a, c and Dmax at least 0, b at
// least 0.1.
void CorrectDistanceFunction(TriFunctionType& f);
// The value at distance d: a * exp(-d^c / b), 0 beyond dmax (the function's Dmax, or
// kCorrelationNoCutOff); exponents are bounded so that exp never overflows.
double DistanceFunctionValue(const TriFunctionType& f, double dmax, double d);
// A distance beyond which DistanceFunctionValue is surely 0: dmax, or where d^c / b reaches 24
// (a little wider, so that no rounding leaves a pair out). Infinite when the function reaches
// every distance.
double DistanceFunctionReach(const TriFunctionType& f, double dmax);

// The names the model file reader and writer know these routines by; here they work on
// one line of text instead of an open file.
inline std::string SaveTriFunctionTypeToTextFile(const TriFunctionType& f) {
  return SaveTriFunctionTypeToTextLine(f);
}
inline TriFunctionType LoadTriFunctionTypeFromTextFile(const std::string& line) {
  return LoadTriFunctionTypeFromTextLine(line);
}

}  // namespace vostrel
