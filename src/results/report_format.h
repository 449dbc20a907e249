#pragma once
// Number and text formatting of the numbers report and the comma-separated report: values
// in the user's regional format (decimal separator), right-aligned in a field that grows
// when the value needs more room, and the quoting of the comma-separated header.

#include <string>

namespace vostrel {

// Fixed point with `decimals` decimals and the regional decimal separator, right-aligned in
// at least `width` characters (0: no padding).
std::string RFixed(double value, int decimals, int width = 0);
// The value rounded to the nearest integer (halves to the even neighbour), right-aligned.
std::string RInt(double value, int width = 0);
// The text right-aligned in at least `width` characters (counted as characters, not bytes).
std::string RightAlign(const std::string& text, int width);
// The first `count` characters, filled up with `fill` to `count` when shorter.
std::string CutAndFill(const std::string& text, int count, char fill);
// The text between double quotes when `quoted` is set and the text is not empty.
std::string QuoteIf(const std::string& text, bool quoted);

}  // namespace vostrel
