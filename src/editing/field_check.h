#pragma once
// Checks of the numbers typed into the model dialogs, shared by every dialog: reading a typed
// text in the user's regional format, comparing a value with its limits, and the texts of the
// refusals ("Number must be between 0 and 1", "\"x\" is not a valid number."). A check returns
// the message to show, empty when the value is accepted, so that the dialog logic and its
// tests use one routine and the widgets only show what it says.

#include <optional>
#include <string>

namespace vostrel {

// A typed number: empty when the text was not a number.
using TTypedNumber = std::optional<double>;

// The text read in the regional format (blanks around it allowed); empty when it is not a number.
TTypedNumber ParseRegionalNumber(const std::string& text);
// The same for a text in the internal format (files, model texts).
TTypedNumber ParseInternalNumber(const std::string& text);

// A limit as the user reads it: whole numbers without decimals, others in the regional format.
std::string LimitText(double value);
// prefix + "between MIN and MAX" + suffix, e.g. RangeMessage("Number must be ", 0, 1, ".").
std::string RangeMessage(const std::string& prefix, double min, double max, const std::string& suffix = "");
// "\"TEXT\" is not a valid number."
std::string NotANumberMessage(const std::string& text);

// Empty when the value is a number in [min, max]; otherwise `message`.
std::string CheckRange(TTypedNumber value, double min, double max, const std::string& message);
// As CheckRange, and a number with a fraction is refused too.
std::string CheckWholeRange(TTypedNumber value, double min, double max, const std::string& message);

// The message of a grid whose cells are not all valid.
inline constexpr const char* kCorrectHighlightedCells = "Please correct the highlighted cells.";

}  // namespace vostrel
