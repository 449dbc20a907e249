#pragma once
// The range texts and checks the dialogs of populations, abundances, catastrophes, dispersal,
// correlation and management share, built on the common field checks.

#include <string>

#include "editing/field_check.h"

namespace vostrel {

// The number a text typed in the regional format holds; nothing for an empty text or one
// that is not a number.
inline TTypedNumber ReadRegionalNumber(const std::string& text) { return ParseRegionalNumber(text); }

// "This value must be between MIN and MAX, inclusive."
std::string ValueRangeMessage(double min, double max);
// "Number must be between MIN and MAX" (a grid cell).
std::string CellRangeMessage(double min, double max);

// A grid cell: empty when the text is a number in [min, max], else the cell range message (a
// text that is not a number gets it too, as the cell must hold a number).
std::string CheckCell(const std::string& text, double min, double max);

// A value in the regional format for a field or cell: whole numbers without decimals, tiny
// ones in the general form (never "0"), others in the standard float form.
std::string RegionalNumberText(double value);

}  // namespace vostrel
