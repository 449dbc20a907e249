#pragma once
// Numbers as the dialogs take them: typed in the user's regional format, checked against a
// range, and the texts of the messages that refuse them. Shared by the dialog logic of the
// populations, abundances, catastrophes, dispersal, correlation and management dialogs.

#include <optional>
#include <string>

namespace vostrel {

// The number a text typed in the regional format holds (surrounding blanks allowed);
// nothing for an empty text or one that is not a number.
std::optional<double> ReadRegionalNumber(const std::string& text);

// A limit as the messages write it: whole numbers without decimals, others in the
// regional standard form.
std::string LimitText(double value);

// "\"TEXT\" is not a valid number."
std::string NotANumberMessage(const std::string& text);
// "This value must be between MIN and MAX, inclusive."
std::string ValueRangeMessage(double min, double max);
// "Number must be between MIN and MAX" (a grid cell).
std::string CellRangeMessage(double min, double max);

// A grid cell: empty when the text is a number in [min, max], else the message (a text
// that is not a number gets the range message too, as the cell must hold a number).
std::string CheckCell(const std::string& text, double min, double max);

// A value in the regional format for a field or cell (the standard float form).
std::string RegionalNumberText(double value);

}  // namespace vostrel
