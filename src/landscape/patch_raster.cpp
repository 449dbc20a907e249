/*
 * Writes the patch labels as an Int32 GeoTIFF on the suitability raster's grid by handing
 * WriteGeoTiff pointers straight into the label vector, after refusing to write over the raster
 * the patches came from.
 */
#include "landscape/patch_raster.h"

#include "landscape/landscape_error.h"
#include "landscape/raster_writer.h"
#include "util/file_safety.h"
#include "util/output_folder.h"

namespace vostrel {

void WritePatchRaster(const TPatches& patches, const TOutputFolder& folder, const std::string& name,
                      int rowsPerBand) {
  const std::string path = folder.File(name);
  if (SameExistingFile(path, patches.grid.path))
    throw ELandscapeError("The patch raster " + path + " would replace the suitability raster it is made from");
  TGeoTiffBand band;
  band.Cells = TRasterWriter::TCells::Int32;
  band.NoData = kPatchRasterNoData;
  band.RowsPerBand = rowsPerBand;
  // Straight from the labels, row by row.
  band.Rows = [&patches](int firstRow, int) -> const void* {
    // Labels lie row by row, width to a row, so band row firstRow starts at firstRow * width;
    // size_t keeps that product from overflowing int on large grids, and the row count is not
    // needed because the band's rows are contiguous.
    return patches.labels.data() + static_cast<size_t>(firstRow) * static_cast<size_t>(patches.grid.width);
  };
  WriteGeoTiff(patches.grid, folder, name, "patch raster", band);
}

}  // namespace vostrel
