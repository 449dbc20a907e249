#include "editing/number_entry.h"

#include <cmath>
#include <cstdint>

#include "util/strutil.h"

namespace vostrel {

std::optional<double> ReadRegionalNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || !IsRegionalNumber(trimmed)) return std::nullopt;
  return StrToFloatDef(trimmed, 0.0);
}

std::string LimitText(double value) {
  if (std::fabs(value) < 9.0e15 && value == std::floor(value)) return std::to_string(int64_t(value));
  return StdFloatToStr(value);
}

std::string NotANumberMessage(const std::string& text) { return "\"" + text + "\" is not a valid number."; }

std::string ValueRangeMessage(double min, double max) {
  return "This value must be between " + LimitText(min) + " and " + LimitText(max) + ", inclusive.";
}

std::string CellRangeMessage(double min, double max) {
  return "Number must be between " + LimitText(min) + " and " + LimitText(max);
}

std::string CheckCell(const std::string& text, double min, double max) {
  const std::optional<double> value = ReadRegionalNumber(text);
  if (!value || *value < min || *value > max) return CellRangeMessage(min, max);
  return {};
}

std::string RegionalNumberText(double value) { return StdFloatToStr(value); }

}  // namespace vostrel
