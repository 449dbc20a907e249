#pragma once
// Distances between patches in map units, as sparse lists of the pairs within a maximum.

#include <limits>
#include <vector>

#include "landscape/patch_boundary.h"
#include "landscape/patches.h"

namespace vostrel {

struct TPatchDistance {
  int from = 0;  // patch ids, from < to
  int to = 0;
  double distance = 0;
};

constexpr double kUnlimitedDistance = std::numeric_limits<double>::infinity();

// From centre to centre: every pair at most `maxDistance` apart, ordered by (from, to).
std::vector<TPatchDistance> CentreDistances(const TPatches& patches, double maxDistance = kUnlimitedDistance);

// From edge to edge: the distance between the centres of the nearest cells of the two patches,
// for every pair at most `maxDistance` apart, ordered by (from, to). The boundary cells are
// sorted into square buckets at least `maxDistance` wide, so each cell meets only the cells of
// the buckets around its own; an unlimited distance compares every boundary cell with every
// other, which is meant for small rasters only.
std::vector<TPatchDistance> EdgeDistances(const TPatches& patches, const TPatchBoundary& boundary,
                                          double maxDistance = kUnlimitedDistance);

}  // namespace vostrel
