/*
 * Formats the cells and lines of both reports. Widths are counted in UTF-8 characters, numbers use
 * the regional decimal separator, and a value longer than its field is never cut.
 */
#include "results/report_format.h"

#include <cmath>

#include "model/short_string.h"
#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Counts UTF-8 characters by skipping continuation bytes of the form 10xxxxxx. A letter encoded in
// two bytes followed by "1" is three bytes but two characters.
std::size_t CharCount(const std::string& text) {
  std::size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return chars;
}

}  // namespace

std::string RFixed(double value, int decimals, int width) {
  // A value that rounds to zero, such as "-0.00", loses its sign because it holds only '-', '0'
  // and '.'. A value like "-0.01" keeps its sign.
  std::string s = std::isfinite(value) ? FixedHalfAway(value, decimals) : (std::isnan(value) ? "NAN" : "INF");
  // No "-0.00" for a value that rounds to zero.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  // The separator is swapped after rounding, so "3.14" becomes "3,14" under a comma separator.
  const char sep = Regional().DecimalSeparator;
  if (sep != '.')
    for (char& c : s)
      if (c == '.') c = sep;
  return RightAlign(s, width);
}

std::string RInt(double value, int width) {
  // Magnitudes from 9.2e18 up do not fit a 64-bit integer, so they fall back to fixed point with
  // zero decimals.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return RFixed(value, 0, width);
  return RightAlign(std::to_string(RoundHalfEven(value)), width);
}

std::string RightAlign(const std::string& text, int width) {
  const std::size_t chars = CharCount(text);
  // A negative width counts as 0. Text at or above the width is returned unchanged.
  return chars >= std::size_t(std::max(width, 0)) ? text : std::string(std::size_t(width) - chars, ' ') + text;
}

std::string CutAndFill(const std::string& text, int count, char fill) {
  std::string s = CutToChars(text, std::size_t(count));
  const std::size_t chars = CharCount(s);
  if (chars < std::size_t(count)) s.append(std::size_t(count) - chars, fill);
  return s;
}

std::string QuoteIf(const std::string& text, bool quoted) {
  // Empty lines stay unquoted, so blank header lines remain blank in the comma-separated report.
  return quoted && !text.empty() ? "\"" + text + "\"" : text;
}

}  // namespace vostrel
