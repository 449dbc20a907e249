#include "report/chart/axis_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vostrel {

namespace {

// Halves to the even neighbour, as every rounding of the program.
int64_t RoundEven(double v) { return int64_t(std::nearbyint(v)); }

std::string Fixed(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, ec == std::errc() ? end : buf);
  // A value that rounds to zero is written without its sign.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// A spacing finer than any fixed decimals can show: one decimal of mantissa and an exponent.
std::string Scientific(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 1);
  std::string s(buf, ec == std::errc() ? end : buf);
  for (char& c : s)
    if (c == 'e') c = 'E';
  if (const auto at = s.find("E-00"); at != std::string::npos) s.replace(at, 4, "E-");
  return s;
}

// Tick spacing in units of a tenth of the rounding unit, by the width of the rounded range.
double TickUnits(int64_t w) {
  if (w < 10) return double(w) / 5.0;
  if (w < 20) return 2;
  if (w < 50) return 5;
  if (w < 80) return 10;
  if (w <= 150) return 20;
  if (w <= 200) return 50;
  return 100;
}

// The decimals that show a multiple of `spacing` exactly (at most 9): a spacing of 0.12 needs 2.
int DecimalsOf(double spacing) {
  spacing = std::fabs(spacing);
  for (int d = 0; d < 9; ++d) {
    const double scaled = spacing * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * std::max(scaled, 1.0)) return d;
  }
  return 9;
}

}  // namespace

int NumExp(double x) {
  if (x < 1e-16) return -16;
  if (!(x < 1e300)) return 300;  // infinite or not a number: no exponent to take
  return int(std::trunc(std::log10(std::fabs(x))));
}

void RoundAxes(double& a1, double& a2, double& tics) {
  double lo = a1, hi = a2;
  // A range that is not finite cannot be rounded; no ticks are drawn on it.
  if (!std::isfinite(lo) || !std::isfinite(hi) || std::fabs(hi) > 1e300 || std::fabs(lo) > 1e300) {
    tics = 0;
    return;
  }
  const bool exchanged = std::fabs(lo) > std::fabs(hi);
  if (exchanged) std::swap(lo, hi);
  const int s = exchanged ? -1 : 1;
  const double f = std::pow(10.0, NumExp(std::fabs(hi)) - 1);
  int64_t H = RoundEven(hi / f + 0.51 * s);
  int64_t L = RoundEven(lo / f - 0.51 * s);
  // div truncates toward zero, as C++ integer division does.
  if (std::llabs(H) >= 60) H = (H / 10 + s) * 10;
  else if (std::llabs(H) >= 20) H = (H / 5 + s) * 5;
  if (std::llabs(L) < 10) L = 0;
  else if (std::llabs(L) >= 20 && std::llabs(L) < 60) L = (L / 5 - s) * 5;
  else L = (L / 10 - s) * 10;
  lo = double(L) * f;
  hi = double(H) * f;
  tics = TickUnits(std::llabs(H - L)) * f / 10.0;
  if (exchanged) std::swap(lo, hi);
  a1 = lo;
  a2 = hi;
}

int LabelEveryNthTick(double range, double tickSpacing) {
  const double k = tickSpacing > 0 ? range / tickSpacing : 0;
  if (k <= 5) return 1;
  if (k <= 10) return 2;
  if (k <= 25) return 5;
  if (k <= 50) return 10;
  return 20;
}

std::string ConvertNum(double innum, double a1, double a2, double TicSpace, int DefaultDec) {
  const int e = NumExp(std::fabs(a1) > std::fabs(a2) ? a1 : a2);
  const int t = NumExp(TicSpace) - 1;
  // Decimals of a value shown in units of 10^shift: enough for the label spacing. A spacing
  // that is not a round number (0.12) gets the decimals that show every label exactly, so
  // that no two labels round to a misleading value.
  auto decimals = [&](int shift) {
    return std::max(t < shift ? shift - t : DefaultDec, DecimalsOf(TicSpace / std::pow(10.0, shift)));
  };
  if (e >= -4 && e <= -1) return Fixed(innum, decimals(0));
  if (e >= 0 && e <= 3) return Fixed(innum, DefaultDec == 0 ? 0 : decimals(0));
  if (e >= 4 && e <= 5) return Fixed(innum / 1e3, decimals(3)) + "k";
  if (e >= 6 && e <= 8) return Fixed(innum / 1e6, decimals(6)) + "m";
  if (e >= 9 && e <= 11) return Fixed(innum / 1e9, decimals(9)) + "b";
  return t >= 0 ? Fixed(innum, t) : Scientific(innum);
}

}  // namespace vostrel
