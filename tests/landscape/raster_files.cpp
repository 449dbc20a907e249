/*
 * Turns grids of values, top row first, into raster files for the tests, either as ESRI ASCII text
 * or as a one-band Float64 GeoTIFF written through GDAL. It also makes such grids, either
 * reproducibly random from a seed or as a filled blob with a wavy edge. No state is kept between
 * calls. A writer that cannot create or write its file throws std::runtime_error naming the path.
 */
#include "landscape/raster_files.h"

#include <gdal.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace vostrel::test {

const char* const kUtm33Prj =
    "PROJCS[\"WGS_1984_UTM_Zone_33N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\","
    "6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\",0.0],"
    "PARAMETER[\"Central_Meridian\",15.0],PARAMETER[\"Scale_Factor\",0.9996],PARAMETER[\"Latitude_Of_Origin\",0.0],"
    "UNIT[\"Meter\",1.0]]";

void WriteAsciiGrid(const std::string& path, const TCells& cells, double cellSize, double xll, double yll,
                    std::optional<double> noData) {
  std::ofstream out(path);
  // Seventeen significant digits print every double so that it parses back to the same value, so
  // the grid holds exactly the numbers the test wrote.
  out.precision(17);
  // The column count comes from the first row, so cells must not be empty and every row must have
  // that length.
  out << "ncols " << cells.front().size() << "\nnrows " << cells.size() << "\nxllcorner " << xll
      << "\nyllcorner " << yll << "\ncellsize " << cellSize << "\n";
  // Without a no-data value the header has no NODATA_value line at all, so a reader sees every
  // cell as a value.
  if (noData) out << "NODATA_value " << *noData << "\n";
  for (const auto& row : cells) {
    for (double v : row) out << v << " ";
    out << "\n";
  }
  // The stream is checked once at the end: a failure on any earlier write leaves it failed, and
  // that is caught here.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteGeoTiff(const std::string& path, const TCells& cells, const std::array<double, 6>& geoTransform,
                  const std::string& wkt, std::optional<double> noData) {
  // The GTiff driver can only be found by name after the drivers are registered.
  GDALAllRegister();
  const int height = static_cast<int>(cells.size()), width = static_cast<int>(cells.front().size());
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), width, height, 1, GDT_Float64, nullptr);
  if (ds == nullptr) throw std::runtime_error("cannot create " + path);
  double gt[6];
  // The values are copied into a plain array because GDALSetGeoTransform takes a non-const double
  // pointer.
  for (int i = 0; i < 6; ++i) gt[i] = geoTransform[static_cast<size_t>(i)];
  GDALSetGeoTransform(ds, gt);
  // An empty WKT leaves the file without a coordinate system.
  if (!wkt.empty()) GDALSetProjection(ds, wkt.c_str());
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  if (noData) GDALSetRasterNoDataValue(band, *noData);
  for (int r = 0; r < height; ++r) {
    // The row is copied because GDALRasterIO writes from a non-const buffer.
    std::vector<double> row = cells[static_cast<size_t>(r)];
    if (GDALRasterIO(band, GF_Write, 0, r, width, 1, row.data(), width, 1, GDT_Float64, 0, 0) != CE_None)
      throw std::runtime_error("cannot write " + path);
  }
  // Closing the dataset is what writes it out to the file.
  GDALClose(ds);
}

TCells RandomCells(int rows, int cols, unsigned seed, double low, double high, double noDataShare, double noData) {
  std::mt19937 random(seed);
  // The share draw comes first, and a value is drawn only for cells that keep one, so changing
  // noDataShare also shifts the values of the other cells.
  std::uniform_real_distribution<double> value(low, high), share(0, 1);
  TCells cells(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(cols)));
  for (auto& row : cells)
    for (double& v : row) v = share(random) < noDataShare ? noData : value(random);
  return cells;
}

TCells WavyBlob(int size) {
  TCells cells(static_cast<size_t>(size), std::vector<double>(static_cast<size_t>(size), 0));
  const double centre = size / 2.0;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) {
      // Distances run from cell centres, hence the 0.5.
      const double dx = c + 0.5 - centre, dy = r + 0.5 - centre;
      const double angle = std::atan2(dy, dx);
      // For size 90 the radius is 27 cells, swung by up to 7.2 cells over five waves and 3.6 over
      // thirteen, so it lies between 16.2 and 37.8 cells.
      const double radius = size * (0.3 + 0.08 * std::sin(5 * angle) + 0.04 * std::sin(13 * angle));
      cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::hypot(dx, dy) < radius ? 1 : 0;
    }
  return cells;
}

}  // namespace vostrel::test
