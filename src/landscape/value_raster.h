#pragma once
// A raster given as values rather than a file (a script's array): written as a Float64 GeoTIFF
// (landscape/raster_writer.h) so that everything reading rasters reads it as any other file.

#include <optional>
#include <string>
#include <vector>

#include "landscape/raster_writer.h"

namespace vostrel {

class TOutputFolder;

struct TValueRaster {
  std::vector<double> values;  // row by row, the northernmost row first (as an image)
  int rows = 0;
  int columns = 0;
  double cellSize = 0;  // square cells, in map units
  double originX = 0;   // the lower-left corner of the grid
  double originY = 0;
  std::string crs;  // WKT, "EPSG:n" or anything GDAL takes as a coordinate system; empty: none
  std::optional<double> noData;
};

// Writes the file `name` in `folder`. Throws ELandscapeError naming `what` (a key of the
// description, never the file) for values that make no raster: no cells, values not rows x
// columns, a cell size that is not above 0, a corner that is not finite, an unknown
// coordinate system; naming the file when it cannot be written.
// `compression`: None for a file that is read once and removed (a script's array): deflate
// hardly shrinks doubles, and written and read back uncompressed they take a seventh of the
// time (bench/value_raster_bench.cpp).
void WriteValueRaster(const TValueRaster& raster, const TOutputFolder& folder, const std::string& name,
                      const std::string& what,
                      TRasterWriter::TCompression compression = TRasterWriter::TCompression::Deflate);

}  // namespace vostrel
