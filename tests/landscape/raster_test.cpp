// Reading rasters: the grid and values of an ASCII grid and a GeoTIFF, by bands of any size,
// the .prj beside an ASCII grid, GDAL's file access through the program's door, and the
// errors that name the file.

#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "landscape/landscape_error.h"
#include "landscape/raster.h"
#include "landscape/raster_files.h"
#include "landscape/vsi_door.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::TCells;

// Three rows of four; the -1 is the value the first test declares as no data, so HasValue rejects
// it while ReadAll still returns it.
const TCells kSmall = {{1, 2, 3, 4}, {5, -1, 7, 8}, {9, 10, 11, 12}};

TEST(LandscapeRaster, AsciiGridGivesItsGridNoDataAndValues) {
  test::TempDir dir;
  // Cell size 25, lower-left corner (1000, 2000), no data -1; worked: MaxX = 1000 + 4 x 25 = 1100
  // and MaxY = 2000 + 3 x 25 = 2075.
  test::WriteAsciiGrid(dir.file("s.asc"), kSmall, 25, 1000, 2000, -1);
  const TRaster raster(dir.file("s.asc"));
  const TGrid& g = raster.Grid();
  EXPECT_EQ(g.width, 4);
  EXPECT_EQ(g.height, 3);
  EXPECT_DOUBLE_EQ(g.CellWidth(), 25);
  EXPECT_DOUBLE_EQ(g.CellHeight(), 25);
  EXPECT_DOUBLE_EQ(g.MinX(), 1000);
  EXPECT_DOUBLE_EQ(g.MaxX(), 1100);
  EXPECT_DOUBLE_EQ(g.MinY(), 2000);
  EXPECT_DOUBLE_EQ(g.MaxY(), 2075);
  // CentreX(1) = 1000 + 1.5 x 25 = 1037.5; CentreY(0) = 2075 - 0.5 x 25 = 2062.5, so row 0 is the
  // northern row.
  EXPECT_DOUBLE_EQ(g.CentreX(1), 1037.5);
  EXPECT_DOUBLE_EQ(g.CentreY(0), 2062.5);
  // No .prj is written beside this grid, so the coordinate system stays empty.
  EXPECT_TRUE(g.crsWkt.empty());
  ASSERT_TRUE(raster.NoData().has_value());
  EXPECT_EQ(*raster.NoData(), -1);
  EXPECT_FALSE(raster.HasValue(-1));
  EXPECT_TRUE(raster.HasValue(7));
  std::vector<double> expected;
  // ReadAll is expected to give the rows from top to bottom, each from left to right, in one flat
  // vector.
  for (const auto& row : kSmall) expected.insert(expected.end(), row.begin(), row.end());
  EXPECT_EQ(raster.ReadAll(), expected);
}

// Bands of one row, of two (the last one short), and of more rows than the raster has.
TEST(LandscapeRaster, RowBandsOfEverySizeCoverTheRowsOnce) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("s.asc"), kSmall);
  const TRaster raster(dir.file("s.asc"));
  // With 3 rows: size 1 gives three bands, size 2 gives bands of 2 and 1, and size 5 gives a
  // single band of 3.
  for (int rows : {1, 2, 5}) {
    TRowBands bands(raster, rows);
    std::vector<double> seen;
    int nextRow = 0;
    while (bands.Next()) {
      EXPECT_EQ(bands.FirstRow(), nextRow) << rows;
      // Each band holds whole rows of the grid's 4 columns.
      EXPECT_EQ(bands.Values().size(), static_cast<size_t>(bands.RowCount()) * 4) << rows;
      seen.insert(seen.end(), bands.Values().begin(), bands.Values().end());
      nextRow += bands.RowCount();
    }
    // The bands joined in order must equal the whole read, so no row is skipped or read twice.
    EXPECT_EQ(seen, raster.ReadAll()) << rows;
  }
}

