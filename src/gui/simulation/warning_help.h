#pragma once
// Which section of the guide's page of run warnings explains a warning of a run: the warnings
// that send the user to the help, and the truncation reports, each have a section on their
// cause and remedy.

#include <QString>

#include "util/guide_pages.h"

namespace vostrel {

// The section's id for `warning` (a line of the warnings list); empty when it has none.
QString RunWarningSection(const QString& warning);

}  // namespace vostrel
