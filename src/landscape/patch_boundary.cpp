/*
 * Collects each patch's boundary cells into one flat array grouped by patch id, by a two-pass
 * counting sort: one pass counts cells per id, a prefix sum turns the counts into range ends, and
 * a second pass fills each range row by row.
 */
#include "landscape/patch_boundary.h"

namespace vostrel {
namespace {

bool IsBoundary(const TPatches& patches, int row, int col, int32_t id) {
  const TGrid& g = patches.grid;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const int r = row + dr, c = col + dc;
      // Neighbours outside the raster do not count, so a cell on the raster's edge is a boundary
      // cell only when an inner neighbour differs.
      if ((dr != 0 || dc != 0) && r >= 0 && r < g.height && c >= 0 && c < g.width && patches.Label(r, c) != id)
        return true;
    }
  return false;
}

// Calls fn(id, cell) for every boundary cell, row by row.
template <class Fn>
void ForEachBoundaryCell(const TPatches& patches, Fn&& fn) {
  const TGrid& g = patches.grid;
  for (int row = 0; row < g.height; ++row)
    for (int col = 0; col < g.width; ++col) {
      const int32_t id = patches.Label(row, col);
      if (id != 0 && IsBoundary(patches, row, col, id)) fn(id, static_cast<int64_t>(row) * g.width + col);
    }
}

}  // namespace

TPatchBoundary FindPatchBoundaries(const TPatches& patches) {
  TPatchBoundary b;
  b.offsets.assign(patches.patches.size() + 1, 0);
  ForEachBoundaryCell(patches, [&](int32_t id, int64_t) { ++b.offsets[static_cast<size_t>(id)]; });
  for (size_t k = 1; k < b.offsets.size(); ++k) b.offsets[k] += b.offsets[k - 1];
  // Example: counts 3 and 2 for patches 1 and 2 give offsets 0, 3, 5, so patch 2 fills cells[3]
  // and cells[4].
  b.cells.resize(static_cast<size_t>(b.offsets.back()));
  std::vector<int64_t> next(b.offsets.begin(), b.offsets.end() - 1);
  ForEachBoundaryCell(patches, [&](int32_t id, int64_t cell) {
    b.cells[static_cast<size_t>(next[static_cast<size_t>(id) - 1]++)] = cell;
  });
  return b;
}

}  // namespace vostrel
