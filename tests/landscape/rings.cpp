/*
 * Builds the outline and map tests' patches from a hand-made grid and rings from cell corners,
 * then compares rings regardless of starting point or direction and prints them for failure
 * messages.
 */
#include "landscape/rings.h"

namespace vostrel::test {

TPatches HandPatches(const TempDir& dir, const TCells& cells, double neighbourDistance) {
  WriteAsciiGrid(dir.file("s.asc"), cells, kCell, kLeft, kBottom);
  TPatchOptions options;
  options.neighbourDistance = neighbourDistance;
  return FindPatches(TRaster(dir.file("s.asc")), options);
}

TRing Corners(int rows, const std::vector<std::pair<int, int>>& corners) {
  TRing ring;
  // Rows count down from the top, so y is kBottom + (rows - row) x kCell; with 3 rows, corner (0,
  // 0) is (1000, 2030) and corner (2, 3) is (1020, 2000).
  for (const auto& [col, row] : corners) ring.push_back({kLeft + col * kCell, kBottom + (rows - row) * kCell});
  return ring;
}

bool SameRing(const TRing& a, const TRing& b) {
  const size_t n = a.size();
  if (b.size() != n) return false;
  for (size_t start = 0; start < n; ++start)
    for (int step : {1, -1}) {
      bool same = true;
      // Adding n keeps the index non-negative when step is -1, so every rotation of b is tried
      // both forwards and backwards.
      for (size_t k = 0; k < n && same; ++k) same = a[k] == b[(start + n + step * static_cast<long>(k)) % n];
      if (same) return true;
    }
  return false;
}

std::string Show(const std::vector<TRing>& rings) {
  std::string text;
  for (const TRing& ring : rings) {
    text += "[";
    for (const TMapPoint& p : ring) text += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    text += " ]\n";
  }
  return text;
}

}  // namespace vostrel::test
