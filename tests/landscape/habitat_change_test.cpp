// Habitat that changes and the densities of a raster, over the patches of a reference map: the
// habitat a later map leaves in each patch (and finds outside them) and the density sums worked
// out by hand, what a raster on another grid or with a bad density gives, the carrying capacity
// between the maps' time steps, and the progress that finding patches and least-cost distances
// tell.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "landscape/landscape_error.h"
#include "landscape/landscape_model.h"
#include "landscape/least_cost.h"
#include "landscape/patch_boundary.h"
#include "landscape/patch_sums.h"
#include "landscape/raster_files.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::TCells;

constexpr double N = -1;  // no-data
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Cells 10 wide, the lower-left corner at (0, 0). At the threshold 0.5 (8 neighbours) the
// patches are 1: (0,0) (0,1); 2: (0,3) (1,3); 3: (2,0).
const TCells kReference = {
    {0.6, 0.7, 0, 0.9},
    {0, 0, 0, 0.8},
    {0.5, 0, 0.2, 0},
};
// Later: patch 1 keeps (0,0) at the threshold itself and loses (0,1) at 0.4; patch 2 keeps
// (0,3), its (1,3) is no-data; patch 3 is gone; (0,2), (2,1) and (2,3) are new habitat
// outside every patch: 3 cells, 0.9 + 0.6 + 0.7 = 2.2.
const TCells kLater = {
    {0.5, 0.4, 0.9, 0.9},
    {0, 0, 0, N},
    {0.3, 0.6, 0, 0.7},
};
// Individuals per cell: patch 1 holds 1.5 (its (0,1) is no-data), patch 2 2 + 0.25, patch 3 4;
// the 7 outside the patches counts for none.
const TCells kDensity = {
    {1.5, N, 7, 2},
    {0, 0, 0, 0.25},
    {4, 0, 0, 0},
};

const std::array<double, 6> kTransform{0, 10, 0, 30, 0, -10};

class LandscapeRasterSums : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteAsciiGrid(dir_.file("s.asc"), kReference, 10, 0, 0, N);
    TPatchOptions options;
    options.threshold = 0.5;
    options.neighbourDistance = 10 * std::sqrt(2.0);
    patches_ = FindPatches(TRaster(dir_.file("s.asc")), options);
    ASSERT_EQ(patches_.patches.size(), 3u);
  }
  std::string Grid(const std::string& name, const TCells& cells, double cellSize = 10) const {
    test::WriteAsciiGrid(dir_.file(name), cells, cellSize, 0, 0, N);
    return dir_.file(name);
  }
  test::TempDir dir_;
  TPatches patches_;
};

TEST_F(LandscapeRasterSums, HabitatLeftInEachPatchAndFoundOutsideThemIsTheOneWorkedOutByHand) {
  const THabitatSums sums = PatchHabitatSums(patches_, TRaster(Grid("later.asc", kLater)), 0.5);
  ASSERT_EQ(sums.patches.size(), 3u);
  const struct {
    int64_t cells;
    double total;
  } want[] = {{1, 0.5}, {1, 0.9}, {0, 0}};
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p + 1);
    EXPECT_EQ(sums.patches[p].cells, want[p].cells);
    EXPECT_NEAR(sums.patches[p].total, want[p].total, 1e-6);
  }
  EXPECT_EQ(sums.outsideCells, 3);
  EXPECT_NEAR(sums.outsideTotal, 2.2, 1e-6);

  // The reference map itself leaves every patch whole and finds nothing new.
  const THabitatSums same = PatchHabitatSums(patches_, TRaster(dir_.file("s.asc")), 0.5);
  for (const TPatch& p : patches_.patches) {
    EXPECT_EQ(same.patches[std::size_t(p.id) - 1].cells, p.cells);
    EXPECT_NEAR(same.patches[std::size_t(p.id) - 1].total, p.totalSuitability, 1e-9);
  }
  EXPECT_EQ(same.outsideCells, 0);
}

TEST_F(LandscapeRasterSums, DensitiesAddUpOverEachPatchsCellsLeavingOutNoData) {
  const std::vector<double> sums = PatchDensitySums(patches_, TRaster(Grid("density.asc", kDensity)));
  ASSERT_EQ(sums.size(), 3u);
  EXPECT_NEAR(sums[0], 1.5, 1e-6);
  EXPECT_NEAR(sums[1], 2.25, 1e-6);
  EXPECT_NEAR(sums[2], 4, 1e-6);

  // NaN is no-data when the raster says so.
  TCells withNaN = kDensity;
  withNaN[0][1] = kNaN;
  test::WriteGeoTiff(dir_.file("nan.tif"), withNaN, kTransform, "", kNaN);
  EXPECT_NEAR(PatchDensitySums(patches_, TRaster(dir_.file("nan.tif")))[0], 1.5, 1e-12);
}

