#include "util/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/strutil.h"

namespace vostrel {

namespace {

// Digits and decimal exponent of |value| rounded to `precision` significant digits:
// value = 0.d1d2d3... x 10^exponent.
void Decompose(double value, int precision, std::string& digits, int& exponent) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", std::max(precision, 1) - 1, std::fabs(value));
  std::string s = buf;
  std::size_t e = s.find('e');
  exponent = std::atoi(s.c_str() + e + 1) + 1;
  digits.clear();
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
}

std::string Special(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Whether |value| * 10^decimals can end in exactly one half. Printing 60 more digits settles
// that but costs several times the plain text, and a large grid prints hundreds of thousands
// of numbers: a scaled value well clear of a half is no tie. Below 2^40 the rounded product
// lies within 2^-13 of the exact one, far inside the margin.
bool MayBeTie(double value, int decimals) {
  if (decimals < 0 || decimals > 22) return true;  // 10^decimals is not exact beyond 10^22
  double power = 1;
  for (int i = 0; i < decimals; ++i) power *= 10;
  const double scaled = std::fabs(value) * power;
  if (!(scaled < 0x1p40)) return true;
  return std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-3;
}

}  // namespace

std::string FixedHalfAway(double value, int decimals) {
  char buf[512];
  if (decimals > 300) decimals = 300;
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string plain = buf;
  if (!MayBeTie(value, decimals)) return plain;
  // glibc prints the exact binary value, so a tie shows as "...5" followed only by zeros.
  std::snprintf(buf, sizeof buf, "%.*f", decimals + 60, value);
  std::string longer = buf;
  std::size_t tiePos = longer.size() - 60;
  if (longer[tiePos] != '5' || longer.find_first_not_of('0', tiePos + 1) != std::string::npos) return plain;
  // A tie: round the magnitude up in the last kept digit.
  std::string s = longer.substr(0, tiePos);
  if (!s.empty() && s.back() == '.') s.pop_back();
  int i = int(s.size()) - 1;
  while (i >= 0) {
    if (s[std::size_t(i)] == '.' || s[std::size_t(i)] == '-') {
      --i;
      continue;
    }
    if (s[std::size_t(i)] == '9') {
      s[std::size_t(i)] = '0';
      --i;
      continue;
    }
    ++s[std::size_t(i)];
    break;
  }
  if (i < 0) s.insert(s[0] == '-' ? 1 : 0, "1");
  return s;
}

std::string FloatToStrExponent(double value, int precision, int expDigits, char sep) {
  if (!std::isfinite(value)) return Special(value);
  std::string digits;
  int exponent = 0;
  if (value == 0) {
    digits = std::string(std::size_t(std::max(precision, 1)), '0');
    exponent = 1;
  } else {
    Decompose(value, precision, digits, exponent);
  }
  std::string s = value < 0 ? "-" : "";
  s += digits[0];
  if (digits.size() > 1) {
    s += sep;
    s += digits.substr(1);
  }
  int e = value == 0 ? 0 : exponent - 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%0*d", e < 0 ? '-' : '+', expDigits, std::abs(e));
  return s + buf;
}

std::string FloatToStrGeneral(double value, int precision, char sep) {
  if (!std::isfinite(value)) return Special(value);
  if (value == 0) return "0";
  if (precision < 1) precision = 1;
  std::string digits;
  int exponent;
  Decompose(value, precision, digits, exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string s = value < 0 ? "-" : "";
  if (exponent > precision || exponent < -4) {
    s += digits[0];
    if (digits.size() > 1) {
      s += sep;
      s += digits.substr(1);
    }
    s += "E" + std::to_string(exponent - 1);
    return s;
  }
  if (exponent <= 0) {
    s += "0";
    s += sep;
    s += std::string(std::size_t(-exponent), '0') + digits;
    return s;
  }
  if (int(digits.size()) <= exponent) return s + digits + std::string(std::size_t(exponent) - digits.size(), '0');
  return s + digits.substr(0, std::size_t(exponent)) + sep + digits.substr(std::size_t(exponent));
}

std::string FloatToStrFixed(double value, int precision, int digits, char sep) {
  if (!std::isfinite(value)) return Special(value);
  if (precision < 1) precision = 1;
  if (digits < 0) digits = 0;
  if (value != 0) {
    std::string d;
    int exponent;
    Decompose(value, precision, d, exponent);
    if (exponent > precision) return FloatToStrGeneral(value, precision, sep);
    // Round to the significant digits first, then show the requested decimals.
    int sigDecimals = precision - exponent;
    double rounded = value;
    if (sigDecimals < digits) {
      rounded = std::strtod(FixedHalfAway(value, std::max(sigDecimals, 0)).c_str(), nullptr);
    }
    value = rounded;
  }
  std::string s = FixedHalfAway(value, digits);
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  if (sep != '.') {
    std::size_t p = s.find('.');
    if (p != std::string::npos) s[p] = sep;
  }
  return s;
}

namespace {

// The text reads back as the Single the value is stored as.
bool ReadsBackAs(const std::string& text, double value) {
  const std::string t = Trim(text);
  return IsInternalNumber(t) && float(InternalStrToFloatDef(t, 0.0)) == float(value);
}

}  // namespace

std::string StoredExponentText(double value) {
  // The digits of the Single itself, so that the value read back (another double of the same
  // Single) is written with the same digits.
  const double single = double(float(value));
  // Nine significant digits tell every Single apart.
  for (int digits = 2; digits < 9; ++digits) {
    std::string text = StrWD(single, 8 + digits, -1);
    if (ReadsBackAs(text, value)) return text;
  }
  return StrWD(single, 17, -1);
}

std::string StoredValueText(double value, int width, int decimals) {
  std::string text = StrWD(value, width, decimals);
  if (!std::isfinite(value) || ReadsBackAs(text, value)) return text;
  // A double between two Singles may round to the decimals of the other one (0.0400000006 to
  // 0.040000001); the Single's own decimals then still fit.
  const double single = double(float(value));
  if (single != value) {
    text = StrWD(single, width, decimals);
    if (ReadsBackAs(text, value)) return text;
  }
  return StoredExponentText(value);
}

}  // namespace vostrel
