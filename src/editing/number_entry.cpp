#include "editing/number_entry.h"

#include "util/strutil.h"

namespace vostrel {

std::string ValueRangeMessage(double min, double max) { return RangeMessage("This value must be ", min, max, ", inclusive."); }

std::string CellRangeMessage(double min, double max) { return RangeMessage("Number must be ", min, max); }

std::string CheckCell(const std::string& text, double min, double max) {
  return CheckRange(ParseRegionalNumber(text), min, max, CellRangeMessage(min, max));
}

std::string RegionalNumberText(double value) { return LimitText(value); }

}  // namespace vostrel
