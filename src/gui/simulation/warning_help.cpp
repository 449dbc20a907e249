#include "gui/simulation/warning_help.h"

namespace vostrel {

QString RunWarningSection(const QString& warning) {
  static const struct {
    const char* start;
    const char* section;
  } kSections[] = {
      {"Overflow error", "warning-overflow-error"},
      {"Round-off error", "warning-round-off-error"},
      {"Density dependence may be inconsistent", "warning-density-dependence-may-be-inconsistent-with-the-stage-matrix"},
      {"Stage matrix incompatible with density dependence", "warning-stage-matrix-incompatible-with-density-dependence"},
      {"Stage matrix is incompatible with this density dependence",
       "warning-stage-matrix-is-incompatible-with-this-density-dependence"},
      {"Truncations due to dens", "warning-truncations-due-to-dens"},
      {"Truncations", "warning-truncations"},
      {"Replications shared random numbers", "warning-replications-shared-random-numbers"},
  };
  const QString text = warning.trimmed();
  for (const auto& s : kSections)
    if (text.startsWith(QLatin1String(s.start))) return s.section;
  return {};
}

}  // namespace vostrel
