// Habitat patches: a hand-made raster whose patches were worked out by hand (the neighbourhood
// joining two clusters across a no-data cell, minimums dropping patches), and the labels of
// random rasters against a plain flood fill.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "landscape/landscape_error.h"
#include "landscape/patches.h"
#include "landscape/raster_files.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::TCells;

// Cells 10 map units wide, the lower-left corner at (1000, 2000); 9 is no-data (so a reader
// that took it for a value would find habitat there, joining the cells at its sides).
const TCells kHand = {
    {0.9, 0.8, 9, 0.7, 0, 0, 0.6},
    {0.9, 0, 0, 0, 0, 0, 0.6},
    {0, 0, 0, 0, 0, 0, 0},
    {0.2, 0, 0.5, 0, 0.4, 0, 0},
    {0, 0, 0, 0.6, 0, 0, 1},
};

// The first cell a patch meets in row-major order, its cell count and the sum of its cells'
// suitability.
struct TExpectedPatch {
  int firstRow, firstCol;
  int64_t cells;
  double total;
};

struct THandCase {
  const char* name;
  double threshold;
  double distance;
  int64_t minCells;
  double minSuitability;
  std::vector<TExpectedPatch> patches;  // in id order
  std::vector<TExpectedPatch> dropped;
};

class LandscapeHandPatches : public ::testing::TestWithParam<THandCase> {};

TEST_P(LandscapeHandPatches, AreTheOnesWorkedOutByHand) {
  test::TempDir dir;
  // Five rows of 10-unit cells put the top edge at 2000 + 50 = 2050.
  test::WriteAsciiGrid(dir.file("s.asc"), kHand, 10, 1000, 2000, 9);
  TPatchOptions options;
  options.threshold = GetParam().threshold;
  options.neighbourDistance = GetParam().distance;
  options.minCells = GetParam().minCells;
  options.minSuitability = GetParam().minSuitability;
  const TPatches found = FindPatches(TRaster(dir.file("s.asc")), options);
  auto check = [](const std::vector<TPatch>& got, const std::vector<TExpectedPatch>& want, bool dropped) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(k);
      // Kept patches are numbered 1, 2, … in list order, and dropped ones carry id 0.
      EXPECT_EQ(got[k].id, dropped ? 0 : static_cast<int>(k) + 1);
      EXPECT_EQ(got[k].firstRow, want[k].firstRow);
      EXPECT_EQ(got[k].firstCol, want[k].firstCol);
      EXPECT_EQ(got[k].cells, want[k].cells);
      // Each 10 × 10 cell adds 100 map units of area.
      EXPECT_DOUBLE_EQ(got[k].area, 100.0 * static_cast<double>(want[k].cells));
      EXPECT_NEAR(got[k].totalSuitability, want[k].total, 1e-6);  // an ASCII grid's decimals are single precision
      EXPECT_NEAR(got[k].meanSuitability, want[k].total / static_cast<double>(want[k].cells), 1e-6);
    }
  };
  check(found.patches, GetParam().patches, false);
  check(found.dropped, GetParam().dropped, true);
  // The label raster holds the kept patches' ids on exactly their cells.
  std::vector<int64_t> cells(found.patches.size() + 1, 0);
  for (int32_t label : found.labels) ++cells[static_cast<size_t>(label)];
  for (const TPatch& p : found.patches) EXPECT_EQ(cells[static_cast<size_t>(p.id)], p.cells);
}

// kDiagonal ≈ 14.14 reaches all eight neighbours but no cell two steps away, which is 20 in a
// straight line.
const double kSide = 10, kDiagonal = 10 * std::sqrt(2.0);