TEST_F(LandscapeRasterSums, ABadDensityOrAnotherGridIsRefusedNamingTheFileAndTheCell) {
  struct TCase {
    const char* name;
    int row, col;
    double value;
    std::string message;
  };
  for (const TCase& c : {
           // Outside every patch too: such a raster is not one of densities.
           TCase{"negative", 1, 1, -0.5, "holds -0.5 in row 2, column 2 (from 1 at the top left)"},
           TCase{"infinite", 2, 0, std::numeric_limits<double>::infinity(), "holds inf in row 3, column 1"},
           TCase{"nan", 0, 1, kNaN, "holds nan in row 1, column 2"},
       }) {
    SCOPED_TRACE(c.name);
    TCells cells = kDensity;
    cells[std::size_t(c.row)][std::size_t(c.col)] = c.value;
    const std::string file = dir_.file(std::string(c.name) + ".tif");
    test::WriteGeoTiff(file, cells, kTransform, "", -1);
    try {
      PatchDensitySums(patches_, TRaster(file));
      ADD_FAILURE() << "accepted";
    } catch (const ELandscapeError& e) {
      EXPECT_NE(std::string(e.what()).find("The density raster " + file + " " + c.message), std::string::npos)
          << e.what();
    }
  }
  // A cell size of 5 puts the raster on another grid; a coordinate system on another one.
  const std::string coarse = Grid("other.asc", kDensity, 5);
  test::WriteGeoTiff(dir_.file("utm.tif"), kDensity, kTransform, test::kUtm33Prj, -1);
  for (const std::string& file : {coarse, dir_.file("utm.tif")}) {
    SCOPED_TRACE(file);
    for (int which = 0; which < 2; ++which) {
      try {
        if (which == 0) PatchDensitySums(patches_, TRaster(file));
        else PatchHabitatSums(patches_, TRaster(file), 0.5);
        ADD_FAILURE() << "accepted";
      } catch (const ELandscapeError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("The rasters " + dir_.file("s.asc") + " and " + file), std::string::npos) << what;
      }
    }
  }
}

// The K of a patch at a time step, with the maps at steps 11 and 21.
struct TKCase {
  const char* name;
  long long k;                   // at step 1
  std::vector<long long> later;  // at 11 and 21
  std::vector<std::pair<int, long long>> steps;
};

TEST(LandscapeKOfStep, IsLinearBetweenTheMapsAndStaysAfterTheLast) {
  const std::vector<TLandscapeHabitatMap> maps{{11, "a.asc", 0, 0}, {21, "b.asc", 0, 0}};
  for (const TKCase& c : {
           // 260 to 140 is 12 less a step, 140 to 180 4 more.
           TKCase{"down then up", 260, {140, 180}, {{1, 260}, {2, 248}, {6, 200}, {11, 140}, {16, 160}, {21, 180}, {50, 180}}},
           // A patch that disappears has K 0 at the map's step and comes back with the next.
           TKCase{"gone and back", 70, {0, 80}, {{1, 70}, {10, 7}, {11, 0}, {12, 8}, {20, 72}, {21, 80}, {99, 80}}},
           // 5 in 10 steps: 0.5 a step, halves to the even neighbour.
           TKCase{"halves", 0, {5, 5}, {{2, 0}, {3, 1}, {4, 2}, {6, 2}, {8, 4}, {10, 4}, {11, 5}}},
       }) {
    SCOPED_TRACE(c.name);
    TLandscapePatchRow row;
    row.K = c.k;
    row.FutureK = c.later;
    for (const auto& [step, k] : c.steps) EXPECT_EQ(LandscapeKOfStep(row, maps, step), k) << "step " << step;
  }
  // The file holds the K of every step from 1, one a line.
  TLandscapePatchRow row;
  row.K = 10;
  row.FutureK = {20};
  EXPECT_EQ(LandscapeKFileText(row, {{3, "a.asc", 0, 0}}, 5), "10\r\n15\r\n20\r\n20\r\n20\r\n");
}

// Every progress told lies in (0, 1], never goes back and ends at 1.
void ExpectProgress(const std::vector<double>& told) {
  ASSERT_FALSE(told.empty());
  for (std::size_t i = 0; i < told.size(); ++i) {
    EXPECT_GT(told[i], 0);
    EXPECT_LE(told[i], 1);
    if (i > 0) {
      EXPECT_GE(told[i], told[i - 1]);
    }
  }
  EXPECT_DOUBLE_EQ(told.back(), 1);
}

TEST(LandscapeWorkProgress, FindingPatchesTellsEachBandAndLeastCostEachPatch) {
  test::TempDir dir;
  // 100 rows of one-cell patches every other row and column: several bands of rows, 650 patches.
  TCells cells(100, std::vector<double>(25, 0));
  for (std::size_t r = 0; r < cells.size(); r += 2)
    for (std::size_t c = 0; c < 25; c += 2) cells[r][c] = 1;
  test::WriteAsciiGrid(dir.file("s.asc"), cells);
  test::WriteAsciiGrid(dir.file("r.asc"), TCells(100, std::vector<double>(25, 1)));
  TPatchOptions options;
  options.threshold = 0.5;
  options.neighbourDistance = std::sqrt(2.0);
  const TRaster raster(dir.file("s.asc"));
  std::vector<double> told;
  const TPatches found = FindPatches(raster, options, [&told](double done) { told.push_back(done); });
  ExpectProgress(told);
  // Each of the two sweeps tells every band: more than once each for this many rows.
  EXPECT_GE(told.size(), 2u * std::size_t((raster.Height() + raster.PreferredBandRows() - 1) / raster.PreferredBandRows()));
  EXPECT_EQ(found.patches.size(), 50u * 13u);
  EXPECT_EQ(found.labels, FindPatches(raster, options).labels) << "the same patches without a listener";

  told.clear();
  const TPatchBoundary boundary = FindPatchBoundaries(found);
  const std::vector<TPatchDistance> distances = LeastCostDistances(
      found, boundary, TRaster(dir.file("r.asc")), 3, kWholeRasterLimitBytes, [&told](double done) { told.push_back(done); });
  ExpectProgress(told);
  EXPECT_EQ(told.size(), found.patches.size() - 1) << "once after the search from every patch but the last";
  EXPECT_EQ(distances.size(), LeastCostDistances(found, boundary, TRaster(dir.file("r.asc")), 3).size());
}

}  // namespace
}  // namespace vostrel
