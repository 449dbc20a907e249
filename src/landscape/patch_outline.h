#pragma once
// The outlines of patches, for maps. A patch joins the habitat cells within its neighbourhood
// distance, so it may lie in several pieces; a piece is a set of cells joined by their sides or
// corners. Each piece gives one ring: the outer edge of its cells, along the cell edges, in
// map units. Where two cells of a piece touch only at a corner the ring passes that corner
// twice. Holes are not traced: the map file fills a polygon whole, so a patch around a hole is
// drawn with the hole filled.

#include <cstdint>
#include <vector>

#include "landscape/patches.h"

namespace vostrel {

struct TMapPoint {
  double x = 0, y = 0;
  bool operator==(const TMapPoint&) const = default;
};

// A closed ring: the last point joins the first, which is not repeated. Only the corners.
using TRing = std::vector<TMapPoint>;

// Traces the patches of one TPatches, reusing its buffers from patch to patch.
class TOutlineTracer {
 public:
  explicit TOutlineTracer(const TPatches& patches) : patches_(patches) {}
  // The rings of patch `id`, one per piece, in the order of the pieces' first cells (row by
  // row from the top).
  std::vector<TRing> Rings(int id);

 private:
  TRing Trace(int startRow, int startCol) const;
  void MarkPiece(int row, int col);

  const TPatches& patches_;
  // The patch's bounding box with a margin of one cell, row by row: 0 outside the patch, 1 a
  // cell of a piece not yet traced, 2 traced.
  std::vector<uint8_t> mask_;
  int width_ = 0, firstRow_ = 0, firstCol_ = 0;
  std::vector<int64_t> stack_;
};

}  // namespace vostrel
