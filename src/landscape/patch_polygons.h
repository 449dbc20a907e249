#pragma once
// The exact outlines of the patches of a patch raster: GDAL polygonizes the raster's band (the
// cells of one patch number joined along their edges), and the pieces of a patch (cells that
// touch only at a corner, or lie apart within the neighbourhood distance) are gathered into one
// multipolygon. The coordinates are the raster's, so the outline of a patch encloses exactly its
// cells' area.

#include <cstdint>
#include <string>
#include <vector>

namespace vostrel {

class TRaster;

struct TPatchShape {
  int32_t Patch = 0;
  std::string Wkb;  // a MultiPolygon as well-known binary (little-endian)
  double Area = 0;  // of the multipolygon, in map units squared
};

// One shape per patch number found in the raster (cells of 0 or no-data are no patch), by
// increasing number. Throws ELandscapeError naming the raster when GDAL cannot polygonize it.
std::vector<TPatchShape> PatchShapes(const TRaster& patchRaster);

}  // namespace vostrel
