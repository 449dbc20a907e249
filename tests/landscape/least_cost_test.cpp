// Least-cost distances: small landscapes worked out by hand (a detour round a costly row, a gap
// in a no-data wall, no gap, the reach), random landscapes against a plain Dijkstra from every
// cell of each patch, and the resistances that are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <queue>

#include "landscape/landscape_error.h"
#include "landscape/least_cost.h"
#include "landscape/raster_files.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::TCells;
using TPairs = std::map<std::pair<int, int>, double>;

// The value written and read as no-data, and in the reference Dijkstra as an impassable cell.
constexpr double N = -9999;  // no-data
const double kRoot2 = std::sqrt(2.0);

// Keyed by (from, to). A repeated pair keeps the last distance in the list.
TPairs AsMap(const std::vector<TPatchDistance>& list) {
  TPairs pairs;
  for (const TPatchDistance& d : list) pairs[{d.from, d.to}] = d.distance;
  return pairs;
}

// Patches of the raster at the given threshold, joining cells up to sqrt 2 apart.
TPatches Patches(const std::string& path, double threshold) {
  TPatchOptions options;
  options.threshold = threshold;
  options.neighbourDistance = kRoot2;
  return FindPatches(TRaster(path), options);
}

// Two one-cell patches at the ends of the top row (cells 1 wide).
const TCells kEnds = {{1, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};

// One hand case: the raster, the reach, the resistance, and the pairs with their expected least
// costs.
struct THandCase {
  const char* name;
  TCells suitability;
  double maxCost;
  TCells resistance;
  TPairs expected;
};

class LandscapeHandLeastCost : public ::testing::TestWithParam<THandCase> {};

// At threshold 1 only the two end cells of kEnds are habitat, giving patches 1 and 2.
TEST_P(LandscapeHandLeastCost, IsTheCheapestPathByHand) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("s.asc"), GetParam().suitability);
  test::WriteAsciiGrid(dir.file("r.asc"), GetParam().resistance, 1, 0, 0, N);
  const TPatches patches = Patches(dir.file("s.asc"), 1);
  ASSERT_EQ(patches.patches.size(), 2u);
  const TPairs got = AsMap(
      LeastCostDistances(patches, FindPatchBoundaries(patches), TRaster(dir.file("r.asc")), GetParam().maxCost));
  // The sizes must match first, so a pair beyond the reach or cut off by no-data counts as a
  // failure.
  ASSERT_EQ(got.size(), GetParam().expected.size());
  for (const auto& [pair, cost] : GetParam().expected) EXPECT_NEAR(got.at(pair), cost, 1e-9);
}