// The cases trace the same cells with a threshold of 0.5. (0,0), (0,1) and (1,0) add up to 2.6,
// and (3,2) with (4,3) adds up to 1.1 across a diagonal that only a reach of at least 14.14 joins.
// With a minimum suitability of 1.15, the patches with totals 0.7, 1.1 and 1.0 are dropped while
// 2.6 and 1.2 are kept as ids 1 and 2, so the minimum is tested against the total rather than the
// mean.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapeHandPatches,
    ::testing::Values(
        // The 8-neighbourhood: the no-data cell keeps the top-left cluster from the cell at (0, 3).
        THandCase{"EightNeighbours", 0.5, kDiagonal, 1, 0,
                  {{0, 0, 3, 2.6}, {0, 3, 1, 0.7}, {0, 6, 2, 1.2}, {3, 2, 2, 1.1}, {4, 6, 1, 1.0}}, {}},
        // Two cells apart joins them across the no-data cell; (2, 2) away is not within 20.
        THandCase{"TwoCellsJoinAcrossNoData", 0.5, 20, 1, 0,
                  {{0, 0, 4, 3.3}, {0, 6, 2, 1.2}, {3, 2, 2, 1.1}, {4, 6, 1, 1.0}}, {}},
        THandCase{"FourNeighboursSplitADiagonal", 0.5, kSide, 1, 0,
                  {{0, 0, 3, 2.6}, {0, 3, 1, 0.7}, {0, 6, 2, 1.2}, {3, 2, 1, 0.5}, {4, 3, 1, 0.6}, {4, 6, 1, 1.0}},
                  {}},
        THandCase{"LessThanASideLeavesSingleCells", 0.5, 5, 1, 0,
                  {{0, 0, 1, 0.9}, {0, 1, 1, 0.8}, {0, 3, 1, 0.7}, {0, 6, 1, 0.6}, {1, 0, 1, 0.9}, {1, 6, 1, 0.6},
                   {3, 2, 1, 0.5}, {4, 3, 1, 0.6}, {4, 6, 1, 1.0}},
                  {}},
        // The threshold as the raster stores its values (0.7 is 0.69999999 in single precision).
        THandCase{"ThresholdEqualToACell", 0.7, kDiagonal, 1, 0, {{0, 0, 3, 2.6}, {0, 3, 1, 0.7}, {4, 6, 1, 1.0}}, {}},
        THandCase{"MinimumCellsDrops", 0.5, kDiagonal, 2, 0, {{0, 0, 3, 2.6}, {0, 6, 2, 1.2}, {3, 2, 2, 1.1}},
                  {{0, 3, 1, 0.7}, {4, 6, 1, 1.0}}},
        THandCase{"MinimumSuitabilityDrops", 0.5, kDiagonal, 1, 1.15, {{0, 0, 3, 2.6}, {0, 6, 2, 1.2}},
                  {{0, 3, 1, 0.7}, {3, 2, 2, 1.1}, {4, 6, 1, 1.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LandscapePatches, GeometryOfAPatchInMapUnits) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("s.asc"), kHand, 10, 1000, 2000, 9);
  TPatchOptions options;
  options.threshold = 0.5;
  options.neighbourDistance = kDiagonal;
  const TPatches found = FindPatches(TRaster(dir.file("s.asc")), options);
  // Cells (0,0), (0,1), (1,0): mean column and row 1/3; the top edge is at y = 2050.
  const TPatch& p = found.Patch(1);
  EXPECT_NEAR(p.centreX, 1000 + (1.0 / 3 + 0.5) * 10, 1e-9);
  EXPECT_NEAR(p.centreY, 2050 - (1.0 / 3 + 0.5) * 10, 1e-9);
  EXPECT_EQ(p.minRow, 0);
  EXPECT_EQ(p.maxRow, 1);
  EXPECT_EQ(p.minCol, 0);
  EXPECT_EQ(p.maxCol, 1);
  // The x bounds are 1000 + 0·10 and 1000 + (1+1)·10, and the y bounds are 2050 − (1+1)·10 and
  // 2050 − 0·10: they are the outer edges of the cells, not their centres.
  EXPECT_DOUBLE_EQ(p.minX, 1000);
  EXPECT_DOUBLE_EQ(p.maxX, 1020);
  EXPECT_DOUBLE_EQ(p.minY, 2030);
  EXPECT_DOUBLE_EQ(p.maxY, 2050);
  std::vector<std::pair<int, int>> cells;
  // Patch 4 is the diagonal pair, visited here in row order.
  found.ForEachCell(4, [&](int row, int col) { cells.emplace_back(row, col); });
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{3, 2}, {4, 3}}));
}

struct TBadOptions {
  const char* name;
  double threshold, distance;
  const char* reason;
};

class LandscapePatchErrors : public ::testing::TestWithParam<TBadOptions> {};

