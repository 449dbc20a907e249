// Patch outlines: hand-made patches (an L, a U, pieces apart and touching at a corner, a hole
// and an island in it) give the rings worked out by hand; a large irregular outline simplifies
// to the map file's limit and stays within the tolerance of the original.

#include <gtest/gtest.h>

#include <cmath>

#include "landscape/patch_outline.h"
#include "landscape/patches.h"
#include "landscape/raster_files.h"
#include "landscape/ring_simplify.h"
#include "landscape/rings.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::TCells;

using test::Corners;
using test::kCell;
using test::SameRing;
using test::Show;

struct TOutlineCase {
  const char* name;
  TCells cells;
  double distance;
  std::vector<std::vector<std::vector<std::pair<int, int>>>> rings;  // per patch, per piece: corners
};

class LandscapeHandOutlines : public ::testing::TestWithParam<TOutlineCase> {};

TEST_P(LandscapeHandOutlines, AreTheRingsWorkedOutByHand) {
  test::TempDir dir;
  const TPatches patches = test::HandPatches(dir, GetParam().cells, GetParam().distance);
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
  const TPatches patches = test::HandPatches(dir, test::WavyBlob(90), kDiagonal);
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
