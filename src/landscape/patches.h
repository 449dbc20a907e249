#pragma once
// Habitat patches of a suitability raster. A cell is habitat when it has a value (not no-data,
// not NaN) at or above the threshold; habitat cells whose centres lie within the neighbourhood
// distance of each other belong to one patch (the cell diagonal gives the 8-neighbourhood, the
// cell side the 4-neighbourhood, less than a side makes every cell a patch of its own).
//
// The raster is streamed by bands of rows, twice; memory is one int32 label per cell (the
// patch raster, kept for the distances and later outputs) plus one int32 per provisional label.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "landscape/raster.h"

namespace vostrel {

struct TPatchOptions {
  double threshold = 0.5;          // suitability at or above it is habitat
  double neighbourDistance = 0.0;  // map units, cell centre to cell centre
  int64_t minCells = 1;            // smaller patches are dropped
  double minSuitability = 0.0;     // patches whose total suitability is below it are dropped
};

struct TPatch {
  int id = 0;  // 1..n in the order of the patches' first cells (row by row from the top); 0 when dropped
  int64_t cells = 0;
  double area = 0;  // cells x cell area, in map units squared
  double totalSuitability = 0;
  double meanSuitability = 0;
  double centreX = 0;  // the mean of the cells' centres, in the raster's coordinate system
  double centreY = 0;
  int firstRow = 0;  // the patch's first cell, row by row from the top
  int firstCol = 0;
  int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;  // the cells' bounding box
  double minX = 0, maxX = 0, minY = 0, maxY = 0;       // the same box in map units (cell edges)
};

struct TPatches {
  TGrid grid;
  std::vector<TPatch> patches;  // patches[k].id == k + 1
  std::vector<TPatch> dropped;  // too small, in the order of their first cells
  std::vector<int32_t> labels;  // per cell, row by row: the patch id, 0 for no patch (or a dropped one)

  int32_t Label(int row, int col) const { return labels[static_cast<size_t>(row) * grid.width + col]; }
  const TPatch& Patch(int id) const { return patches[static_cast<size_t>(id) - 1]; }
  // Calls fn(row, col) for every cell of patch `id`, row by row.
  template <class Fn>
  void ForEachCell(int id, Fn&& fn) const {
    const TPatch& p = Patch(id);
    for (int row = p.minRow; row <= p.maxRow; ++row)
      for (int col = p.minCol; col <= p.maxCol; ++col)
        if (Label(row, col) == id) fn(row, col);
  }
};

// Told now and then the share of a long piece of work done (0 to 1).
using TWorkProgress = std::function<void(double done)>;

// The patches of `suitability`. Throws ELandscapeError naming the file when no cell is habitat,
// or when the options make no sense (a negative or infinite distance). `progress` is told
// after every band of rows.
TPatches FindPatches(const TRaster& suitability, const TPatchOptions& options, const TWorkProgress& progress = {});

}  // namespace vostrel
