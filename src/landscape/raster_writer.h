#pragma once
// TRasterWriter: a single-band GeoTIFF written through the file door (landscape/vsi_door.h)
// into a folder the program holds open: created compressed on a grid (size, geotransform,
// coordinate system) with its no-data value, filled by bands of rows, finished by Finish().
// The patch raster, the risk maps and the rasters a script gives as arrays are written by it.
// A file that fails half-written, or is never finished, is removed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "landscape/raster.h"

namespace vostrel {

class TOutputFolder;
class TGdalOutputFile;

class TRasterWriter {
 public:
  enum class TCells { Int32, Float32, Float64 };

  // Compressed for a file that is kept; a file read once and removed is written faster as it is.
  enum class TCompression { Deflate, None };

  // Creates the file `name` of `folder` (replacing one of that name, never through a link);
  // `what` names the raster in messages ("the patch raster"). Throws ELandscapeError naming
  // the file.
  TRasterWriter(const TOutputFolder& folder, const std::string& name, const TGrid& grid, TCells cells,
                std::optional<double> noData, const std::string& what,
                TCompression compression = TCompression::Deflate);
  ~TRasterWriter();
  TRasterWriter(const TRasterWriter&) = delete;
  TRasterWriter& operator=(const TRasterWriter&) = delete;

  // Writes rows [first, first + count) from `values` (count x width cells of the type
  // chosen, row by row). Throws ELandscapeError naming the rows and the file.
  void WriteRows(int first, int count, const void* values);
  // Closes the file, its last strips written; throws ELandscapeError when that fails.
  void Finish();

 private:
  void Abandon();
  const TOutputFolder& folder_;
  std::string name_, path_, what_;
  TGrid grid_;
  TCells cells_;
  std::unique_ptr<TGdalOutputFile> out_;
  void* dataset_ = nullptr;  // GDALDatasetH
};

// A whole raster whose rows come from the caller band by band, so that no second grid is held.
struct TGeoTiffBand {
  TRasterWriter::TCells Cells = TRasterWriter::TCells::Float32;
  double NoData = 0;
  // The cells of rows [firstRow, firstRow + rowCount), row by row, of the type chosen; the
  // buffer must stay valid until the next call.
  std::function<const void*(int firstRow, int rowCount)> Rows;
  // Rows per band; 0: about 4 MB of cells.
  int RowsPerBand = 0;
};

// Writes the file `name` in `folder` with TRasterWriter; `what` names it in messages ("patch
// raster"). An exception thrown by band.Rows ends the write the same way, the file removed.
void WriteGeoTiff(const TGrid& grid, const TOutputFolder& folder, const std::string& name, const std::string& what,
                  const TGeoTiffBand& band);

}  // namespace vostrel
