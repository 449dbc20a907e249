/*
 * Builds the range messages and the grid-cell check the editing dialogs share, and formats numbers
 * for display in the regional format.
 */
#include "editing/number_entry.h"

#include <cmath>

#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {

std::string ValueRangeMessage(double min, double max) { return RangeMessage("This value must be ", min, max, ", inclusive."); }

std::string CellRangeMessage(double min, double max) { return RangeMessage("Number must be ", min, max); }

std::string CheckCell(const std::string& text, double min, double max) {
  return CheckRange(ParseRegionalNumber(text), min, max, CellRangeMessage(min, max));
}

std::string RegionalNumberText(double value) {
  // A tiny rate must not read as 0.
  if (value != 0.0 && std::fabs(value) < 1e-4) return FloatToStrGeneral(value, 7, Regional().DecimalSeparator);
  return LimitText(value);
}

}  // namespace vostrel
