#pragma once
// Least-cost distances between patches over a resistance raster on the patches' grid. A step
// between two of the 8 neighbouring cells costs its length (centre to centre, map units) times
// the mean resistance of the two cells; a patch's distance to another is the cost of the
// cheapest path from any of its cells to any of the other's. No-data cells cannot be crossed;
// a resistance of zero or less (or not a number) is an error.

#include <vector>

#include "landscape/patch_boundary.h"
#include "landscape/patch_distances.h"
#include "landscape/patches.h"
#include "landscape/raster.h"

namespace vostrel {

// Every pair whose cost is at most `maxCost`, ordered by (from, to). A search from each patch
// (Dijkstra, from its boundary cells) stops at `maxCost`, so a small reach keeps it local. The
// resistance raster is read whole (within `limitBytes`), and a cost per cell is kept: about 16
// bytes per cell. Throws ELandscapeError naming the resistance file when it is on another grid
// or coordinate system, too large, or holds a resistance that is not above zero. `progress` is
// told after the search from each patch.
std::vector<TPatchDistance> LeastCostDistances(const TPatches& patches, const TPatchBoundary& boundary,
                                               const TRaster& resistance, double maxCost = kUnlimitedDistance,
                                               uint64_t limitBytes = kWholeRasterLimitBytes,
                                               const TWorkProgress& progress = {});

}  // namespace vostrel
