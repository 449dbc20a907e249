// A raster read small for drawing: the whole raster when it fits, else a buffer of at most the
// size asked for with the cells' shape kept, each pixel the value of the cell at its centre,
// no-data as NaN, the range of the values read; a file that is no raster refused naming it.

#include <gtest/gtest.h>

#include <cmath>

#include "landscape/landscape_error.h"
#include "landscape/raster_files.h"
#include "landscape/raster_preview.h"
#include "support/test_env.h"
#include "util/textfile.h"

namespace vostrel {
namespace {

// 9 x 6 cells whose values tell their row and column (10 r + c); the cell (4, 4) has none.
test::TCells NineBySix() {
  test::TCells cells(6, std::vector<double>(9));
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 9; ++c) cells[std::size_t(r)][std::size_t(c)] = 10 * r + c;
  cells[4][4] = -9999;
  return cells;
}

TEST(LandscapeRasterPreview, SizeFollowsTheLimitAndKeepsTheShape) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("p.asc"), NineBySix(), 5, 0, 0, -9999);
  struct Case {
    int maxWidth, maxHeight, width, height;
    bool whole;
  } cases[] = {{100, 100, 9, 6, true}, {9, 6, 9, 6, true}, {3, 100, 3, 2, false}, {100, 2, 3, 2, false},
               {4, 100, 4, 3, false},  {1, 1, 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxWidth) + " x " + std::to_string(c.maxHeight));
    const TRasterPreview p = ReadRasterPreview(dir.file("p.asc"), c.maxWidth, c.maxHeight);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.Whole(), c.whole);
    EXPECT_EQ(p.values.size(), std::size_t(c.width) * std::size_t(c.height));
    EXPECT_EQ(p.grid.width, 9);
    EXPECT_EQ(p.grid.height, 6);
  }
}

TEST(LandscapeRasterPreview, EachPixelTakesTheCellAtItsCentre) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("p.asc"), NineBySix(), 5, 0, 0, -9999);
  // Three cells a pixel each way: pixel (r, c) is the middle cell (3r + 1, 3c + 1), and the
  // middle of the second row and column is the cell without a value.
  const TRasterPreview p = ReadRasterPreview(dir.file("p.asc"), 3, 2);
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      const float v = p.values[std::size_t(r * 3 + c)];
      if (r == 1 && c == 1)
        EXPECT_TRUE(std::isnan(v));
      else
        EXPECT_EQ(v, float(10 * (3 * r + 1) + 3 * c + 1));
    }
  EXPECT_TRUE(p.hasValues);
  EXPECT_EQ(p.min, 11);
  EXPECT_EQ(p.max, 47);
  // Whole: every value, the one without excluded from the range.
  const TRasterPreview whole = ReadRasterPreview(dir.file("p.asc"), 9, 6);
  EXPECT_EQ(whole.min, 0);
  EXPECT_EQ(whole.max, 58);
  EXPECT_EQ(whole.values[4 * 9 + 3], 43.0f);
  EXPECT_TRUE(std::isnan(whole.values[4 * 9 + 4]));
}

TEST(LandscapeRasterPreview, ARasterWithoutValuesHasNoRange) {
  test::TempDir dir;
  test::WriteAsciiGrid(dir.file("e.asc"), {{-9999, -9999}, {-9999, -9999}}, 1, 0, 0, -9999);
  const TRasterPreview p = ReadRasterPreview(dir.file("e.asc"), 10, 10);
  EXPECT_FALSE(p.hasValues);
  for (float v : p.values) EXPECT_TRUE(std::isnan(v));
}

TEST(LandscapeRasterPreview, WhatIsNoRasterIsRefusedNamingTheFile) {
  test::TempDir dir;
  SafeWriteFile(dir.file("notes.txt"), "plain words\n");
  for (const std::string& file : {dir.file("notes.txt"), dir.file("missing.asc")}) {
    SCOPED_TRACE(file);
    try {
      ReadRasterPreview(file, 10, 10);
      ADD_FAILURE() << "no error";
    } catch (const ELandscapeError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vostrel
