#pragma once
// Sums of a raster over the cells of each patch, the raster on the patches' grid and streamed
// by bands of rows: the individuals of a density raster, and the habitat a later suitability
// map leaves in each patch (and finds outside every patch).

#include <cstdint>
#include <vector>

#include "landscape/patches.h"
#include "landscape/raster.h"

namespace vostrel {

// The sum of `density` over the cells of each patch (index id - 1); no-data cells add 0.
// Throws ELandscapeError naming both files when the raster is on another grid or coordinate
// system, and naming the file and the cell (row and column from 1) when a cell holds a negative
// or non-finite density (anywhere: such a raster is not one of densities).
std::vector<double> PatchDensitySums(const TPatches& patches, const TRaster& density);

// What is habitat (a value at or above the threshold) in a later map.
struct THabitatSums {
  struct TPatchHabitat {
    int64_t cells = 0;
    double total = 0;  // suitability
  };
  std::vector<TPatchHabitat> patches;  // of each patch's own cells, index id - 1
  int64_t outsideCells = 0;            // habitat in no patch
  double outsideTotal = 0;
};

// Throws ELandscapeError naming both files when `map` is on another grid or coordinate system.
THabitatSums PatchHabitatSums(const TPatches& patches, const TRaster& map, double threshold);

}  // namespace vostrel
