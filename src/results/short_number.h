#pragma once
// RStr: the short number format of the results block of the model file. A single-precision
// value is written with about four significant digits in the internal format ("." decimal
// point): 0 as "0"; values from 1e9 up and below 0.001 (every negative value among them) in
// exponent form with two significant digits (1.5E+0009); values below 1 with four decimals;
// from 1000 rounded to a whole number; in between with 3, 2 or 1 decimals.

#include <string>

namespace vostrel {

std::string RStr(float x);

}  // namespace vostrel
