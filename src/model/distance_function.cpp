#include "model/distance_function.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {

void CorrectDistanceFunction(TriFunctionType& f) {
  if (f.a < 0.0f) f.a = 0.0f;
  if (f.b < 0.1f) f.b = 0.1f;
  if (f.c < 0.0f) f.c = 0.0f;
  if (f.Dmax < 0.0f) f.Dmax = 0.0f;
}

double DistanceFunctionValue(const TriFunctionType& f, double dmax, double d) {
  if (d > dmax) return 0.0;
  double power;
  if (d == 0.0) {
    power = f.c == 0.0f ? 1.0 : 0.0;
  } else {
    double exponent = double(f.c) * std::log(d);
    power = exponent >= 60.0 ? 2.6e30 : exponent <= -60.0 ? 0.0 : std::exp(exponent);
  }
  double t = power / double(f.b);
  return t >= 24.0 ? 0.0 : double(f.a) * std::exp(-t);
}

double DistanceFunctionReach(const TriFunctionType& f, double dmax) {
  double reach = dmax;
  if (f.c > 0.0f) reach = std::min(reach, std::pow(24.0 * double(f.b), 1.0 / double(f.c)));
  return std::isfinite(reach) ? reach * 1.01 + 1e-6 : INFINITY;
}

std::string SaveTriFunctionTypeToTextLine(const TriFunctionType& f) {
  return StoredValueText(f.a, 5, 4) + "," + StoredValueText(f.b, 5, 4) + "," + StoredValueText(f.c, 5, 4) + "," +
         StoredValueText(f.Dmax, 5, 4);
}

TriFunctionType LoadTriFunctionTypeFromTextLine(const std::string& line) {
  std::string rest = line;
  // Blanks around a field (a hand-edited file) would otherwise make it unreadable. A number no
  // Single holds is taken like a word: as a Single it would be infinite, and saved as "+Inf".
  auto next = [&rest](float def) {
    const double v = InternalStrToFloatDef(Trim(GetNextWord(rest, ',', true)), def);
    return std::fabs(v) <= double(std::numeric_limits<float>::max()) ? float(v) : def;
  };
  TriFunctionType f;
  f.a = next(0.0f);
  f.b = next(0.1f);
  f.c = next(0.0f);
  f.Dmax = next(0.0f);
  return f;
}

}  // namespace vostrel
