// The Hilbert curve that numbers populations along space.

#include "model/spatial_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vostrel {
namespace {

TEST(HilbertIndex, VisitsTheQuadrantsInTurnAndStepsToANeighbourEachTime) {
  constexpr uint32_t half = 1u << 15;
  constexpr uint64_t quarter = uint64_t(half) * half;
  // The curve starts in the lower-left quadrant, goes up, right and ends in the lower right.
  EXPECT_EQ(HilbertIndex(0, 0), 0u);
  EXPECT_EQ(HilbertIndex(0, half) / quarter, 1u);
  EXPECT_EQ(HilbertIndex(half, half) / quarter, 2u);
  EXPECT_EQ(HilbertIndex(half, 0) / quarter, 3u);
  // Its first 64 x 64 cells are the indexes 0 .. 4095, one each, and consecutive indexes are
  // side by side.
  std::vector<int> x(4096, -1), y(4096, -1);
  for (int i = 0; i < 64; ++i)
    for (int j = 0; j < 64; ++j) {
      const uint64_t d = HilbertIndex(uint32_t(i), uint32_t(j));
      ASSERT_LT(d, 4096u);
      ASSERT_EQ(x[d], -1) << d;
      x[d] = i, y[d] = j;
    }
  for (std::size_t d = 1; d < 4096; ++d) EXPECT_EQ(std::abs(x[d] - x[d - 1]) + std::abs(y[d] - y[d - 1]), 1) << d;
}

TEST(HilbertOrder, KeepsNeighboursCloseInNumber) {
  // A 32 x 32 grid listed by columns, with a copy of one point and a point without coordinates.
  std::vector<double> xs, ys;
  for (int c = 0; c < 32; ++c)
    for (int r = 0; r < 32; ++r) xs.push_back(c * 10.0 + 5), ys.push_back(r * 10.0 - 3);
  xs.push_back(xs[40]), ys.push_back(ys[40]);
  xs.push_back(NAN), ys.push_back(NAN);
  const std::vector<int> order = HilbertOrder(xs, ys);
  ASSERT_EQ(order.size(), xs.size());
  std::vector<int> place(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) place[std::size_t(order[k])] = int(k);
  // Each step along the order moves to a grid neighbour (the copy stands right after its twin,
  // the point without coordinates at the lower-left corner's place).
  int jumps = 0;
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::size_t a = std::size_t(order[k - 1]), b = std::size_t(order[k]);
    if (!std::isfinite(xs[a]) || !std::isfinite(xs[b])) continue;
    const double step = std::fabs(xs[a] - xs[b]) + std::fabs(ys[a] - ys[b]);
    if (step > 10.0) ++jumps;
  }
  EXPECT_EQ(jumps, 0);
  EXPECT_EQ(place[1024], place[40] + 1);
  EXPECT_EQ(order.front(), 0);
}

}  // namespace
}  // namespace vostrel
