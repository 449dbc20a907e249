#include "landscape/patch_raster.h"

#include <algorithm>

#include "landscape/landscape_error.h"
#include "landscape/raster_writer.h"
#include "util/file_safety.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

// About 4 MB of labels per write.
int BandRows(int width) { return std::max(1, static_cast<int>((4u << 20) / (sizeof(int32_t) * std::max(1, width)))); }

}  // namespace

void WritePatchRaster(const TPatches& patches, const TOutputFolder& folder, const std::string& name,
                      int rowsPerBand) {
  const std::string path = folder.File(name);
  if (SameExistingFile(path, patches.grid.path))
    throw ELandscapeError("The patch raster " + path + " would replace the suitability raster it is made from");
  const TGrid& grid = patches.grid;
  TRasterWriter writer(folder, name, grid, TRasterWriter::TCells::Int32, kPatchRasterNoData, "the patch raster");
  const int rows = rowsPerBand > 0 ? rowsPerBand : BandRows(grid.width);
  for (int first = 0; first < grid.height; first += rows)
    writer.WriteRows(first, std::min(rows, grid.height - first),
                     patches.labels.data() + static_cast<size_t>(first) * grid.width);
  writer.Finish();
}

}  // namespace vostrel
