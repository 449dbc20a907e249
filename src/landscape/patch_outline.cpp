#include "landscape/patch_outline.h"

namespace vostrel {
namespace {

// Directions along the cell edges, turning clockwise on the screen (rows grow downwards):
// east, south, west, north.
constexpr int kRowStep[4] = {0, 1, 0, -1};
constexpr int kColStep[4] = {1, 0, -1, 0};
// Seen from a corner while moving in a direction, the cell ahead on the left and the one ahead
// on the right, as offsets from the corner (the cell whose top-left corner it is has (0, 0)).
constexpr int kLeftRow[4] = {-1, 0, 0, -1};
constexpr int kLeftCol[4] = {0, 0, -1, -1};
constexpr int kRightRow[4] = {0, 0, -1, -1};
constexpr int kRightCol[4] = {0, -1, -1, 0};

}  // namespace

std::vector<TRing> TOutlineTracer::Rings(int id) {
  const TPatch& patch = patches_.Patch(id);
  firstRow_ = patch.minRow - 1;
  firstCol_ = patch.minCol - 1;
  width_ = patch.maxCol - patch.minCol + 3;
  const int height = patch.maxRow - patch.minRow + 3;
  mask_.assign(static_cast<size_t>(width_) * height, 0);
  patches_.ForEachCell(id, [&](int row, int col) {
    mask_[static_cast<size_t>(row - firstRow_) * width_ + (col - firstCol_)] = 1;
  });
  std::vector<TRing> rings;
  // The first cell of a piece met row by row is its top-left one: its top edge is on the
  // piece's outer ring, never on a hole's.
  for (int r = 1; r < height - 1; ++r)
    for (int c = 1; c < width_ - 1; ++c)
      if (mask_[static_cast<size_t>(r) * width_ + c] == 1) {
        rings.push_back(Trace(r, c));
        MarkPiece(r, c);
      }
  return rings;
}

// Walks the outer edge from the top-left corner of cell (startRow, startCol), the piece on the
// right. At each corner it turns left when the cell ahead on the left is in the patch (so cells
// touching at a corner stay in one ring), goes on when the cell ahead on the right is, and
// turns right otherwise.
TRing TOutlineTracer::Trace(int startRow, int startCol) const {
  const std::array<double, 6>& gt = patches_.grid.geoTransform;
  auto in = [&](int r, int c) { return mask_[static_cast<size_t>(r) * width_ + c] != 0; };
  auto corner = [&](int r, int c) {
    return TMapPoint{gt[0] + (firstCol_ + c) * gt[1], gt[3] + (firstRow_ + r) * gt[5]};
  };
  TRing ring{corner(startRow, startCol)};
  int dir = 0, r = startRow, c = startCol + 1;
  while (r != startRow || c != startCol) {
    int next = (dir + 1) % 4;
    if (in(r + kLeftRow[dir], c + kLeftCol[dir]))
      next = (dir + 3) % 4;
    else if (in(r + kRightRow[dir], c + kRightCol[dir]))
      next = dir;
    if (next != dir) ring.push_back(corner(r, c));
    dir = next;
    r += kRowStep[dir];
    c += kColStep[dir];
  }
  return ring;
}

// Marks the cells joined to (row, col) by sides or corners as traced.
void TOutlineTracer::MarkPiece(int row, int col) {
  stack_.assign(1, static_cast<int64_t>(row) * width_ + col);
  mask_[static_cast<size_t>(stack_.back())] = 2;
  while (!stack_.empty()) {
    const int64_t at = stack_.back();
    stack_.pop_back();
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int64_t next = at + static_cast<int64_t>(dr) * width_ + dc;
        if (mask_[static_cast<size_t>(next)] == 1) {
          mask_[static_cast<size_t>(next)] = 2;
          stack_.push_back(next);
        }
      }
  }
}

}  // namespace vostrel
