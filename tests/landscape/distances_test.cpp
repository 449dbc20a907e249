// Distances between patches from centre to centre and from edge to edge: the hand-made raster
// worked out by hand, and random rasters against a comparison of every pair of cells.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "landscape/patch_boundary.h"
#include "landscape/patch_distances.h"
#include "landscape/raster_files.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::TCells;
using TPairs = std::map<std::pair<int, int>, double>;

// Turns the result list into a map keyed by (from, to); each pair must come with from below to,
// and a repeated pair would keep only its last distance.
TPairs AsMap(const std::vector<TPatchDistance>& list) {
  TPairs pairs;
  for (const TPatchDistance& d : list) {
    EXPECT_LT(d.from, d.to);
    pairs[{d.from, d.to}] = d.distance;
  }
  return pairs;
}

// Both maps must hold the same pairs, and each distance must agree to within 1e-9.
void ExpectSamePairs(const TPairs& got, const TPairs& want) {
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [pair, distance] : want) {
    ASSERT_TRUE(got.count(pair)) << pair.first << "-" << pair.second;
    EXPECT_NEAR(got.at(pair), distance, 1e-9) << pair.first << "-" << pair.second;
  }
}

// Patches with cells 10 wide (8-neighbourhood): 1 = (0,0) (0,1) (1,0); 2 = (0,3); 3 = (0,6)
// (1,6); 4 = (3,2) (4,3); 5 = (4,6).
const TCells kHand = {
    {1, 1, 0, 1, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 0, 0, 0, 0},
    {0, 0, 0, 1, 0, 0, 1},
};

// With 0/1 cells and threshold 1, every 1 is habitat; a neighbour distance of 10 * sqrt(2) joins
// diagonal cells, so (3,2) and (4,3) make one patch.
TPatches HandPatches(const test::TempDir& dir) {
  test::WriteAsciiGrid(dir.file("s.asc"), kHand, 10);
  TPatchOptions options;
  options.threshold = 1;
  options.neighbourDistance = 10 * std::sqrt(2.0);
  return FindPatches(TRaster(dir.file("s.asc")), options);
}

struct TEdgeCase {
  const char* name;
  double maxDistance;
  TPairs expected;
};

class LandscapeEdgeDistances : public ::testing::TestWithParam<TEdgeCase> {};

// Nearest cells by hand: 1-2 (0,1)-(0,3); 1-3 (0,1)-(0,6); 1-4 (1,0)-(3,2), not (0,1)-(3,2);
// 1-5 (0,1)-(4,6), not (1,0)-(4,6); 2-3 (0,3)-(0,6); 2-4 (0,3)-(3,2); 2-5 (0,3)-(4,6); 3-4
// (1,6)-(4,3), not (1,6)-(3,2); 3-5 (1,6)-(4,6); 4-5 (4,3)-(4,6).
const double k3010 = std::hypot(30, 10), k2020 = std::hypot(20, 20), k3030 = std::hypot(30, 30),
             k3040 = std::hypot(30, 40), k4050 = std::hypot(40, 50);

