#pragma once
// Date and time texts in the user's locale: the short date with a four-digit year and the
// time of day, as stamped on results.

#include <ctime>
#include <string>

namespace vostrel {

std::string ShortDateWithYear4(std::time_t when = std::time(nullptr));
std::string TimeOfDayStr(std::time_t when = std::time(nullptr));

}  // namespace vostrel
