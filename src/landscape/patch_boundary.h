#pragma once
// The boundary cells of each patch: cells with one of their 8 neighbours (inside the raster) in
// another patch or in no patch. The nearest cells of two patches and the first steps of a path
// out of a patch are always boundary cells, so the distances work on these alone.

#include <cstdint>
#include <vector>

#include "landscape/patches.h"

namespace vostrel {

struct TPatchBoundary {
  // The cells (row * width + col) of patch id are cells[offsets[id - 1]] .. cells[offsets[id] - 1],
  // row by row.
  std::vector<int64_t> offsets;
  std::vector<int64_t> cells;

  int64_t Count(int id) const { return offsets[static_cast<size_t>(id)] - offsets[static_cast<size_t>(id) - 1]; }
  const int64_t* Begin(int id) const { return cells.data() + offsets[static_cast<size_t>(id) - 1]; }
  const int64_t* End(int id) const { return cells.data() + offsets[static_cast<size_t>(id)]; }
};

TPatchBoundary FindPatchBoundaries(const TPatches& patches);

}  // namespace vostrel
