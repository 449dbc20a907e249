#include "util/date_time.h"

#include <langinfo.h>
#include <locale.h>

namespace vostrel {

namespace {

// The locale's date or time format (LC_TIME of the environment), or the fallback.
std::string LocaleFormat(nl_item item, const char* fallback) {
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) return fallback;
  std::string format = nl_langinfo_l(item, loc);
  freelocale(loc);
  return format.empty() ? fallback : format;
}

std::string Strftime(const std::string& format, std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof buf, format.c_str(), &tm);
  return std::string(buf, n);
}

}  // namespace

std::string ShortDateWithYear4(std::time_t when) {
  std::string format = LocaleFormat(D_FMT, "%m/%d/%Y");
  // The year is always written with four digits.
  for (std::size_t p = format.find("%y"); p != std::string::npos; p = format.find("%y", p + 2)) format[p + 1] = 'Y';
  return Strftime(format, when).substr(0, 20);
}

std::string TimeOfDayStr(std::time_t when) { return Strftime(LocaleFormat(T_FMT, "%H:%M:%S"), when).substr(0, 20); }

}  // namespace vostrel
