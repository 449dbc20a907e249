/*
 * Opens the first band of a raster through GDAL's file door, checks that it is georeferenced and
 * north-up or south-up, and records its grid, no-data value, storage precision and block height.
 * ReadRows converts any band type to doubles. TRowBands calls it band after band into one reused
 * buffer sized by PreferredBandRows, and ReadAll calls it once after a memory check.
 * RequireSameGrid compares grids within a tolerance scaled to the cell size and compares
 * coordinate systems through OGR.
 */
#include "landscape/raster.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "landscape/gdal_messages.h"
#include "landscape/landscape_error.h"
#include "landscape/vsi_door.h"
#include "util/file_safety.h"

namespace vostrel {
namespace {

// The tolerance is relative to scale: with 30-unit cells, terms within 3e-8 units count as equal,
// which absorbs rounding in geotransforms written by different tools.
bool Close(double a, double b, double scale) { return std::fabs(a - b) <= 1e-9 * scale; }

bool SameCrs(const std::string& a, const std::string& b) {
  // Two rasters without a coordinate system match each other, but neither matches one that has a
  // coordinate system.
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  OGRSpatialReferenceH sa = OSRNewSpatialReference(a.c_str());
  OGRSpatialReferenceH sb = OSRNewSpatialReference(b.c_str());
  // A WKT that OGR cannot parse gives a null handle, and the two are then treated as different.
  const bool same = sa != nullptr && sb != nullptr && OSRIsSame(sa, sb) != 0;
  OSRDestroySpatialReference(sa);
  OSRDestroySpatialReference(sb);
  return same;
}

}  // namespace

double TGrid::CellWidth() const { return std::fabs(geoTransform[1]); }
double TGrid::CellHeight() const { return std::fabs(geoTransform[5]); }
double TGrid::MinX() const { return std::min(geoTransform[0], geoTransform[0] + width * geoTransform[1]); }
double TGrid::MaxX() const { return std::max(geoTransform[0], geoTransform[0] + width * geoTransform[1]); }
double TGrid::MinY() const { return std::min(geoTransform[3], geoTransform[3] + height * geoTransform[5]); }
double TGrid::MaxY() const { return std::max(geoTransform[3], geoTransform[3] + height * geoTransform[5]); }

void RequireSameGrid(const TGrid& a, const TGrid& b) {
  // Because all six terms use a's cell size as the tolerance, the origins, the cell sizes and the
  // zero rotation terms are all checked to a billionth of a cell.
  const double cell = std::max(a.CellWidth(), a.CellHeight());
  bool same = a.width == b.width && a.height == b.height;
  for (int i = 0; i < 6 && same; ++i) same = Close(a.geoTransform[i], b.geoTransform[i], cell);
  if (!same)
    throw ELandscapeError("The rasters " + a.path + " and " + b.path +
                          " do not lie on the same grid (size, origin and cell size must be equal)");
  if (!SameCrs(a.crsWkt, b.crsWkt))
    throw ELandscapeError("The rasters " + a.path + " and " + b.path + " are in different coordinate systems");
}

TRaster::TRaster(const std::string& path) {
  grid_.path = path;
  // The program's own reasons for a missing file or a FIFO, before GDAL tries.
  std::string problem;
  // The descriptor only probes that the file exists and is regular; it is closed at once, and GDAL
  // opens the file again by its door name.
  const int fd = OpenRegularFile(path, problem);
  if (fd < 0) throw ELandscapeError("Cannot read the raster " + path + ": " + problem);
  ::close(fd);

  InstallGdalFileDoor();
  TQuietGdal quiet;
  dataset_ = GDALOpenEx(GdalFileDoorName(path).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
  if (dataset_ == nullptr) throw ELandscapeError("The file " + path + " is not a raster" + GdalReason());
  try {
    if (GDALGetRasterCount(dataset_) < 1) throw ELandscapeError("The file " + path + " holds no raster band");
    grid_.width = GDALGetRasterXSize(dataset_);
    grid_.height = GDALGetRasterYSize(dataset_);
    double gt[6];
    if (GDALGetGeoTransform(dataset_, gt) != CE_None)
      throw ELandscapeError("The raster " + path + " has no georeferencing (no cell size or origin)");
    // The rotation terms must be exactly zero, because the rest of the code maps columns to x and
    // rows to y independently.
    if (gt[2] != 0 || gt[4] != 0)
      throw ELandscapeError("The raster " + path + " is rotated or sheared; only north-up rasters can be used");
    if (gt[1] == 0 || gt[5] == 0 || !std::isfinite(gt[1]) || !std::isfinite(gt[5]))
      throw ELandscapeError("The raster " + path + " has no cell size");
    std::copy(gt, gt + 6, grid_.geoTransform.begin());
    if (const char* wkt = GDALGetProjectionRef(dataset_)) grid_.crsWkt = wkt;
    GDALRasterBandH band = GDALGetRasterBand(dataset_, 1);
    int hasNoData = 0;
    const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
    if (hasNoData) noData_ = noData;
    singlePrecision_ = GDALGetRasterDataType(band) == GDT_Float32;
    int blockX = 0, blockY = 0;
    GDALGetBlockSize(band, &blockX, &blockY);
    blockRows_ = std::max(1, blockY);
  } catch (...) {
    GDALClose(dataset_);
    throw;
  }
}

TRaster::~TRaster() {
  if (dataset_ != nullptr) GDALClose(dataset_);
}

bool TRaster::HasValue(double value) const {
  if (std::isnan(value)) return false;
  return !noData_ || value != *noData_;
}

double TRaster::InStoredPrecision(double value) const {
  return singlePrecision_ ? static_cast<double>(static_cast<float>(value)) : value;
}

void TRaster::ReadRows(int firstRow, int rowCount, std::vector<double>& values) const {
  // The vector is resized before the empty check, so a zero-row read leaves it empty rather than
  // holding stale values.
  values.resize(static_cast<size_t>(rowCount) * grid_.width);
  if (rowCount <= 0) return;
  TQuietGdal quiet;
  GDALRasterBandH band = GDALGetRasterBand(dataset_, 1);
  if (GDALRasterIO(band, GF_Read, 0, firstRow, grid_.width, rowCount, values.data(), grid_.width, rowCount,
                   GDT_Float64, 0, 0) != CE_None)
    throw ELandscapeError("Cannot read rows " + std::to_string(firstRow + 1) + " to " +
                          std::to_string(firstRow + rowCount) + " of the raster " + grid_.path + GdalReason());
}

std::vector<double> TRaster::ReadAll(uint64_t limitBytes) const {
  // Example: 10000 x 10000 cells need 800000000 bytes, which is under the default limit of 1 GiB;
  // the message reports megabytes by shifting off 20 bits.
  const uint64_t bytes = static_cast<uint64_t>(grid_.CellCount()) * sizeof(double);
  if (bytes > limitBytes)
    throw ELandscapeError("The raster " + grid_.path + " (" + std::to_string(grid_.width) + " x " +
                          std::to_string(grid_.height) + " cells) needs " + std::to_string(bytes >> 20) +
                          " MB to be read whole, more than the limit of " + std::to_string(limitBytes >> 20) + " MB");
  std::vector<double> values;
  ReadRows(0, grid_.height, values);
  return values;
}

int TRaster::PreferredBandRows() const {
  // Example: a raster 2000 columns wide allows 8388608 / 16000 = 524 rows of memory; with a
  // 256-row block the band is then min(256, 524, height) rows.
  const int memoryRows = std::max(1, static_cast<int>((8u << 20) / (sizeof(double) * std::max(1, grid_.width))));
  return std::max(1, std::min({std::max(blockRows_, 16), memoryRows, grid_.height}));
}

TRowBands::TRowBands(const TRaster& raster, int rowsPerBand)
    : raster_(raster), rowsPerBand_(rowsPerBand > 0 ? rowsPerBand : raster.PreferredBandRows()) {}

bool TRowBands::Next() {
  // The first call adds a count of zero and so starts at row 0; once first_ reaches the height,
  // every later call returns false.
  first_ += count_;
  if (first_ >= raster_.Height()) return false;
  count_ = std::min(rowsPerBand_, raster_.Height() - first_);
  raster_.ReadRows(first_, count_, values_);
  return true;
}

}  // namespace vostrel
