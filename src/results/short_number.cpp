#include "results/short_number.h"

#include <cmath>

#include "util/strutil.h"

namespace vostrel {

std::string RStr(float x) {
  if (x == 0) return "0";
  const double v = x;
  std::string s;
  if (!std::isfinite(v)) s = StrWD(v, 1, 0);
  else if (v >= 1e9 || v < 0.001) s = StrWD(v, 10, -1);
  else if (v < 1) s = StrWD(v, 1, 4);
  else if (v >= 1000) s = StrWD(v, 1, 0);
  // The constant is 2.33, not ln 10: the decimals step down near 10.28 and 105.6.
  else s = StrWD(v, 1, 3 - int(std::log(v) / 2.33));
  if (s.size() > 20) s.resize(20);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

}  // namespace vostrel
