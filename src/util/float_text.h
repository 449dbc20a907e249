#pragma once
// Decimal formatting of floating-point values in the shapes the user sees: fixed-point with
// a number of significant digits and decimals, the general (shortest) form, and the exponent
// form with a three-digit exponent. The decimal separator is a parameter so that the same
// code serves the internal and the regional format.

#include <string>

namespace vostrel {

// "%.Nf" with ties rounded away from zero (0.125 to two decimals is 0.13), as people expect
// of displayed and stored numbers; a tie is a value whose decimal expansion ends in that 5.
std::string FixedHalfAway(double value, int decimals);

// Fixed point: the value rounded to `precision` significant digits, shown with exactly
// `digits` decimals. When the integer part needs more than `precision` digits the general
// form is used instead.
std::string FloatToStrFixed(double value, int precision, int digits, char decimalSep);
// General: the shorter of fixed and exponent notation with at most `precision` significant
// digits, trailing zeros removed ("25", "0.125", "1E20", "1.5E-7").
std::string FloatToStrGeneral(double value, int precision, char decimalSep);
// Exponent: d.ddd...E+ddd with `precision` significant digits.
std::string FloatToStrExponent(double value, int precision, int expDigits, char decimalSep);

// A value the program stores in a file (always in the internal format): written w:d as StrWD
// writes it when that text reads back as the same Single, otherwise in the exponent form with
// the fewest significant digits that do. A save then never changes a value, and saving a file
// read back gives the same bytes.
std::string StoredValueText(double value, int width, int decimals);
// A stored value in the exponent form with the fewest significant digits (from 2) that read
// back as the same Single: " 1.4E-0005".
std::string StoredExponentText(double value);

}  // namespace vostrel
