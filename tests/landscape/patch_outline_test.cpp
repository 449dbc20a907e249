// Patch outlines: hand-made patches (an L, a U, pieces apart and touching at a corner, a hole
// and an island in it) give the rings worked out by hand; a large irregular outline simplifies
// to the map file's limit and stays within the tolerance of the original.

#include <gtest/gtest.h>

#include <cmath>

#include "landscape/patch_outline.h"
#include "landscape/patches.h"
#include "landscape/raster_files.h"
#include "landscape/ring_simplify.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::TCells;

// Cells 10 map units wide, the lower-left corner at (1000, 2000).
constexpr double kCell = 10, kLeft = 1000, kBottom = 2000;

TPatches Patches(const test::TempDir& dir, const TCells& cells, double distance) {
  test::WriteAsciiGrid(dir.file("s.asc"), cells, kCell, kLeft, kBottom);
  TPatchOptions options;
  options.neighbourDistance = distance;
  return FindPatches(TRaster(dir.file("s.asc")), options);
}

// A ring given by cell corners (column, row from the top) of a raster of `rows` rows.
TRing Corners(int rows, const std::vector<std::pair<int, int>>& corners) {
  TRing ring;
  for (const auto& [col, row] : corners) ring.push_back({kLeft + col * kCell, kBottom + (rows - row) * kCell});
  return ring;
}

// The same closed ring, from any point and in either direction.
bool SameRing(const TRing& a, const TRing& b) {
  const size_t n = a.size();
  if (b.size() != n) return false;
  for (size_t start = 0; start < n; ++start)
    for (int step : {1, -1}) {
      bool same = true;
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

struct TOutlineCase {
  const char* name;
  TCells cells;
  double distance;
  std::vector<std::vector<std::vector<std::pair<int, int>>>> rings;  // per patch, per piece: corners
};

class LandscapeHandOutlines : public ::testing::TestWithParam<TOutlineCase> {};

TEST_P(LandscapeHandOutlines, AreTheRingsWorkedOutByHand) {
  test::TempDir dir;
  const TPatches patches = Patches(dir, GetParam().cells, GetParam().distance);
  const int rows = static_cast<int>(GetParam().cells.size());
  ASSERT_EQ(patches.patches.size(), GetParam().rings.size());
  TOutlineTracer tracer(patches);
  for (int id = 1; id <= static_cast<int>(patches.patches.size()); ++id) {
    const auto& want = GetParam().rings[static_cast<size_t>(id) - 1];
    const std::vector<TRing> got = tracer.Rings(id);
    ASSERT_EQ(got.size(), want.size()) << "patch " << id << "\n" << Show(got);
    for (size_t k = 0; k < want.size(); ++k)
      EXPECT_TRUE(SameRing(got[k], Corners(rows, want[k]))) << "patch " << id << " piece " << k << "\n" << Show(got);
  }
}

const double kDiagonal = kCell * std::sqrt(2.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapeHandOutlines,
    ::testing::Values(
        TOutlineCase{"OneCell", {{0, 0}, {0, 1}}, kDiagonal, {{{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}}},
        TOutlineCase{"L",
                     {{1, 0, 0}, {1, 0, 0}, {1, 1, 1}},
                     kDiagonal,
                     {{{{0, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 3}, {0, 3}}}}},
        TOutlineCase{"U",
                     {{1, 0, 1}, {1, 1, 1}},
                     kCell,
                     {{{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}, {3, 2}, {0, 2}}}}},
        // Joined by the neighbourhood across a gap: one patch, two pieces.
        TOutlineCase{"TwoPiecesApart",
                     {{1, 0, 1}, {0, 0, 1}},
                     2 * kCell,
                     {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{2, 0}, {3, 0}, {3, 2}, {2, 2}}}}},
        // The same cells with the 4-neighbourhood: two patches of one piece each.
        TOutlineCase{"TwoPatches",
                     {{1, 0, 1}, {0, 0, 1}},
                     kCell,
                     {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, {{{2, 0}, {3, 0}, {3, 2}, {2, 2}}}}},
        // Cells touching at a corner are one piece whose ring passes the corner twice.
        TOutlineCase{"TouchingAtACorner",
                     {{1, 0}, {0, 1}},
                     kDiagonal,
                     {{{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}}}},
        TOutlineCase{"HoleIsNotTraced", {{1, 1, 1}, {1, 0, 1}, {1, 1, 1}}, kDiagonal, {{{{0, 0}, {3, 0}, {3, 3}, {0, 3}}}}},
        // An island in the hole, joined to the frame by the neighbourhood: a piece of its own.
        TOutlineCase{"IslandInAHole",
                     {{1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 1}},
                     2 * kCell,
                     {{{{0, 0}, {5, 0}, {5, 5}, {0, 5}}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A blob with a wavy edge: its outline has far more corners than a map polygon may hold.
TCells Blob(int size) {
  TCells cells(static_cast<size_t>(size), std::vector<double>(static_cast<size_t>(size), 0));
  const double centre = size / 2.0;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) {
      const double dx = c + 0.5 - centre, dy = r + 0.5 - centre;
      const double angle = std::atan2(dy, dx);
      const double radius = size * (0.3 + 0.08 * std::sin(5 * angle) + 0.04 * std::sin(13 * angle));
      cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::hypot(dx, dy) < radius ? 1 : 0;
    }
  return cells;
}

double DistanceToRing(const TMapPoint& p, const TRing& ring) {
  double best = INFINITY;
  for (size_t k = 0; k < ring.size(); ++k) {
    const TMapPoint& a = ring[k];
    const TMapPoint& b = ring[(k + 1) % ring.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

TEST(LandscapeOutlineSimplification, ALargeIrregularRingFitsTheLimitWithinTheTolerance) {
  test::TempDir dir;
  const TPatches patches = Patches(dir, Blob(90), kDiagonal);
  ASSERT_EQ(patches.patches.size(), 1u);
  const std::vector<TRing> rings = TOutlineTracer(patches).Rings(1);
  ASSERT_EQ(rings.size(), 1u);
  const TRing& original = rings[0];
  ASSERT_GT(original.size(), 200u);
  for (size_t limit : {125u, 40u}) {
    SCOPED_TRACE(limit);
    const TSimplifiedRing simple = SimplifyRing(original, limit);
    EXPECT_LE(simple.ring.size(), limit);
    EXPECT_GE(simple.ring.size(), limit - 1);  // stops short only when the ring is exact
    // Points of the original, in its order.
    size_t at = 0;
    for (const TMapPoint& p : simple.ring) {
      while (at < original.size() && !(original[at] == p)) ++at;
      EXPECT_LT(at, original.size()) << "a point not on the original, or out of order";
    }
    double worst = 0;
    for (const TMapPoint& p : original) worst = std::max(worst, DistanceToRing(p, simple.ring));
    EXPECT_LE(worst, simple.tolerance + 1e-9);
    // The edge's stairs are a cell deep and its waves span some 70 cells: 125 points follow
    // it to within about a cell, 40 points to within a few cells.
    EXPECT_LE(simple.tolerance, (limit == 125 ? 1.5 : 4.0) * kCell);
    EXPECT_GT(simple.tolerance, 0);
  }
  // A ring that fits is kept as it is.
  const TSimplifiedRing same = SimplifyRing(original, original.size());
  EXPECT_EQ(same.ring, original);
  EXPECT_EQ(same.tolerance, 0);
}

}  // namespace
}  // namespace vostrel
