// A raster given as values: read back through the raster reader on the grid its cell size and
// lower-left corner give (the first row the northern one), with its coordinate system and
// no-data value; values that make no raster are refused naming what held them.

#include <gtest/gtest.h>

#include <cmath>

#include "landscape/landscape_error.h"
#include "landscape/raster.h"
#include "landscape/value_raster.h"
#include "support/test_env.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

TValueRaster TwoByThree() {
  TValueRaster r;
  r.values = {1, 2, 3, 4, -9, 6.25};
  r.rows = 2;
  r.columns = 3;
  r.cellSize = 2.5;
  r.originX = 100;
  r.originY = -40;
  return r;
}

TEST(LandscapeValueRaster, ReadsBackOnTheGridItsCornerAndCellSizeGive) {
  test::TempDir dir;
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  TValueRaster r = TwoByThree();
  r.noData = -9;
  r.crs = "EPSG:32633";
  for (const auto compression : {TRasterWriter::TCompression::Deflate, TRasterWriter::TCompression::None}) {
    SCOPED_TRACE(int(compression));
    WriteValueRaster(r, folder, "v.tif", "k", compression);
    const TRaster raster(dir.file("v.tif"));
    // Worked by hand: the top edge is -40 + 2 x 2.5; cell (row 1, column 2) is centred at
    // (100 + 2.5 x 2.5, -40 + 0.5 x 2.5).
    const std::array<double, 6> gt{100, 2.5, 0, -35, 0, -2.5};
    EXPECT_EQ(raster.Grid().geoTransform, gt);
    EXPECT_DOUBLE_EQ(raster.Grid().CentreX(2), 106.25);
    EXPECT_DOUBLE_EQ(raster.Grid().CentreY(1), -38.75);
    EXPECT_EQ(raster.ReadAll(), r.values);
    ASSERT_TRUE(raster.NoData().has_value());
    EXPECT_EQ(*raster.NoData(), -9);
    EXPECT_FALSE(raster.HasValue(-9));
    EXPECT_NE(raster.Grid().crsWkt.find("UTM zone 33N"), std::string::npos) << raster.Grid().crsWkt;
  }

  // Written again without them: none.
  WriteValueRaster(TwoByThree(), folder, "v.tif", "k");
  const TRaster plain(dir.file("v.tif"));
  EXPECT_FALSE(plain.NoData().has_value());
  EXPECT_TRUE(plain.Grid().crsWkt.empty());
  EXPECT_EQ(folder.Names("v."), std::vector<std::string>{"v.tif"});
}

struct TBadCase {
  const char* name;
  void (*spoil)(TValueRaster&);
  const char* text;
};

class LandscapeValueRasterRefusals : public ::testing::TestWithParam<TBadCase> {};

TEST_P(LandscapeValueRasterRefusals, NameWhatHeldTheValuesAndWriteNothing) {
  test::TempDir dir;
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  TValueRaster r = TwoByThree();
  GetParam().spoil(r);
  try {
    WriteValueRaster(r, folder, "v.tif", "landscape(): suitability");
    FAIL() << "no error";
  } catch (const ELandscapeError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("landscape(): suitability: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().text), std::string::npos) << message;
  }
  EXPECT_TRUE(folder.Names("").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapeValueRasterRefusals,
    ::testing::Values(TBadCase{"NoCells", [](TValueRaster& r) { r.rows = 0; r.values.clear(); }, "no cells"},
                      TBadCase{"ValuesShort", [](TValueRaster& r) { r.values.pop_back(); },
                               "5 values do not make 2 rows of 3"},
                      TBadCase{"CellSizeZero", [](TValueRaster& r) { r.cellSize = 0; }, "cell size"},
                      TBadCase{"CellSizeNaN", [](TValueRaster& r) { r.cellSize = std::nan(""); }, "cell size"},
                      TBadCase{"OriginInfinite", [](TValueRaster& r) { r.originY = INFINITY; }, "origin"},
                      TBadCase{"UnknownCrs", [](TValueRaster& r) { r.crs = "EPSG:0"; }, "\"EPSG:0\" is unknown"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vostrel
