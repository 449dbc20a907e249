/*
 * Sums a raster over each patch by streaming it in bands of rows beside the patches' label vector,
 * which is indexed by the same row and column. ForEachCell first checks that the two grids match,
 * then hands each cell's value and label to a callback. PatchDensitySums rejects bad densities and
 * adds good ones to their patch. PatchHabitatSums counts and totals the cells at or above the
 * threshold, inside patches and outside them.
 */
#include "landscape/patch_sums.h"

#include <cmath>

#include "landscape/landscape_error.h"

namespace vostrel {

namespace {

// Calls visit(row, col, value, patch id or 0) for every cell, reading band by band.
template <class TVisit>
void ForEachCell(const TPatches& patches, const TRaster& raster, TVisit&& visit) {
  RequireSameGrid(patches.grid, raster.Grid());
  const int width = raster.Width();
  TRowBands bands(raster);
  while (bands.Next()) {
    const double* values = bands.Values().data();
    for (int row = bands.FirstRow(); row < bands.FirstRow() + bands.RowCount(); ++row, values += width) {
      // values advances one row per pass while labels is recomputed from the absolute row, so the
      // two stay aligned across band boundaries.
      const int32_t* labels = patches.labels.data() + static_cast<size_t>(row) * width;
      for (int col = 0; col < width; ++col) visit(row, col, values[col], labels[col]);
    }
  }
}

bool IsNoData(const TRaster& raster, double value) {
  const std::optional<double> noData = raster.NoData();
  // A NaN no-data value never compares equal to anything, so NaN cells match it only through
  // isnan.
  return noData && (value == *noData || (std::isnan(value) && std::isnan(*noData)));
}

}  // namespace

std::vector<double> PatchDensitySums(const TPatches& patches, const TRaster& density) {
  std::vector<double> sums(patches.patches.size(), 0.0);
  ForEachCell(patches, density, [&](int row, int col, double value, int32_t id) {
    if (IsNoData(density, value)) return;
    // The negated comparison also rejects NaN, which can only reach this point when the no-data
    // value is not NaN.
    if (!(value >= 0) || !std::isfinite(value))
      throw ELandscapeError("The density raster " + density.Path() + " holds " + LandscapeNumber(value) +
                            " in row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) +
                            " (from 1 at the top left): a density must be a finite number, zero or more");
    if (id != 0) sums[static_cast<size_t>(id) - 1] += value;
  });
  return sums;
}

THabitatSums PatchHabitatSums(const TPatches& patches, const TRaster& map, double threshold) {
  THabitatSums sums;
  sums.patches.resize(patches.patches.size());
  const double stored = map.InStoredPrecision(threshold);
  ForEachCell(patches, map, [&](int, int, double value, int32_t id) {
    // Cells of patch 0 are habitat outside every patch, including the cells of dropped patches.
    if (!map.HasValue(value) || !(value >= stored)) return;
    if (id == 0) {
      ++sums.outsideCells;
      sums.outsideTotal += value;
      return;
    }
    THabitatSums::TPatchHabitat& p = sums.patches[static_cast<size_t>(id) - 1];
    ++p.cells;
    p.total += value;
  });
  return sums;
}

}  // namespace vostrel
