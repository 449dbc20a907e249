#include "landscape/patch_raster.h"

#include <gdal.h>

#include <algorithm>

#include "landscape/gdal_messages.h"
#include "landscape/landscape_error.h"
#include "landscape/vsi_door.h"
#include "util/file_safety.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

// About 4 MB of labels per write.
int BandRows(int width) { return std::max(1, static_cast<int>((4u << 20) / (sizeof(int32_t) * std::max(1, width)))); }

void WriteBands(GDALDatasetH dataset, const TPatches& patches, int rows, const std::string& path) {
  const TGrid& grid = patches.grid;
  double gt[6];
  std::copy(grid.geoTransform.begin(), grid.geoTransform.end(), gt);
  GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
  if (GDALSetGeoTransform(dataset, gt) != CE_None ||
      (!grid.crsWkt.empty() && GDALSetProjection(dataset, grid.crsWkt.c_str()) != CE_None) ||
      GDALSetRasterNoDataValue(band, kPatchRasterNoData) != CE_None)
    throw ELandscapeError("Cannot write the georeferencing of the patch raster " + path + GdalReason());
  for (int first = 0; first < grid.height; first += rows) {
    const int count = std::min(rows, grid.height - first);
    // GDAL only reads the buffer it is given to write.
    auto* labels = const_cast<int32_t*>(patches.labels.data() + static_cast<size_t>(first) * grid.width);
    if (GDALRasterIO(band, GF_Write, 0, first, grid.width, count, labels, grid.width, count, GDT_Int32, 0, 0) !=
        CE_None)
      throw ELandscapeError("Cannot write rows " + std::to_string(first + 1) + " to " + std::to_string(first + count) +
                            " of the patch raster " + path + GdalReason());
  }
}

}  // namespace

void WritePatchRaster(const TPatches& patches, const TOutputFolder& folder, const std::string& name,
                      int rowsPerBand) {
  const std::string path = folder.File(name);
  if (SameExistingFile(path, patches.grid.path))
    throw ELandscapeError("The patch raster " + path + " would replace the suitability raster it is made from");
  TGdalOutputFile out(folder, name);
  TQuietGdal quiet;
  const char* options[] = {"COMPRESS=DEFLATE", "BIGTIFF=IF_SAFER", nullptr};
  GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), out.DoorName().c_str(), patches.grid.width,
                                    patches.grid.height, 1, GDT_Int32, const_cast<char**>(options));
  if (dataset == nullptr) {
    const std::string problem = out.Problem();
    if (out.Opened()) folder.RemoveFile(name);
    throw ELandscapeError("Cannot write the patch raster " + path + (problem.empty() ? GdalReason() : ": " + problem));
  }
  try {
    WriteBands(dataset, patches, rowsPerBand > 0 ? rowsPerBand : BandRows(patches.grid.width), path);
  } catch (...) {
    GDALClose(dataset);
    folder.RemoveFile(name);
    throw;
  }
  // The last strips reach the file when it is closed.
  CPLErrorReset();
  GDALClose(dataset);
  if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) {
    const std::string reason = GdalReason();
    folder.RemoveFile(name);
    throw ELandscapeError("Cannot write the patch raster " + path + reason);
  }
}

}  // namespace vostrel
