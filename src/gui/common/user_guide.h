#pragma once
// The user guide: HTML pages in docs/, shown in the program's help viewer. Installed copies
// are preferred; a build run from its tree uses the source tree's pages.

#include <QString>

namespace vostrel {

// The full path of a page of the guide; empty when the guide cannot be found.
QString UserGuidePage(const QString& page);
// Opens the page at `section` (an element id; empty: the top); says so when the guide is missing.
void OpenUserGuide(const QString& page, const QString& section = {});

}  // namespace vostrel
