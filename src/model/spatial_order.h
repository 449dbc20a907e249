#pragma once
// An order of points along space: the points sorted by their position on a Hilbert curve laid
// over their bounding box. Points near each other on the curve are near each other in space,
// so numbering populations in this order keeps the neighbours of every population close in
// number, which keeps the correlation factor and the pair matrices narrow.

#include <cstdint>
#include <vector>

namespace vostrel {

// The distance along a Hilbert curve of order 16 (a 65536 x 65536 grid) of cell (x, y).
uint64_t HilbertIndex(uint32_t x, uint32_t y);

// The indexes 0..n-1 of the points (xs[i], ys[i]) in Hilbert order; points on one cell of the
// curve's grid keep their given order. Coordinates that are not finite count as the box's
// lower-left corner.
std::vector<int> HilbertOrder(const std::vector<double>& xs, const std::vector<double>& ys);

}  // namespace vostrel
