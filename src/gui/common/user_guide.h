#pragma once
// The user guide: HTML pages in docs/, opened in the default browser. Installed copies are
// preferred; a build run from its tree uses the source tree's pages.

#include <QString>

namespace vostrel {

// The full path of a page of the guide; empty when the guide cannot be found.
QString UserGuidePage(const QString& page);
// Opens the page; says so when the guide is missing.
void OpenUserGuide(const QString& page);

}  // namespace vostrel
