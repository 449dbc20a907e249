#include "model/spatial_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace vostrel {

namespace {

constexpr uint32_t kSide = 1u << 16;

}  // namespace

uint64_t HilbertIndex(uint32_t x, uint32_t y) {
  // The classic walk from the largest quadrant down, rotating the frame at each level.
  uint64_t d = 0;
  for (uint32_t s = kSide / 2; s > 0; s /= 2) {
    const uint32_t rx = (x & s) ? 1 : 0;
    const uint32_t ry = (y & s) ? 1 : 0;
    d += uint64_t(s) * uint64_t(s) * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        x = kSide - 1 - x;
        y = kSide - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return d;
}

std::vector<int> HilbertOrder(const std::vector<double>& xs, const std::vector<double>& ys) {
  const std::size_t n = std::min(xs.size(), ys.size());
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isfinite(xs[i])) minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
    if (std::isfinite(ys[i])) minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
  }
  // One scale for both axes, so the curve's cells are square in map units.
  const double span = std::max(maxX - minX, maxY - minY);
  const double scale = std::isfinite(span) && span > 0 ? (kSide - 1) / span : 0.0;
  auto cell = [scale](double v, double low) {
    return std::isfinite(v) && std::isfinite(low) ? uint32_t(std::lround((v - low) * scale)) : 0u;
  };
  std::vector<uint64_t> key(n);
  for (std::size_t i = 0; i < n; ++i) key[i] = HilbertIndex(cell(xs[i], minX), cell(ys[i], minY));
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&key](int a, int b) { return key[std::size_t(a)] < key[std::size_t(b)]; });
  return order;
}

}  // namespace vostrel