// Each case gives the upper limit on distance and every pair expected within it, named after the
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapeEdgeDistances,
    ::testing::Values(TEdgeCase{"Unlimited",
                                kUnlimitedDistance,
                                {{{1, 2}, 20},
                                 {{1, 3}, 50},
                                 {{1, 4}, k2020},
                                 {{1, 5}, k4050},
                                 {{2, 3}, 30},
                                 {{2, 4}, k3010},
                                 {{2, 5}, k3040},
                                 {{3, 4}, k3030},
                                 {{3, 5}, 30},
                                 {{4, 5}, 30}}},
                      // At most 30: the pairs at exactly 30 stay, 31.6 and beyond go.
                      TEdgeCase{"UpToThirty", 30, {{{1, 2}, 20}, {{1, 4}, k2020}, {{2, 3}, 30}, {{3, 5}, 30}, {{4, 5}, 30}}},
                      TEdgeCase{"BelowEveryPair", 15, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Edge distances are computed from the patch boundaries, compared with the nearest cells worked
// out by hand.
TEST_P(LandscapeEdgeDistances, AreTheNearestCellsByHand) {
  test::TempDir dir;
  const TPatches patches = HandPatches(dir);
  ASSERT_EQ(patches.patches.size(), 5u);
  ExpectSamePairs(AsMap(EdgeDistances(patches, FindPatchBoundaries(patches), GetParam().maxDistance)),
                  GetParam().expected);
}

// Centre distances use each patch's mean cell centre scaled by the 10-unit cells; e.g. patches 1
// and 2 are 10 * hypot(8/3, 1/3), about 26.9 apart.
TEST(LandscapeCentreDistances, AreBetweenTheMeansOfTheCellCentres) {
  test::TempDir dir;
  const TPatches patches = HandPatches(dir);
  // Centres in cell units (column, row): 1 (1/3, 1/3), 2 (3, 0), 3 (6, 0.5), 4 (2.5, 3.5), 5 (6, 4).
  const double centre[5][2] = {{1.0 / 3, 1.0 / 3}, {3, 0}, {6, 0.5}, {2.5, 3.5}, {6, 4}};
  TPairs all, near;
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) {
      const double d = 10 * std::hypot(centre[i][0] - centre[j][0], centre[i][1] - centre[j][1]);
      all[{i + 1, j + 1}] = d;
      // A pair exactly at the limit would stay, since only distances above 35 are dropped.
      if (d <= 35) near[{i + 1, j + 1}] = d;
    }
  ExpectSamePairs(AsMap(CentreDistances(patches)), all);
  ExpectSamePairs(AsMap(CentreDistances(patches, 35)), near);
}

// Every pair of cells of every two patches, no boundary, no buckets.
TPairs AllCellPairs(const TPatches& patches, double maxDistance) {
  const TGrid& g = patches.grid;
  TPairs best;
  // Compares every cell with every other cell; label 0 is no patch, and lb <= la skips both cells
  // of one patch and the reversed order of each pair.
  for (int a = 0; a < g.height * g.width; ++a)
    for (int b = 0; b < g.height * g.width; ++b) {
      const int la = patches.labels[a], lb = patches.labels[b];
      if (la == 0 || lb <= la) continue;
      // Column is a % width and row a / width; the two axes are scaled separately because the
      // random raster's cells are 10 by 7.
      const double d = std::hypot((a % g.width - b % g.width) * g.CellWidth(), (a / g.width - b / g.width) * g.CellHeight());
      if (d > maxDistance) continue;
      // The first distance found for a pair is stored, and any later one replaces it only if it is
      // shorter.
      auto [it, added] = best.emplace(std::make_pair(la, lb), d);
      if (!added) it->second = std::min(it->second, d);
    }
  return best;
}

class LandscapeRandomEdgeDistances : public ::testing::TestWithParam<double> {};

TEST_P(LandscapeRandomEdgeDistances, MatchEveryPairOfCells) {
  test::TempDir dir;
  // The geotransform gives cells 10 wide and 7 high, with rows going down.
  test::WriteGeoTiff(dir.file("s.tif"), test::RandomCells(40, 50, 99, 0, 1), {0, 10, 0, 0, 0, -7});
  TPatchOptions options;
  options.threshold = 0.8;
  // hypot(10, 7) is the diagonal of one cell, so diagonal neighbours join a patch here too.
  options.neighbourDistance = std::hypot(10, 7);
  const TPatches patches = FindPatches(TRaster(dir.file("s.tif")), options);
  // Many patches make the brute-force comparison cover many pairs and shapes.
  ASSERT_GT(patches.patches.size(), 20u);
  const TPairs got = AsMap(EdgeDistances(patches, FindPatchBoundaries(patches), GetParam()));
  const TPairs want = AllCellPairs(patches, GetParam());
  // A non-empty expectation keeps the comparison from passing on two empty results.
  ASSERT_FALSE(want.empty());
  ExpectSamePairs(got, want);
}

// Reaches of about two cells, of many cells, and unlimited.
INSTANTIATE_TEST_SUITE_P(Reaches, LandscapeRandomEdgeDistances, ::testing::Values(21.0, 95.0, kUnlimitedDistance));

}  // namespace
}  // namespace vostrel
