#include "gui/simulation/warning_help.h"

namespace vostrel {

QString RunWarningSection(const QString& warning) {
  static const struct {
    const char* start;
    const char* section;
  } kSections[] = {
      {"Overflow error", "overflow"},
      {"Round-off error", "round-off"},
      {"Density dependence may be inconsistent", "inconsistent-density-dependence"},
      {"Stage matrix incompatible with density dependence", "incompatible-density-dependence"},
      {"Stage matrix is incompatible with this density dependence", "incompatible-density-dependence"},
      {"Truncations", "truncations"},
      {"Replications shared random numbers", "shared-random-numbers"},
  };
  const QString text = warning.trimmed();
  for (const auto& s : kSections)
    if (text.startsWith(QLatin1String(s.start))) return s.section;
  return {};
}

}  // namespace vostrel
