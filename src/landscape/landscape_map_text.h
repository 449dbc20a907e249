#pragma once
// The text of a landscape map file (report/map/landscape_map.h), as its reader reads it back:
// polygons, lines, texts, then the circle scale and the font when they differ from the
// defaults. Numbers are written with the fewest digits that read back as the same double.
// A polygon filled by a population keeps no outline colour (the file has no place for it).

#include <string>

#include "report/map/landscape_map.h"

namespace vostrel {

// Throws ELandscapeError when a polygon has more points than the reader takes.
std::string LandscapeMapText(const TLandscapeMap& map);

}  // namespace vostrel
