#pragma once
// TSummaryNumbers: the number forms of the model summary. Numbers meant for the reader are in
// the regional format given (the standard float format, the "nice" fixed form, the general
// form with a number of significant digits); the fixed-width forms and the exponent form of
// the run time always use "." (they come from the program's own number writer).

#include <string>

#include "util/strutil.h"

namespace vostrel {

class TSummaryNumbers {
 public:
  explicit TSummaryNumbers(const RegionalNumberFormat& format) : F(format) {}

  char DecimalSeparator() const { return F.DecimalSeparator; }
  // The standard regional float format.
  std::string Standard(double value) const { return StdFloatToStr(value, F); }
  // Fixed point with `precision` significant digits and `digits` decimals, trailing zeros and
  // then a trailing separator removed.
  std::string Nice(int precision, int digits, double value) const {
    return FloatToNiceStr(precision, digits, value, F.DecimalSeparator);
  }
  // The general form with at most `precision` significant digits, rounded half away from zero
  // (0.25 with one digit is 0.3), trailing zeros removed; the exponent form, with at least four
  // exponent digits, outside the range of the fixed form.
  std::string General(double value, int precision) const;
  // The value fixed-point with `decimals` decimals right-aligned in `width` characters, "."
  // always.
  static std::string Fixed(double value, int width, int decimals) { return StrWD(value, width, decimals); }
  // The run time's default exponent form: 23 characters, a blank (or "-"), one digit, ".",
  // 14 digits, "E", the sign and four exponent digits.
  static std::string RunTimeExponent(double value) { return StrWD(value, 23, -1); }

  // The text read in the regional format; `def` when it is not a number.
  double ReadRegional(const std::string& text, double def) const {
    return StrToFloatDef(text, def, F.DecimalSeparator);
  }
  // A number the model keeps as text in the internal format, shown with the regional decimal
  // separator; any other text (a file name) as it is.
  std::string RegionalText(const std::string& internalText) const;

 private:
  RegionalNumberFormat F;
};

}  // namespace vostrel
