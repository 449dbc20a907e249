// GDAL writing through the program's door: a GeoTIFF made by GDAL under a handed-out name reads
// back and leaves nothing beside it; the handle writes, seeks, truncates and reads back; only
// handed-out files are written, never through a symbolic link.

#include <cpl_vsi.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <unistd.h>


#include "landscape/landscape_error.h"
#include "landscape/raster.h"
#include "landscape/vsi_door.h"
#include "support/test_env.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

std::string Bytes(VSILFILE* file, vsi_l_offset at, size_t count) {
  std::string bytes(count, '\0');
  VSIFSeekL(file, at, SEEK_SET);
  bytes.resize(VSIFReadL(bytes.data(), 1, count, file));
  return bytes;
}

void Put(VSILFILE* file, vsi_l_offset at, const std::string& bytes) {
  ASSERT_EQ(VSIFSeekL(file, at, SEEK_SET), 0);
  ASSERT_EQ(VSIFWriteL(bytes.data(), 1, bytes.size(), file), bytes.size());
}

TEST(LandscapeDoorWriting, GeoTiffWrittenByGdalReadsBackAndNothingIsWrittenBesideIt) {
  test::TempDir dir;
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  const std::vector<double> values = {1, 2, 3, 4, 5, -1, 7, 8, 9, 10, 11, 12};
  {
    TGdalOutputFile out(folder, "w.tif");
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), out.DoorName().c_str(), 4, 3, 1, GDT_Float64, nullptr);
    ASSERT_NE(ds, nullptr) << out.Problem();
    double gt[6] = {1000, 10, 0, 2030, 0, -10};
    GDALSetGeoTransform(ds, gt);
    std::vector<double> copy = values;
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, 4, 3, copy.data(), 4, 3, GDT_Float64, 0, 0),
              CE_None);
    GDALClose(ds);
    EXPECT_TRUE(out.Opened());
    EXPECT_EQ(out.Problem(), "");
  }
  const TRaster raster(dir.file("w.tif"));
  EXPECT_EQ(raster.ReadAll(), values);
  EXPECT_DOUBLE_EQ(raster.Grid().MinX(), 1000);
  EXPECT_DOUBLE_EQ(raster.Grid().MinY(), 2000);
  EXPECT_EQ(folder.Names(""), std::vector<std::string>{"w.tif"});
}

TEST(LandscapeDoorWriting, AHandedOutFileIsWrittenSeekedTruncatedAndReadBack) {
  test::TempDir dir;
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  TGdalOutputFile out(folder, "f.bin");
  test::WriteFileBytes(dir.file("f.bin"), "old bytes, longer than the new");
  // "w+b" empties the file, writes past its end leave a hole of zeros, and reads see the writes.
  VSILFILE* file = VSIFOpenL(out.DoorName().c_str(), "w+b");
  ASSERT_NE(file, nullptr) << out.Problem();
  Put(file, 0, "hello");
  Put(file, 8, "XY");
  EXPECT_EQ(Bytes(file, 0, 20), std::string("hello\0\0\0XY", 10));
  ASSERT_EQ(VSIFSeekL(file, 0, SEEK_END), 0);
  EXPECT_EQ(VSIFTellL(file), 10u);
  ASSERT_EQ(VSIFTruncateL(file, 4), 0);
  ASSERT_EQ(VSIFSeekL(file, 0, SEEK_END), 0);
  EXPECT_EQ(VSIFTellL(file), 4u);
  EXPECT_EQ(VSIFFlushL(file), 0);
  EXPECT_EQ(VSIFCloseL(file), 0);
  EXPECT_EQ(test::ReadFileBytes(dir.file("f.bin")), "hell");
  // "r+b" keeps the bytes and writes anywhere in them (not at the end, as appending would).
  file = VSIFOpenL(out.DoorName().c_str(), "r+b");
  ASSERT_NE(file, nullptr) << out.Problem();
  Put(file, 1, "E");
  EXPECT_EQ(Bytes(file, 0, 10), "hEll");
  EXPECT_EQ(VSIFCloseL(file), 0);
  EXPECT_EQ(test::ReadFileBytes(dir.file("f.bin")), "hEll");
  // "wb" empties it again.
  file = VSIFOpenL(out.DoorName().c_str(), "wb");
  ASSERT_NE(file, nullptr) << out.Problem();
  EXPECT_EQ(VSIFCloseL(file), 0);
  EXPECT_EQ(test::ReadFileBytes(dir.file("f.bin")), "");
}

TEST(LandscapeDoorWriting, OnlyHandedOutFilesAreWrittenAndNeverAppendedTo) {
  test::TempDir dir;
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  test::WriteFileBytes(dir.file("other"), "kept");
  std::string doorName;
  {
    TGdalOutputFile out(folder, "f.bin");
    doorName = out.DoorName();
    EXPECT_EQ(VSIFOpenL(GdalFileDoorName(dir.file("other")).c_str(), "wb"), nullptr);
    EXPECT_EQ(VSIFOpenL(doorName.c_str(), "ab"), nullptr);
    // Keeping the bytes of a file that is not there creates nothing.
    EXPECT_EQ(VSIFOpenL(doorName.c_str(), "r+b"), nullptr);
    EXPECT_FALSE(folder.Exists("f.bin"));
    EXPECT_FALSE(out.Opened());
    EXPECT_THROW(TGdalOutputFile(folder, "f.bin"), ELandscapeError);
  }
  // The name is read-only again once its writer is gone.
  EXPECT_EQ(VSIFOpenL(doorName.c_str(), "wb"), nullptr);
  EXPECT_FALSE(folder.Exists("f.bin"));
  EXPECT_EQ(test::ReadFileBytes(dir.file("other")), "kept");
  for (const char* name : {"", "..", "sub/f.bin"}) EXPECT_THROW(TGdalOutputFile(folder, name), ELandscapeError) << name;
}

TEST(LandscapeDoorWriting, ASymbolicLinkAtTheNameIsRefusedAndItsTargetKept) {
  test::TempDir dir;
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  test::WriteFileBytes(dir.file("target"), "kept");
  ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("f.tif").c_str()), 0);
  TGdalOutputFile out(folder, "f.tif");
  for (const char* mode : {"wb", "w+b", "r+b"}) {
    EXPECT_EQ(VSIFOpenL(out.DoorName().c_str(), mode), nullptr) << mode;
    EXPECT_NE(out.Problem().find("symbolic link"), std::string::npos) << mode << ": " << out.Problem();
  }
  // Reading back a handed-out name does not follow the link either.
  EXPECT_EQ(VSIFOpenL(out.DoorName().c_str(), "rb"), nullptr);
  EXPECT_FALSE(out.Opened());
  EXPECT_EQ(test::ReadFileBytes(dir.file("target")), "kept");
}

}  // namespace
}  // namespace vostrel
