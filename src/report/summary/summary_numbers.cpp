#include "report/summary/summary_numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/float_text.h"

namespace vostrel {

namespace {

// The exponent of the general form written with at least four digits ("1.5E-7" becomes
// "1.5E-0007").
std::string WidenExponent(const std::string& text) {
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return text;
  const int exponent = std::atoi(text.c_str() + e + 1);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%s%04d", exponent < 0 ? "-" : "", std::abs(exponent));
  return text.substr(0, e + 1) + digits;
}

// Digits before the decimal separator (without the sign).
std::size_t IntegerDigits(const std::string& fixed, char sep) {
  std::size_t end = fixed.find(sep);
  if (end == std::string::npos) end = fixed.size();
  return fixed[0] == '-' ? end - 1 : end;
}

}  // namespace

std::string TSummaryNumbers::General(double value, int precision) const {
  const char sep = F.DecimalSeparator;
  if (precision < 1) precision = 1;
  if (!std::isfinite(value) || value == 0.0) return FloatToStrGeneral(value, precision, sep);
  // value = 0.d1d2... x 10^exponent
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
  if (exponent >= -4 && exponent <= precision) {
    std::string fixed = FixedHalfAway(value, precision - exponent);
    // Rounding up may carry into a further integer digit (99.96 to two digits is 100).
    if (int(IntegerDigits(fixed, '.')) <= precision) {
      if (fixed.find('.') != std::string::npos) {
        while (fixed.back() == '0') fixed.pop_back();
        if (fixed.back() == '.') fixed.pop_back();
      }
      if (fixed == "-0") fixed = "0";
      const std::size_t point = fixed.find('.');
      if (point != std::string::npos) fixed[point] = sep;
      return fixed;
    }
  }
  return WidenExponent(FloatToStrGeneral(value, precision, sep));
}

std::string TSummaryNumbers::RegionalText(const std::string& internalText) const {
  if (!IsInternalNumber(internalText)) return internalText;
  std::string text = internalText;
  for (char& c : text)
    if (c == '.') c = F.DecimalSeparator;
  return text;
}

}  // namespace vostrel
