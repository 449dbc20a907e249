/*
 * Each text is trimmed and validated before it is converted, so the conversion's default of 0 is
 * never what a refused text gives. Each check returns either the message it was handed or an empty
 * string.
 */
#include "editing/field_check.h"

#include <cmath>

#include "util/strutil.h"

namespace vostrel {

TTypedNumber ParseRegionalNumber(const std::string& text) {
  const std::string t = Trim(text);
  if (!IsRegionalNumber(t)) return std::nullopt;
  return StrToFloatDef(t, 0.0);
}

TTypedNumber ParseInternalNumber(const std::string& text) {
  const std::string t = Trim(text);
  if (!IsInternalNumber(t)) return std::nullopt;
  return InternalStrToFloatDef(t, 0.0);
}

std::string LimitText(double value) {
  // A whole limit below 1e15 prints through int64_t, so 99999 shows as "99999"; any other limit
  // goes through StdFloatToStr.
  if (std::fabs(value) < 1e15 && value == std::floor(value)) return std::to_string(int64_t(value));
  return StdFloatToStr(value);
}

std::string RangeMessage(const std::string& prefix, double min, double max, const std::string& suffix) {
  return prefix + "between " + LimitText(min) + " and " + LimitText(max) + suffix;
}

std::string NotANumberMessage(const std::string& text) { return "\"" + text + "\" is not a valid number."; }

std::string CheckRange(TTypedNumber value, double min, double max, const std::string& message) {
  // A missing value, NaN or infinity is refused like one out of range.
  if (!value || !std::isfinite(*value) || *value < min || *value > max) return message;
  return {};
}

std::string CheckWholeRange(TTypedNumber value, double min, double max, const std::string& message) {
  // A missing value passes this test and is then refused by CheckRange.
  if (value && *value != std::floor(*value)) return message;
  return CheckRange(value, min, max, message);
}

}  // namespace vostrel
