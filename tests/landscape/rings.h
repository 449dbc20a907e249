#pragma once
// The outline and map tests' patches and rings: patches of a hand-made raster, rings written by
// hand as cell corners and compared whatever point they start from and whichever way they run.

#include <string>
#include <utility>
#include <vector>

#include "landscape/patch_outline.h"
#include "landscape/patches.h"
#include "landscape/raster_files.h"
#include "support/test_env.h"

namespace vostrel::test {

// The hand-made rasters of these tests: cells 10 map units wide, the lower-left corner at
// (1000, 2000).
inline constexpr double kCell = 10, kLeft = 1000, kBottom = 2000;

// The patches of `cells` (habitat from 0.5), written as s.asc in `dir`.
TPatches HandPatches(const TempDir& dir, const TCells& cells, double neighbourDistance);

// A ring given by cell corners (column, row from the top) of a raster of `rows` rows.
TRing Corners(int rows, const std::vector<std::pair<int, int>>& corners);

// The same closed ring, from any point and in either direction.
bool SameRing(const TRing& a, const TRing& b);

// The rings as text, for a failure's message.
std::string Show(const std::vector<TRing>& rings);

}  // namespace vostrel::test