TEST(LandscapeRaster, GeoTiffGivesItsGridAndCoordinateSystem) {
  test::TempDir dir;
  const std::string path = dir.file("s.tif");
  // North-up geotransform: top-left corner (500000, 6000000), columns 30 wide, rows stepping -20;
  // MinY = 6000000 - 3 x 20, and CellHeight is reported as a positive 20.
  test::WriteGeoTiff(path, kSmall, {500000, 30, 0, 6000000, 0, -20}, test::kUtm33Prj, -1);
  const TRaster raster(path);
  EXPECT_DOUBLE_EQ(raster.Grid().CellWidth(), 30);
  EXPECT_DOUBLE_EQ(raster.Grid().CellHeight(), 20);
  EXPECT_DOUBLE_EQ(raster.Grid().MinY(), 6000000 - 60);
  EXPECT_NE(raster.Grid().crsWkt.find("UTM zone 33N"), std::string::npos) << raster.Grid().crsWkt;
  std::vector<double> row;
  // Reads one row starting at row 2, the last one.
  raster.ReadRows(2, 1, row);
  EXPECT_EQ(row, kSmall[2]);
}

// The .prj beside an ASCII grid is read through the handler, and nothing is written beside it.
TEST(LandscapeRaster, PrjBesideAnAsciiGridGivesItsCoordinateSystem) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("s.asc"), kSmall);
  {
    // The block closes the stream so the .prj is complete before the raster is opened.
    std::ofstream prj(dir.file("s.prj"));
    prj << test::kUtm33Prj;
  }
  const TRaster raster(dir.file("s.asc"));
  EXPECT_NE(raster.Grid().crsWkt.find("33N"), std::string::npos) << raster.Grid().crsWkt;
  // After the raster has been opened, GDAL's PAM option reads NO, so GDAL writes no .aux.xml
  // beside the grid.
  EXPECT_STREQ(CPLGetConfigOption("GDAL_PAM_ENABLED", ""), "NO");
}

