/*
 * Writes a one-band GeoTIFF through the file door. WriteGeoTiff creates a deflate-compressed
 * dataset of the grid's size, and WriteBands sets the geotransform, projection and no-data value,
 * then asks band.Rows for strips of rows and passes each to GDALRasterIO. TQuietGdal holds back
 * GDAL's messages for the whole write, so GdalReason can add the last one to an exception. A
 * failure after creation, including a throw from band.Rows or an error reported while closing,
 * removes the half-written file before the error goes on.
 */
#include "landscape/geotiff_writer.h"

#include <gdal.h>

#include <algorithm>

#include "landscape/gdal_messages.h"
#include "landscape/landscape_error.h"
#include "landscape/vsi_door.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

// About 4 MB of cells per write (both cell types take four bytes).
int BandRows(int width) { return std::max(1, static_cast<int>((4u << 20) / (4u * unsigned(std::max(1, width))))); }

void WriteBands(GDALDatasetH dataset, const TGrid& grid, const TGeoTiffBand& band, GDALDataType type,
                const std::string& what, const std::string& path) {
  // GDALSetGeoTransform takes a plain array of six doubles, so the grid's geotransform is copied
  // into one.
  double gt[6];
  std::copy(grid.geoTransform.begin(), grid.geoTransform.end(), gt);
  GDALRasterBandH out = GDALGetRasterBand(dataset, 1);
  if (GDALSetGeoTransform(dataset, gt) != CE_None ||
      (!grid.crsWkt.empty() && GDALSetProjection(dataset, grid.crsWkt.c_str()) != CE_None) ||
      GDALSetRasterNoDataValue(out, band.NoData) != CE_None)
    throw ELandscapeError("Cannot write the georeferencing of the " + what + " " + path + GdalReason());
  // The strip height is the band's own choice, or else BandRows: a width of 1000 cells gives
  // 4194304 / 4000 = 1048 rows per strip, and even a very wide raster gets at least one row.
  const int rows = band.RowsPerBand > 0 ? band.RowsPerBand : BandRows(grid.width);
  for (int first = 0; first < grid.height; first += rows) {
    // The last strip is cut to the rows left: a height of 2500 with 1048 rows per strip writes at
    // rows 0, 1048 and 2096, the last strip being 404 rows.
    const int count = std::min(rows, grid.height - first);
    // GDAL only reads the buffer it is given to write.
    void* cells = const_cast<void*>(band.Rows(first, count));
    if (GDALRasterIO(out, GF_Write, 0, first, grid.width, count, cells, grid.width, count, type, 0, 0) != CE_None)
      throw ELandscapeError("Cannot write rows " + std::to_string(first + 1) + " to " + std::to_string(first + count) +
                            " of the " + what + " " + path + GdalReason());
  }
}

}  // namespace

void WriteGeoTiff(const TGrid& grid, const TOutputFolder& folder, const std::string& name, const std::string& what,
                  const TGeoTiffBand& band) {
  const std::string path = folder.File(name);
  const GDALDataType type = band.Cells == TGeoTiffCells::Int32 ? GDT_Int32 : GDT_Float32;
  TGdalOutputFile out(folder, name);
  TQuietGdal quiet;
  const char* options[] = {"COMPRESS=DEFLATE", "BIGTIFF=IF_SAFER", nullptr};
  GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), out.DoorName().c_str(), grid.width, grid.height, 1,
                                    type, const_cast<char**>(options));
  if (dataset == nullptr) {
    // The door's own problem is taken before the file is removed, and it is preferred to GDAL's
    // message in the exception.
    const std::string problem = out.Problem();
    if (out.Opened()) folder.RemoveFile(name);
    throw ELandscapeError("Cannot write the " + what + " " + path + (problem.empty() ? GdalReason() : ": " + problem));
  }
  try {
    WriteBands(dataset, grid, band, type, what, path);
  } catch (...) {
    // The dataset is closed first so GDAL lets go of the file before it is removed; the exception
    // then goes on unchanged.
    GDALClose(dataset);
    folder.RemoveFile(name);
    throw;
  }
  // The last strips reach the file when it is closed.
  CPLErrorReset();
  GDALClose(dataset);
  // Resetting GDAL's last error just before GDALClose means a failure or fatal error seen here
  // came from flushing the last strips, and the reason is read before the file is removed.
  if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) {
    const std::string reason = GdalReason();
    folder.RemoveFile(name);
    throw ELandscapeError("Cannot write the " + what + " " + path + reason);
  }
}

}  // namespace vostrel
