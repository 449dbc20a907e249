#pragma once
// One-band GeoTIFFs on a raster's grid (size, geotransform, coordinate system), written by
// bands of rows through the file door (landscape/vsi_door.h), compressed, with a no-data value.
// The rows come from the caller band by band, so no second grid is held. The patch raster and
// the risk maps are written by it.

#include <functional>
#include <string>

#include "landscape/raster.h"

namespace vostrel {

class TOutputFolder;

enum class TGeoTiffCells { Int32, Float32 };

struct TGeoTiffBand {
  TGeoTiffCells Cells = TGeoTiffCells::Float32;
  double NoData = 0;
  // The cells of rows [firstRow, firstRow + rowCount), row by row, as int32_t or float; the
  // buffer must stay valid until the next call.
  std::function<const void*(int firstRow, int rowCount)> Rows;
  // Rows per band; 0: about 4 MB of cells.
  int RowsPerBand = 0;
};

// Writes the file `name` in `folder`, replacing a file of that name (never through a link).
// `what` names the file in messages ("patch raster"). Throws ELandscapeError naming the file
// when it cannot be written; a file left half-written is removed. An exception thrown by
// band.Rows ends the write the same way.
void WriteGeoTiff(const TGrid& grid, const TOutputFolder& folder, const std::string& name, const std::string& what,
                  const TGeoTiffBand& band);

}  // namespace vostrel
