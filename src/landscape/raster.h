#pragma once
// A single-band raster read through GDAL (GeoTIFF, ESRI ASCII grid, anything GDAL reads), its
// files opened only through the program's file routines (landscape/vsi_door.h). Values come as
// doubles by bands of rows, so a large raster is streamed; small rasters can be read whole.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vostrel {

// Where the cells of a raster lie: its size, its geotransform (north-up or south-up, never
// rotated or sheared) and its coordinate reference system.
struct TGrid {
  std::string path;  // the file, for messages
  int width = 0;
  int height = 0;
  // GDAL's geotransform: x = gt[0] + col * gt[1], y = gt[3] + row * gt[5] at a cell's corner.
  std::array<double, 6> geoTransform{0, 1, 0, 0, 0, 1};
  std::string crsWkt;  // empty when the raster has none

  double CellWidth() const;
  double CellHeight() const;
  double CellArea() const { return CellWidth() * CellHeight(); }
  int64_t CellCount() const { return static_cast<int64_t>(width) * height; }
  // The centre of cell (row, col) in map units.
  double CentreX(int col) const { return geoTransform[0] + (col + 0.5) * geoTransform[1]; }
  double CentreY(int row) const { return geoTransform[3] + (row + 0.5) * geoTransform[5]; }
  // The frame of a model made from the raster: map units from the raster's upper-left corner,
  // x along the columns and y down the rows. The population map's y runs down the screen, so
  // in this frame it shows the raster as it lies on a map (north up for a north-up raster).
  double FrameX(double x) const { return (x - geoTransform[0]) * (geoTransform[1] < 0 ? -1.0 : 1.0); }
  double FrameY(double y) const { return (y - geoTransform[3]) * (geoTransform[5] < 0 ? -1.0 : 1.0); }
  // The extent: the outer edges of the cells.
  double MinX() const;
  double MaxX() const;
  double MinY() const;
  double MaxY() const;
};

// Throws ELandscapeError naming both files when `b` does not lie on the cells of `a` (size,
// origin, cell size) or is in another coordinate system.
void RequireSameGrid(const TGrid& a, const TGrid& b);

// The default limit of memory for reading a whole raster: 1 GiB of doubles.
constexpr uint64_t kWholeRasterLimitBytes = uint64_t(1) << 30;

class TRaster {
 public:
  // Opens the raster (its first band). Throws ELandscapeError naming the file when it is
  // missing, not a regular file, not a raster, or rotated/sheared or without georeferencing.
  explicit TRaster(const std::string& path);
  ~TRaster();
  TRaster(const TRaster&) = delete;
  TRaster& operator=(const TRaster&) = delete;

  const TGrid& Grid() const { return grid_; }
  const std::string& Path() const { return grid_.path; }
  int Width() const { return grid_.width; }
  int Height() const { return grid_.height; }
  std::optional<double> NoData() const { return noData_; }
  // False for the no-data value and for NaN.
  bool HasValue(double value) const;
  // `value` as the raster stores its values: a single-precision raster holds 0.7 as
  // 0.69999999, so a threshold of 0.7 must be compared as that to take in the cells of 0.7.
  double InStoredPrecision(double value) const;

  // Reads rows [firstRow, firstRow + rowCount) into `values` (resized to rowCount * width,
  // row by row). Throws ELandscapeError on a read error.
  void ReadRows(int firstRow, int rowCount, std::vector<double>& values) const;
  // Reads the whole raster; throws ELandscapeError naming the file when it needs more than
  // `limitBytes` of memory.
  std::vector<double> ReadAll(uint64_t limitBytes = kWholeRasterLimitBytes) const;
  // Rows per band when streaming: GDAL's block height, at least 16 rows and at most what
  // about 8 MB of doubles hold.
  int PreferredBandRows() const;

 private:
  TGrid grid_;
  std::optional<double> noData_;
  int blockRows_ = 1;
  bool singlePrecision_ = false;
  void* dataset_ = nullptr;  // GDALDatasetH
};

// The rows of a raster band by band: while (bands.Next()) use FirstRow(), RowCount(), Values().
// One buffer is reused for every band.
class TRowBands {
 public:
  explicit TRowBands(const TRaster& raster, int rowsPerBand = 0);
  bool Next();
  int FirstRow() const { return first_; }
  int RowCount() const { return count_; }
  // The band's values, row by row; the value of (row, col) is Values()[(row - FirstRow()) * width + col].
  const std::vector<double>& Values() const { return values_; }

 private:
  const TRaster& raster_;
  int rowsPerBand_;
  int first_ = 0;
  int count_ = 0;
  std::vector<double> values_;
};

}  // namespace vostrel