// A step costs its length times the mean of its two resistances. The top row gives (1+5)/2 + 5 + 5
// + (5+1)/2 = 16, and the detour 2 sqrt 2 + 2 ≈ 4.83.
const TCells kCostlyTop = {{1, 5, 5, 5, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};
// Column 2 is no-data except in the bottom row.
const TCells kWallWithGap = {{1, 1, N, 1, 1}, {1, 1, N, 1, 1}, {1, 1, 1, 1, 1}};
// No-data all the way down column 2, so no path crosses.
const TCells kWall = {{1, 1, N, 1, 1}, {1, 1, N, 1, 1}, {1, 1, N, 1, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapeHandLeastCost,
    ::testing::Values(
        // The top row costs 3 + 5 + 5 + 3 = 16; down a diagonal, two steps along row 1 and up
        // again costs 2 + 2 sqrt 2.
        THandCase{"DetourRoundACostlyRow", kEnds, kUnlimitedDistance, kCostlyTop, {{{1, 2}, 2 + 2 * kRoot2}}},
        THandCase{"ReachBelowTheCheapestPath", kEnds, 4.8, kCostlyTop, {}},
        THandCase{"ReachJustAboveIt", kEnds, 4.83, kCostlyTop, {{{1, 2}, 2 + 2 * kRoot2}}},
        // Through the one passable cell of the middle column, (2, 2): four diagonal steps.
        THandCase{"ThroughTheGapOfANoDataWall", kEnds, kUnlimitedDistance, kWallWithGap, {{{1, 2}, 4 * kRoot2}}},
        THandCase{"NoDataWallWithoutAGap", kEnds, kUnlimitedDistance, kWall, {}},
        // The corner cell (0, 0) has no neighbour outside its patch but the diagonal one; leaving
        // through it costs sqrt 2, through the costly cells beside it 50.5 or more.
        THandCase{"OutOfAPatchByADiagonal",
                  {{1, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                  kUnlimitedDistance,
                  {{1, 100, 1}, {100, 1, 1}, {1, 1, 1}},
                  {{{1, 2}, 2 * kRoot2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain Dijkstra from every cell of patch `from` over the whole grid: the least cost to each
// cell.
std::vector<double> CostsFrom(const TPatches& patches, const TCells& resistance, int from) {
  // Every cell of patch `from` starts at cost 0. No-data cells get infinite resistance, so any
  // step into or out of them costs infinity and is never taken.
  const TGrid& g = patches.grid;
  const int w = g.width, h = g.height;
  auto r = [&](int cell) {
    const double v = resistance[cell / w][cell % w];
    return v == N ? INFINITY : v;
  };
  std::vector<double> cost(static_cast<size_t>(w * h), INFINITY);
  using TEntry = std::pair<double, int>;
  std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> queue;
  for (int cell = 0; cell < w * h; ++cell)
    if (patches.labels[cell] == from) queue.push({cost[cell] = 0, cell});
  while (!queue.empty()) {
    auto [c, cell] = queue.top();
    queue.pop();
    // A cell can sit in the queue several times. An entry whose cost has since been lowered is
    // skipped.
    if (c > cost[cell]) continue;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int row = cell / w + dr, col = cell % w + dc;
        if ((dr == 0 && dc == 0) || row < 0 || row >= h || col < 0 || col >= w) continue;
        const int next = row * w + col;
        // The step length uses cell height for rows and cell width for columns, so non-square
        // cells give diagonal steps their true length.
        const double step = std::hypot(dr * g.CellHeight(), dc * g.CellWidth()) * (r(cell) + r(next)) / 2;
        if (c + step < cost[next]) queue.push({cost[next] = c + step, next});
      }
  }
  return cost;
}

class LandscapeRandomLeastCost : public ::testing::TestWithParam<double> {};

// The reference and the tool must find the same pairs with the same costs, with and without a
// reach.
TEST_P(LandscapeRandomLeastCost, MatchesAPlainDijkstraFromEveryCell) {
  const double maxCost = GetParam();
  test::TempDir dir;
  const TCells suitability = test::RandomCells(30, 36, 5, 0, 1);
  const TCells resistance = test::RandomCells(30, 36, 6, 0.5, 5, 0.08, N);
  // A geotransform with cells 10 wide and 8 tall, so diagonal and straight steps differ on both
  // axes.
  test::WriteGeoTiff(dir.file("s.tif"), suitability, {0, 10, 0, 0, 0, -8});
  test::WriteGeoTiff(dir.file("r.tif"), resistance, {0, 10, 0, 0, 0, -8}, "", N);
  const TPatches patches = Patches(dir.file("s.tif"), 0.85);
  // More than 10 patches make the comparison cover many pairs.
  ASSERT_GT(patches.patches.size(), 10u);
  const TPairs got =
      AsMap(LeastCostDistances(patches, FindPatchBoundaries(patches), TRaster(dir.file("r.tif")), maxCost));
  TPairs want;
  const int n = static_cast<int>(patches.patches.size());
  for (int i = 1; i <= n; ++i) {
    const std::vector<double> cost = CostsFrom(patches, resistance, i);
    for (size_t cell = 0; cell < cost.size(); ++cell) {
      const int j = patches.labels[cell];
      // Each pair counts once with the lower number first. Label 0, outside any patch, is never
      // above i.
      if (j <= i || std::isinf(cost[cell]) || cost[cell] > maxCost) continue;  // unreached, or beyond the reach
      auto [it, added] = want.emplace(std::make_pair(i, j), cost[cell]);
      // The pair's cost is the least over all cells of patch j.
      if (!added) it->second = std::min(it->second, cost[cell]);
    }
  }
  ASSERT_FALSE(want.empty());
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [pair, cost] : want) {
    ASSERT_TRUE(got.count(pair)) << pair.first << "-" << pair.second;
    // The tolerance is relative, since costs over 30 by 36 cells reach into the hundreds.
    EXPECT_NEAR(got.at(pair), cost, 1e-9 * cost) << pair.first << "-" << pair.second;
  }
}

INSTANTIATE_TEST_SUITE_P(Reaches, LandscapeRandomLeastCost, ::testing::Values(60.0, kUnlimitedDistance));

struct TBadResistance {
  const char* name;
  // The message numbers from 1, so it is set at resistance[1][2].
  double value;  // at row 2, column 3
};

class LandscapeBadResistance : public ::testing::TestWithParam<TBadResistance> {};

TEST_P(LandscapeBadResistance, IsAnErrorNamingTheFileAndTheCell) {
  test::TempDir dir;
  TCells resistance = kCostlyTop;
  // The cell lies on the cheapest detour, so its value is read during the search.
  resistance[1][2] = GetParam().value;
  test::WriteAsciiGrid(dir.file("s.asc"), kEnds);
  test::WriteAsciiGrid(dir.file("r.asc"), resistance, 1, 0, 0, N);
  const TPatches patches = Patches(dir.file("s.asc"), 1);
  try {
    LeastCostDistances(patches, FindPatchBoundaries(patches), TRaster(dir.file("r.asc")));
    FAIL() << "no error";
  } catch (const ELandscapeError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(dir.file("r.asc")), std::string::npos) << message;
    EXPECT_NE(message.find("row 2, column 3"), std::string::npos) << message;
    // Zero and negative resistances are both refused.
    EXPECT_NE(message.find("above zero"), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, LandscapeBadResistance,
                         ::testing::Values(TBadResistance{"Zero", 0}, TBadResistance{"Negative", -2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cells 2 wide here against 1 in the suitability raster, so the grids differ.
TEST(LandscapeLeastCost, AResistanceOnAnotherGridIsAnErrorNamingBothFiles) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("s.asc"), kEnds);
  test::WriteAsciiGrid(dir.file("r.asc"), kCostlyTop, 2);
  const TPatches patches = Patches(dir.file("s.asc"), 1);
  try {
    LeastCostDistances(patches, FindPatchBoundaries(patches), TRaster(dir.file("r.asc")));
    FAIL() << "no error";
  } catch (const ELandscapeError& e) {
    EXPECT_NE(std::string(e.what()).find(dir.file("s.asc")), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(dir.file("r.asc")), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vostrel