TEST(LandscapeRaster, GdalReadsThroughTheDoorOnlyRegularFilesAndNeverWrites) {
  test::TempDir dir;
  {
    std::ofstream f(dir.file("bytes"));
    f << "0123456789";
  }
  // A FIFO is not a regular file; the door is expected to refuse it further down.
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  InstallGdalFileDoor();
  // GdalFileDoorName turns a path into a name that GDAL opens through the handler
  // InstallGdalFileDoor registers.
  VSILFILE* file = VSIFOpenL(GdalFileDoorName(dir.file("bytes")).c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char buffer[4] = {};
  // After seeking to 6, reading 4 bytes gives "6789" and leaves the position at 10; the next read
  // returns 0 and sets end of file.
  ASSERT_EQ(VSIFSeekL(file, 6, SEEK_SET), 0);
  EXPECT_EQ(VSIFReadL(buffer, 1, 4, file), 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(VSIFTellL(file), 10u);
  EXPECT_EQ(VSIFReadL(buffer, 1, 4, file), 0u);
  EXPECT_TRUE(VSIFEofL(file));
  VSIFCloseL(file);
  EXPECT_EQ(VSIFOpenL(GdalFileDoorName(dir.file("fifo")).c_str(), "rb"), nullptr);
  // Every writing mode (write, append, update) is refused through the door.
  for (const char* mode : {"wb", "ab", "r+b"})
    EXPECT_EQ(VSIFOpenL(GdalFileDoorName(dir.file("bytes")).c_str(), mode), nullptr) << mode;
  VSIStatBufL st;
  // VSIStatL returns 0 on success and reports the file's 10 bytes.
  ASSERT_EQ(VSIStatL(GdalFileDoorName(dir.file("bytes")).c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 10);
}

// One failure case: a name for the test, the action that must throw, and what the message must
// contain.
struct TErrorCase {
  const char* name;
  // Makes the files in the folder and does what must fail.
  std::function<void(const test::TempDir&)> run;
  // These are bare names; the test looks for their full paths inside the folder.
  std::vector<std::string> fileNames;  // each must be named in the message
  const char* reason;
};

class LandscapeRasterErrors : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(LandscapeRasterErrors, NameTheFileAndTheReason) {
  test::TempDir dir;
  try {
    // The action must throw ELandscapeError; if it returns normally, FAIL records "no error".
    GetParam().run(dir);
    FAIL() << "no error";
  } catch (const ELandscapeError& e) {
    const std::string message = e.what();
    for (const std::string& name : GetParam().fileNames) EXPECT_NE(message.find(dir.file(name)), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  }
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream f(path);
  f << text;
}

// The final lambda names each instantiation after its case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapeRasterErrors,
    ::testing::Values(
        TErrorCase{"Missing", [](const auto& d) { TRaster r(d.file("none.asc")); }, {"none.asc"}, "No such file"},
        TErrorCase{"NotARaster", [](const auto& d) { Write(d.file("t.asc"), "a plain text\n"); TRaster r(d.file("t.asc")); },
                   {"t.asc"}, "is not a raster"},
        TErrorCase{"Fifo",
                   [](const auto& d) {
                     // A FIFO with a grid's extension, to be opened as a raster.
                     mkfifo(d.file("f.asc").c_str(), 0600);
                     TRaster r(d.file("f.asc"));
                   },
                   {"f.asc"}, "not a regular file"},
        TErrorCase{"Rotated",
                   [](const auto& d) {
                     // Nonzero rotation terms (0.2 and 0.1) in the geotransform make the grid
                     // rotated or sheared.
                     test::WriteGeoTiff(d.file("r.tif"), kSmall, {0, 1, 0.2, 0, 0.1, -1});
                     TRaster r(d.file("r.tif"));
                   },
                   {"r.tif"}, "rotated or sheared"},
        TErrorCase{"TooLargeToReadWhole",
                   [](const auto& d) {
                     test::WriteAsciiGrid(d.file("s.asc"), test::RandomCells(1000, 200, 1, 0, 1));
                     // The read limit passed is 1 << 20 bytes, the 1 MB named in the expected
                     // message.
                     TRaster(d.file("s.asc")).ReadAll(1 << 20);
                   },
                   {"s.asc"}, "more than the limit of 1 MB"},
        TErrorCase{"OtherCellSize",
                   [](const auto& d) {
                     // The third argument is the cell size: 10 here against 20 in b.asc.
                     test::WriteAsciiGrid(d.file("a.asc"), kSmall, 10);
                     test::WriteAsciiGrid(d.file("b.asc"), kSmall, 20);
                     RequireSameGrid(TRaster(d.file("a.asc")).Grid(), TRaster(d.file("b.asc")).Grid());
                   },
                   {"a.asc", "b.asc"}, "same grid"},
        TErrorCase{"OtherOrigin",
                   [](const auto& d) {
                     // Same cell size but a lower-left x of 0 against 5, so only the origins
                     // differ.
                     test::WriteAsciiGrid(d.file("a.asc"), kSmall, 10, 0, 0);
                     test::WriteAsciiGrid(d.file("b.asc"), kSmall, 10, 5, 0);
                     RequireSameGrid(TRaster(d.file("a.asc")).Grid(), TRaster(d.file("b.asc")).Grid());
                   },
                   {"a.asc", "b.asc"}, "same grid"},
        TErrorCase{"OtherCoordinateSystem",
                   [](const auto& d) {
                     test::WriteAsciiGrid(d.file("a.asc"), kSmall);
                     test::WriteAsciiGrid(d.file("b.asc"), kSmall);
                     // Only b.asc gets a .prj, so a.asc's coordinate system is empty and b.asc's
                     // is UTM.
                     Write(d.file("b.prj"), test::kUtm33Prj);
                     RequireSameGrid(TRaster(d.file("a.asc")).Grid(), TRaster(d.file("b.asc")).Grid());
                   },
                   {"a.asc", "b.asc"}, "different coordinate systems"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vostrel
