/*
 * Reads a shrunken copy of a raster for display. TRaster first validates the file and supplies the
 * grid and the no-data rule. The file is then opened again, and GDAL resamples the full extent
 * into a small buffer. The buffer is converted to floats, with NaN for missing values, while the
 * range of the real values is tracked.
 */
#include "landscape/raster_preview.h"

#include <gdal.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "landscape/gdal_messages.h"
#include "landscape/landscape_error.h"
#include "landscape/vsi_door.h"

namespace vostrel {

TRasterPreview ReadRasterPreview(const std::string& path, int maxWidth, int maxHeight) {
  // TRaster checks the file and reads the grid and the no-data value.
  const TRaster raster(path);
  TRasterPreview preview;
  preview.grid = raster.Grid();
  // One shrink factor for both axes keeps the cells' shape: a 4000 x 1000 raster asked for 400 x
  // 400 pixels shrinks by max(1, 10, 2.5) = 10 to 400 x 100. The factor is at least 1, so a small
  // raster is never enlarged.
  const double shrink = std::max({1.0, double(raster.Width()) / std::max(1, maxWidth),
                                  double(raster.Height()) / std::max(1, maxHeight)});
  preview.width = std::clamp(int(std::lround(raster.Width() / shrink)), 1, raster.Width());
  preview.height = std::clamp(int(std::lround(raster.Height() / shrink)), 1, raster.Height());

  std::vector<double> buffer(std::size_t(preview.width) * std::size_t(preview.height));
  {
    TQuietGdal quiet;
    GDALDatasetH dataset =
        GDALOpenEx(GdalFileDoorName(path).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (dataset == nullptr) throw ELandscapeError("The file " + path + " is not a raster" + GdalReason());
    // Nearest cell: a pixel shows a value the raster holds, and no-data stays no-data.
    const CPLErr read = GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 0, 0, raster.Width(), raster.Height(),
                                     buffer.data(), preview.width, preview.height, GDT_Float64, 0, 0);
    // The reason is captured before the dataset is closed, so the close cannot change the message.
    const std::string reason = GdalReason();
    GDALClose(dataset);
    if (read != CE_None) throw ELandscapeError("Cannot read the raster " + path + reason);
  }

  preview.values.resize(buffer.size());
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const double v = buffer[i];
    // Infinities are shown as gaps too, so they cannot stretch min and max.
    if (!raster.HasValue(v) || !std::isfinite(v)) {
      preview.values[i] = std::numeric_limits<float>::quiet_NaN();
      continue;
    }
    preview.values[i] = float(v);
    if (!preview.hasValues) preview.min = preview.max = v;
    preview.min = std::min(preview.min, v);
    preview.max = std::max(preview.max, v);
    preview.hasValues = true;
  }
  return preview;
}

}  // namespace vostrel
