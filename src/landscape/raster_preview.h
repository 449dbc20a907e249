#pragma once
// A raster read small enough to draw: GDAL reads the whole extent into a buffer of at most the
// size asked for, taking the nearest cell for each pixel, so a raster of millions of cells is
// shown without reading all of it. The file is opened as TRaster opens it (through the
// program's file routines), so the same files are refused with the same messages.

#include <string>
#include <vector>

#include "landscape/raster.h"

namespace vostrel {

struct TRasterPreview {
  TGrid grid;  // of the raster itself
  int width = 0, height = 0;  // of the preview; the pixels cover the raster's extent evenly
  std::vector<float> values;  // row by row from the raster's first row; NaN where it has no value
  double min = 0, max = 0;    // of the values read (both 0 when none has a value)
  bool hasValues = false;
  // Whether every cell was read (the preview is the raster itself).
  bool Whole() const { return width == grid.width && height == grid.height; }
};

// Reads `path` into at most maxWidth x maxHeight pixels, keeping the cells' shape (both at
// least 1). Throws ELandscapeError naming the file.
TRasterPreview ReadRasterPreview(const std::string& path, int maxWidth, int maxHeight);

}  // namespace vostrel
