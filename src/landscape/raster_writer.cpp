/*
 * Writes single-band GeoTIFFs through the program's output-file door. TRasterWriter creates the
 * dataset and sets its georeferencing in the constructor, takes rows through WriteRows, and must
 * end with Finish, which closes the file and checks for errors. On any failure, or on destruction
 * before Finish, Abandon closes the dataset and removes the partly written file. WriteGeoTiff
 * drives one writer from a callback that supplies the rows band by band.
 */
#include "landscape/raster_writer.h"

#include <gdal.h>

#include <algorithm>

#include "landscape/gdal_messages.h"
#include "landscape/landscape_error.h"
#include "landscape/vsi_door.h"
#include "util/output_folder.h"

namespace vostrel {

namespace {

GDALDataType CellType(TRasterWriter::TCells cells) {
  switch (cells) {
    case TRasterWriter::TCells::Int32: return GDT_Int32;
    case TRasterWriter::TCells::Float32: return GDT_Float32;
    case TRasterWriter::TCells::Float64: break;
  }
  return GDT_Float64;
}

// About 4 MB of cells per write.
int BandRows(int width, TRasterWriter::TCells cells) {
  const unsigned bytes = cells == TRasterWriter::TCells::Float64 ? 8u : 4u;
  // Example: 1000 Int32 columns give 4194304 / 4000 = 1048 rows, while a very wide raster still
  // gets one row.
  return std::max(1, static_cast<int>((4u << 20) / (bytes * unsigned(std::max(1, width)))));
}

}  // namespace

TRasterWriter::TRasterWriter(const TOutputFolder& folder, const std::string& name, const TGrid& grid, TCells cells,
                             std::optional<double> noData, const std::string& what, TCompression compression)
    : folder_(folder), name_(name), path_(folder.File(name)), what_(what), grid_(grid), cells_(cells) {
  out_ = std::make_unique<TGdalOutputFile>(folder, name);
  TQuietGdal quiet;
  // The null entry ends the option list; without deflate it ends the list early, leaving only
  // BIGTIFF.
  const char* options[] = {"BIGTIFF=IF_SAFER", compression == TCompression::Deflate ? "COMPRESS=DEFLATE" : nullptr,
                           nullptr};
  dataset_ = GDALCreate(GDALGetDriverByName("GTiff"), out_->DoorName().c_str(), grid.width, grid.height, 1,
                        CellType(cells), const_cast<char**>(options));
  if (dataset_ == nullptr) {
    const std::string problem = out_->Problem();
    // The file is removed only when the door opened it, and the door's own problem, when it has
    // one, is reported instead of GDAL's.
    if (out_->Opened()) folder.RemoveFile(name);
    throw ELandscapeError("Cannot write " + what + " " + path_ + (problem.empty() ? GdalReason() : ": " + problem));
  }
  double gt[6];
  std::copy(grid.geoTransform.begin(), grid.geoTransform.end(), gt);
  GDALRasterBandH band = GDALGetRasterBand(dataset_, 1);
  // The no-data value is set only when one is given, and the projection only when the grid has
  // one; any failure abandons the file.
  if (GDALSetGeoTransform(dataset_, gt) != CE_None ||
      (!grid.crsWkt.empty() && GDALSetProjection(dataset_, grid.crsWkt.c_str()) != CE_None) ||
      (noData && GDALSetRasterNoDataValue(band, *noData) != CE_None)) {
    const std::string reason = GdalReason();
    Abandon();
    throw ELandscapeError("Cannot write the georeferencing of " + what + " " + path_ + reason);
  }
}

TRasterWriter::~TRasterWriter() { Abandon(); }

void TRasterWriter::Abandon() {
  if (dataset_ == nullptr) return;
  // Abandon clears dataset_, so a destructor that runs after a failure does nothing more.
  GDALClose(dataset_);
  dataset_ = nullptr;
  folder_.RemoveFile(name_);
}

void TRasterWriter::WriteRows(int first, int count, const void* values) {
  TQuietGdal quiet;
  // GDAL only reads the buffer it is given to write.
  if (GDALRasterIO(GDALGetRasterBand(dataset_, 1), GF_Write, 0, first, grid_.width, count, const_cast<void*>(values),
                   grid_.width, count, CellType(cells_), 0, 0) != CE_None) {
    const std::string reason = GdalReason();
    Abandon();
    throw ELandscapeError("Cannot write rows " + std::to_string(first + 1) + " to " + std::to_string(first + count) +
                          " of " + what_ + " " + path_ + reason);
  }
}

void TRasterWriter::Finish() {
  TQuietGdal quiet;
  // The last strips reach the file when it is closed.
  GDALClose(dataset_);
  // Cleared so that the destructor's Abandon neither closes the dataset again nor removes the
  // finished file.
  dataset_ = nullptr;
  // Errors raised while the last strips are flushed show up only as GDAL's last error type, so
  // that is what is checked.
  if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) {
    const std::string reason = GdalReason();
    folder_.RemoveFile(name_);
    throw ELandscapeError("Cannot write " + what_ + " " + path_ + reason);
  }
}

void WriteGeoTiff(const TGrid& grid, const TOutputFolder& folder, const std::string& name, const std::string& what,
                  const TGeoTiffBand& band) {
  TRasterWriter writer(folder, name, grid, band.Cells, band.NoData, "the " + what);
  const int rows = band.RowsPerBand > 0 ? band.RowsPerBand : BandRows(grid.width, band.Cells);
  for (int first = 0; first < grid.height; first += rows) {
    const int count = std::min(rows, grid.height - first);
    // Rows is asked for exactly the rows being written, so a callback may reuse one buffer for
    // each band.
    writer.WriteRows(first, count, band.Rows(first, count));
  }
  writer.Finish();
}

}  // namespace vostrel