TEST_P(LandscapePatchErrors, NameTheFileAndTheReason) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("s.asc"), kHand, 10, 1000, 2000, 9);
  TPatchOptions options;
  options.threshold = GetParam().threshold;
  options.neighbourDistance = GetParam().distance;
  try {
    FindPatches(TRaster(dir.file("s.asc")), options);
    // Reached only when nothing is thrown; an exception of any other type leaves the test and
    // fails it.
    FAIL() << "no error";
  } catch (const ELandscapeError& e) {
    // Each message must name the raster's path as well as the reason.
    EXPECT_NE(std::string(e.what()).find(dir.file("s.asc")), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapePatchErrors,
    ::testing::Values(
        // Above every value but the no-data one.
        TBadOptions{"ThresholdLeavesNoHabitat", 1.5, kDiagonal, "no habitat"},
        TBadOptions{"NegativeDistance", 0.5, -10, "neighbourhood distance"},
        TBadOptions{"InfiniteDistance", 0.5, INFINITY, "neighbourhood distance"},
        TBadOptions{"ThresholdNotANumber", NAN, kDiagonal, "not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain flood fill over the whole neighbourhood, numbering patches as it meets their first
// cells row by row.
std::vector<int32_t> FloodFill(const TCells& cells, double threshold, double noData, double w, double h,
                               double distance) {
  const int rows = static_cast<int>(cells.size()), cols = static_cast<int>(cells[0].size());
  // A cell is habitat when it is not exactly the no-data value and is at least the threshold, so a
  // value equal to the threshold counts.
  auto habitat = [&](int r, int c) { return cells[r][c] != noData && cells[r][c] >= threshold; };
  std::vector<int32_t> labels(static_cast<size_t>(rows * cols), 0);
  // The search window is one cell wider than the reach, and the distance test below trims it. With
  // cells 10 wide and 4 tall and a distance of 12, reachR = 4 and reachC = 2. Then (3,0) at 12
  // joins, (1,1) at hypot(4,10) ≈ 10.8 joins, and (2,1) at ≈ 12.8 does not.
  const int reachR = static_cast<int>(distance / h) + 1, reachC = static_cast<int>(distance / w) + 1;
  int32_t next = 0;
  for (int r0 = 0; r0 < rows; ++r0)
    for (int c0 = 0; c0 < cols; ++c0) {
      if (!habitat(r0, c0) || labels[r0 * cols + c0] != 0) continue;
      // Numbering patches as their first cells are met row by row gives the ids FindPatches is
      // expected to give, since the labels are compared exactly.
      labels[r0 * cols + c0] = ++next;
      std::deque<std::pair<int, int>> queue{{r0, c0}};
      while (!queue.empty()) {
        auto [r, c] = queue.front();
        queue.pop_front();
        for (int dr = -reachR; dr <= reachR; ++dr)
          for (int dc = -reachC; dc <= reachC; ++dc) {
            const int rr = r + dr, cc = c + dc;
            if (rr < 0 || rr >= rows || cc < 0 || cc >= cols || labels[rr * cols + cc] != 0 || !habitat(rr, cc)) continue;
            // The 1e-9 lets a reach equal to a side or to a square-rooted diagonal count as
            // within, despite rounding.
            if (std::hypot(dr * h, dc * w) > distance + 1e-9) continue;
            // A cell is labelled when it is queued, so no cell enters the queue twice.
            labels[rr * cols + cc] = next;
            queue.emplace_back(rr, cc);
          }
      }
    }
  return labels;
}

struct TRandomCase {
  const char* name;
  double threshold;
  double cellWidth, cellHeight, distance;
};

class LandscapeRandomPatches : public ::testing::TestWithParam<TRandomCase> {};

TEST_P(LandscapeRandomPatches, MatchAFloodFill) {
  const TRandomCase& c = GetParam();
  test::TempDir dir;
  const TCells cells = test::RandomCells(70, 90, 20261214, 0, 1, 0.05, -9999);
  // A negative cell height puts row 0 at the top, and no coordinate system is needed.
  test::WriteGeoTiff(dir.file("s.tif"), cells, {0, c.cellWidth, 0, 0, 0, -c.cellHeight}, "", -9999);
  TPatchOptions options;
  options.threshold = c.threshold;
  options.neighbourDistance = c.distance;
  const TRaster raster(dir.file("s.tif"));
  const TPatches found = FindPatches(raster, options);
  const std::vector<int32_t> expected = FloodFill(cells, c.threshold, -9999, c.cellWidth, c.cellHeight, c.distance);
  ASSERT_GT(found.patches.size(), 3u);
  // The test applies no minimums itself, so every habitat cluster the flood fill finds must appear
  // with the same id on the same cells.
  EXPECT_EQ(found.labels, expected);
  std::vector<double> total(found.patches.size() + 1, 0.0);
  std::vector<int64_t> count(found.patches.size() + 1, 0);
  for (size_t k = 0; k < expected.size(); ++k) {
    ++count[static_cast<size_t>(expected[k])];
    // The cells are stored row-major with 90 columns. Label 0 sums the no-patch cells, -9999
    // included, but that sum is never checked.
    total[static_cast<size_t>(expected[k])] += cells[k / 90][k % 90];
  }
  for (const TPatch& p : found.patches) {
    EXPECT_EQ(p.cells, count[static_cast<size_t>(p.id)]) << p.id;
    EXPECT_NEAR(p.totalSuitability, total[static_cast<size_t>(p.id)], 1e-9) << p.id;
  }
}

// Square and oblong cells; reaches of one side, the diagonal and beyond.
INSTANTIATE_TEST_SUITE_P(Cases, LandscapeRandomPatches,
                         ::testing::Values(TRandomCase{"FourNeighbours", 0.62, 10, 10, 10},
                                           TRandomCase{"EightNeighbours", 0.62, 10, 10, 10 * std::sqrt(2.0)},
                                           TRandomCase{"RadiusTwoAndAHalf", 0.85, 10, 10, 25},
                                           TRandomCase{"OblongCells", 0.7, 10, 4, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vostrel
