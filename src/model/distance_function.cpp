#include "model/distance_function.h"

#include <cmath>
#include <limits>

#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {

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
