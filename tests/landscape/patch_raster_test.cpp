// The patch raster: written by bands of any size it reads back as the patches' labels, on the
// suitability raster's grid, as Int32 with 0 for no patch; the errors name the file.

#include <gdal.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "landscape/landscape_error.h"
#include "landscape/patch_raster.h"
#include "landscape/patches.h"
#include "landscape/raster_files.h"
#include "landscape/vsi_door.h"
#include "support/test_env.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

// Builds a suitability GeoTIFF with 37 rows and 23 columns of cells 30 wide and 20 tall, with
// about a tenth of the cells set to -9999. It returns the patches found in it, and the tests below
// write those patches back out.
TPatches RandomPatches(const test::TempDir& dir) {
  // No-data cells, patches of one cell dropped by the minimum, diagonal neighbours joined.
  test::WriteGeoTiff(dir.file("s.tif"), test::RandomCells(37, 23, 5, 0, 1, 0.1), {500000, 30, 0, 6000000, 0, -20},
                     test::kUtm33Prj, -9999);
  TPatchOptions options;
  options.threshold = 0.6;
  // A diagonal neighbour is sqrt(30² + 20²) ≈ 36.1 away, within 40, while a cell two columns away
  // is 60 away.
  options.neighbourDistance = 40;
  // Dropping one-cell patches is what gives the first test's non-empty dropped list.
  options.minCells = 2;
  return FindPatches(TRaster(dir.file("s.tif")), options);
}

TEST(LandscapePatchRaster, ReadsBackAsTheLabelsOnTheSuitabilityGrid) {
  test::TempDir dir;
  const TPatches patches = RandomPatches(dir);
  ASSERT_GT(patches.patches.size(), 3u);
  ASSERT_FALSE(patches.dropped.empty());
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  // One row a band, bands that do not divide the rows, one band for all.
  for (int rows : {1, 5, 0}) {
    SCOPED_TRACE(rows);
    // Each pass writes over the same name, so the file checked is always the one just written.
    WritePatchRaster(patches, folder, "p.tif", rows);
    const TRaster raster(dir.file("p.tif"));
    EXPECT_EQ(raster.Grid().geoTransform, patches.grid.geoTransform);
    EXPECT_NO_THROW(RequireSameGrid(raster.Grid(), patches.grid));
    ASSERT_TRUE(raster.NoData().has_value());
    EXPECT_EQ(*raster.NoData(), 0);
    // The Int32 labels convert to doubles exactly, so the comparison can be exact.
    EXPECT_EQ(raster.ReadAll(), std::vector<double>(patches.labels.begin(), patches.labels.end()));
  }
  // The file is opened through GDAL directly because TRaster hands values back as doubles, which
  // hides the stored type.
  GDALDatasetH ds = GDALOpen(dir.file("p.tif").c_str(), GA_ReadOnly);
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(GDALGetRasterDataType(GDALGetRasterBand(ds, 1)), GDT_Int32);
  GDALClose(ds);
  // Three writes under one name must leave only p.tif among the names starting with "p.".
  EXPECT_EQ(folder.Names("p."), std::vector<std::string>{"p.tif"});
}

// prepare sets up the folder before the write, target is the name given to WritePatchRaster, and
// reason is a fragment the error message must contain.
struct TWriteErrorCase {
  const char* name;
  std::function<void(const test::TempDir&)> prepare;
  const char* target;
  const char* reason;
};

class LandscapePatchRasterErrors : public ::testing::TestWithParam<TWriteErrorCase> {};

TEST_P(LandscapePatchRasterErrors, NameTheFileAndKeepWhatIsThere) {
  test::TempDir dir;
  const TPatches patches = RandomPatches(dir);
  // This runs after RandomPatches so that s.tif exists for the links to point at.
  GetParam().prepare(dir);
  // The bytes are taken after prepare, so the last check shows that a write through a link or onto
  // s.tif itself left the suitability raster unchanged.
  const std::string suitability = test::ReadFileBytes(dir.file("s.tif"));
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  try {
    WritePatchRaster(patches, folder, GetParam().target);
    FAIL() << "no error";
  } catch (const ELandscapeError& e) {
    const std::string message = e.what();
    // The message must hold the full path the name resolves to in the folder, even for a name with
    // a folder in it.
    EXPECT_NE(message.find(dir.file(GetParam().target)), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  }
  EXPECT_EQ(test::ReadFileBytes(dir.file("s.tif")), suitability);
}

// A link onto the suitability raster is reported as replacing it rather than as a link, while a
// link to any other file is refused as a link.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapePatchRasterErrors,
    ::testing::Values(
        TWriteErrorCase{"LinkToTheSuitability",
                        [](const auto& d) { ASSERT_EQ(::symlink(d.file("s.tif").c_str(), d.file("p.tif").c_str()), 0); },
                        "p.tif", "would replace the suitability raster"},
        TWriteErrorCase{"LinkToAnotherFile",
                        [](const auto& d) {
                          // Gives the link a target that exists.
                          test::WriteFileBytes(d.file("other"), "x");
                          ASSERT_EQ(::symlink(d.file("other").c_str(), d.file("p.tif").c_str()), 0);
                        },
                        "p.tif", "it is a symbolic link"},
        TWriteErrorCase{"TheSuitabilityItself", [](const auto&) {}, "s.tif", "would replace the suitability raster"},
        TWriteErrorCase{"NameWithAFolder", [](const auto&) {}, "sub/p.tif", "without a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vostrel
