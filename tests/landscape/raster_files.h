#pragma once
// Small rasters for the landscape tests: ESRI ASCII grids written as text, GeoTIFFs written by
// GDAL, and the hand-made habitat grids the tests share.

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vostrel::test {

// Rows of values, top row first.
using TCells = std::vector<std::vector<double>>;

// An ESRI ASCII grid with square cells of `cellSize`, its lower-left corner at (xll, yll).
void WriteAsciiGrid(const std::string& path, const TCells& cells, double cellSize = 1, double xll = 0,
                    double yll = 0, std::optional<double> noData = std::nullopt);

// A Float64 GeoTIFF with the given geotransform, coordinate system (WKT, may be empty) and
// no-data value.
void WriteGeoTiff(const std::string& path, const TCells& cells, const std::array<double, 6>& geoTransform,
                  const std::string& wkt = "", std::optional<double> noData = std::nullopt);

// A grid of `rows` x `cols` uniform values in [low, high) from a fixed seed; about `noDataShare`
// of the cells get `noData`.
TCells RandomCells(int rows, int cols, unsigned seed, double low, double high, double noDataShare = 0,
                   double noData = -9999);

// A square grid of `size` cells: 1 inside a blob with a wavy edge, 0 outside. Its outline has
// far more corners than a map polygon may hold.
TCells WavyBlob(int size);

// WGS 84 / UTM zone 33N in the ESRI form a .prj holds.
extern const char* const kUtm33Prj;

}  // namespace vostrel::test
