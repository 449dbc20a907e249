/*
 * Checks an array raster's cell count, cell size, origin and coordinate system, then writes all
 * its rows as one Float64 band through TRasterWriter and finishes the file. The coordinate system
 * is turned into WKT before the writer is created, so a bad array or an unknown system is refused
 * before any file exists.
 */
#include "landscape/value_raster.h"

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include <cmath>

#include "landscape/gdal_messages.h"
#include "landscape/landscape_error.h"
#include "landscape/raster_writer.h"
#include "landscape/vsi_door.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

std::string Wkt(const std::string& crs, const std::string& what) {
  if (crs.empty()) return {};
  InstallGdalFileDoor();
  TQuietGdal quiet;
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  char* wkt = nullptr;
  // Anything OSRSetFromUserInput accepts is turned into WKT; a failure at either step leaves
  // `text` empty.
  const bool known = OSRSetFromUserInput(srs, crs.c_str()) == OGRERR_NONE && OSRExportToWkt(srs, &wkt) == OGRERR_NONE;
  const std::string text = known && wkt != nullptr ? wkt : "";
  CPLFree(wkt);
  OSRDestroySpatialReference(srs);
  if (text.empty()) throw ELandscapeError(what + ": the coordinate system \"" + crs + "\" is unknown" + GdalReason());
  return text;
}

}  // namespace

void WriteValueRaster(const TValueRaster& r, const TOutputFolder& folder, const std::string& name,
                      const std::string& what, TRasterWriter::TCompression compression) {
  if (r.rows < 1 || r.columns < 1) throw ELandscapeError(what + ": the array has no cells");
  // Multiplied as size_t, so rows times columns of two ints cannot overflow int.
  if (r.values.size() != static_cast<size_t>(r.rows) * static_cast<size_t>(r.columns))
    throw ELandscapeError(what + ": " + std::to_string(r.values.size()) + " values do not make " +
                          std::to_string(r.rows) + " rows of " + std::to_string(r.columns));
  // Written as !(x > 0) so that NaN is refused as well; isfinite then refuses infinity.
  if (!(r.cellSize > 0) || !std::isfinite(r.cellSize))
    throw ELandscapeError(what + ": the cell size must be a number above 0, not " + LandscapeNumber(r.cellSize));
  if (!std::isfinite(r.originX) || !std::isfinite(r.originY))
    throw ELandscapeError(what + ": the origin must be finite");
  TGrid grid;
  grid.width = r.columns;
  grid.height = r.rows;
  // North up: the first row is the top one.
  grid.geoTransform = {r.originX, r.cellSize, 0, r.originY + r.rows * r.cellSize, 0, -r.cellSize};
  grid.crsWkt = Wkt(r.crs, what);
  TRasterWriter writer(folder, name, grid, TRasterWriter::TCells::Float64, r.noData, "the raster of " + what,
                       compression);
  // Every row is written in one call from the row-by-row vector, before Finish closes the file.
  writer.WriteRows(0, r.rows, r.values.data());
  writer.Finish();
}

}  // namespace vostrel
