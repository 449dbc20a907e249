#pragma once
// The patch raster: a GeoTIFF of the patch number of every cell, on the suitability raster's
// grid (size, geotransform, coordinate system). Int32, 0 where no patch lies (a dropped patch's
// cells too); 0 is also the band's no-data value, so that a GIS shows the patches alone over
// other layers. Written by bands of rows straight from the patches' labels (no second grid),
// compressed, through the file door (landscape/vsi_door.h).

#include <string>

#include "landscape/patches.h"

namespace vostrel {

class TOutputFolder;

inline constexpr int32_t kPatchRasterNoData = 0;

// Writes the file `name` in `folder`, replacing a file of that name (never through a link).
// Throws ELandscapeError naming the file when it cannot be written or is the suitability raster
// itself; a file left half-written is removed. `rowsPerBand` 0: about 4 MB of labels a band.
void WritePatchRaster(const TPatches& patches, const TOutputFolder& folder, const std::string& name,
                      int rowsPerBand = 0);

}  // namespace vostrel
