// The landscape map file of the patches, read back by the population map's own reader: the
// pieces of each patch filled by its population and its number at its centre (hand-made
// raster); every piece kept and every polygon within the reader's limit; the text of a map with
// every kind of element; the errors that name the file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "landscape/landscape_error.h"
#include "landscape/landscape_map_file.h"
#include "landscape/landscape_map_text.h"
#include "landscape/rings.h"
#include "support/test_env.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

using test::kCell;
using test::SameRing;

TRing Points(const TLandscapePolygon& polygon) {
  TRing ring;
  for (const TLandscapePoint& p : polygon.points) ring.push_back({p.x, p.y});
  return ring;
}

// Cell corners (column, row from the top) in the model's frame: map units from the raster's
// upper-left corner, y down the rows.
TRing Frame(const std::vector<std::pair<int, int>>& corners) {
  TRing ring;
  for (const auto& [col, row] : corners) ring.push_back({col * kCell, row * kCell});
  return ring;
}

TLandscapeMap ReadBack(const std::string& path) {
  TLandscapeMap map;
  std::string problem;
  EXPECT_TRUE(ReadLandscapeMapFile(path, map, &problem)) << problem;
  return map;
}

// Patch 1: the cell at the top left and, two cells on (within the neighbourhood), two cells
// below each other; patch 2: two cells at the bottom, too far from patch 1.
const test::TCells kTwoPatches = {{1, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}};

TEST(LandscapePatchMapFile, ReadsBackAsThePiecesFilledByTheirPopulationsAndTheNumbers) {
  test::TempDir dir;
  const TPatches patches = test::HandPatches(dir, kTwoPatches, 2 * kCell);
  ASSERT_EQ(patches.patches.size(), 2u);
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  TPatchMapOptions options;
  options.labelColor = 4;
  const TPatchMap written = WritePatchMapFile(patches, folder, "patches.map", options);
  EXPECT_EQ(written.simplifiedRings, 0);
  EXPECT_EQ(written.tolerance, 0);
  const TLandscapeMap map = ReadBack(dir.file("patches.map"));
  const std::vector<std::pair<int, TRing>> expected = {
      {1, Frame({{0, 0}, {1, 0}, {1, 1}, {0, 1}})},
      {1, Frame({{2, 0}, {3, 0}, {3, 2}, {2, 2}})},
      {2, Frame({{0, 3}, {2, 3}, {2, 4}, {0, 4}})},
  };
  ASSERT_EQ(map.polygons.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(map.polygons[k].fillByPopulation, expected[k].first) << k;
    EXPECT_TRUE(SameRing(Points(map.polygons[k]), expected[k].second)) << k << "\n" << test::Show({Points(map.polygons[k])});
  }
  // The numbers at the means of the cells' centres.
  ASSERT_EQ(map.texts.size(), 2u);
  EXPECT_EQ(map.texts[0].text, "1");
  EXPECT_NEAR(map.texts[0].at.x, kCell * 5.5 / 3, 1e-9);
  EXPECT_NEAR(map.texts[0].at.y, kCell * 2.5 / 3, 1e-9);
  EXPECT_EQ(map.texts[1].text, "2");
  EXPECT_NEAR(map.texts[1].at.x, kCell, 1e-9);
  EXPECT_NEAR(map.texts[1].at.y, 3.5 * kCell, 1e-9);
  for (const TLandscapeText& text : map.texts) EXPECT_EQ(text.color, 4);
  // The circles at half their size, so that the patches show around them.
  EXPECT_EQ(map.scale, 0.5);

  options.labels = false;
  WritePatchMapFile(patches, folder, "patches.map", options);
  const TLandscapeMap unlabelled = ReadBack(dir.file("patches.map"));
  EXPECT_TRUE(unlabelled.texts.empty());
  EXPECT_EQ(unlabelled.polygons.size(), expected.size());
}

TEST(LandscapePatchMapFile, KeepsEveryPieceAndFitsEveryPolygon) {
  // Nine single cells two cells apart at the top left (one patch of nine pieces) and a wavy
  // blob whose outline has too many corners for one polygon.
  test::TCells cells = test::WavyBlob(90);
  for (int r = 0; r <= 4; r += 2)
    for (int c = 0; c <= 4; c += 2) cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = 1;
  test::TempDir dir;
  const TPatches patches = test::HandPatches(dir, cells, 2 * kCell);
  ASSERT_EQ(patches.patches.size(), 2u);
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  const TPatchMap written = WritePatchMapFile(patches, folder, "patches.map");
  EXPECT_EQ(written.simplifiedRings, 1);
  EXPECT_GT(written.tolerance, 0);
  const TLandscapeMap map = ReadBack(dir.file("patches.map"));
  ASSERT_EQ(map.polygons.size(), 10u);
  for (size_t k = 0; k < 9; ++k) {
    const int row = 2 * static_cast<int>(k / 3), col = 2 * static_cast<int>(k % 3);
    EXPECT_EQ(map.polygons[k].fillByPopulation, 1);
    EXPECT_TRUE(SameRing(Points(map.polygons[k]), Frame({{col, row}, {col + 1, row}, {col + 1, row + 1}, {col, row + 1}})))
        << k;
  }
  EXPECT_EQ(map.polygons[9].fillByPopulation, 2);
  EXPECT_LE(map.polygons[9].points.size(), kMaxLandscapePolygonPoints);
  EXPECT_GT(map.polygons[9].points.size(), kMaxLandscapePolygonPoints / 2);
  // Read back whole: the reader ends a polygon after its limit, so more would be lost.
  EXPECT_EQ(map.polygons[9].points.size(), written.map.polygons[9].points.size());
}

TEST(LandscapeMapText, ReadsBackAsTheMapWithEveryKindOfElement) {
  TLandscapeMap map;
  map.polygons.push_back({2, 5, 0, {{0.1, -123456.789}, {1e-7, 3}, {500000.3, 6000000.7}}});
  map.polygons.push_back({0, 0, 4, {{1, 1}, {2, 1}, {2, 2}}});
  map.lines.push_back({3, {{0, 0}, {10.25, -3}}});
  // Texts that look like a number or a keyword are read as texts in their place.
  map.texts.push_back({1, {0.5, 0.25}, "Pond"});
  map.texts.push_back({2, {1, 2}, "7"});
  map.texts.push_back({0, {3, 4}, "LINE"});
  map.scale = 2.5;
  map.fontStyle = 3;
  map.fontSize = 12;
  std::istringstream in(LandscapeMapText(map));
  const TLandscapeMap back = ReadLandscapeMap(in);
  ASSERT_EQ(back.polygons.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(back.polygons[k].outline, map.polygons[k].outline) << k;
    EXPECT_EQ(back.polygons[k].fill, map.polygons[k].fill) << k;
    EXPECT_EQ(back.polygons[k].fillByPopulation, map.polygons[k].fillByPopulation) << k;
    EXPECT_EQ(Points(back.polygons[k]), Points(map.polygons[k])) << k;
  }
  ASSERT_EQ(back.lines.size(), 1u);
  EXPECT_EQ(back.lines[0].color, 3);
  ASSERT_EQ(back.lines[0].points.size(), 2u);
  EXPECT_EQ(back.lines[0].points[1].x, 10.25);
  EXPECT_EQ(back.lines[0].points[1].y, -3);
  ASSERT_EQ(back.texts.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(back.texts[k].text, map.texts[k].text) << k;
    EXPECT_EQ(back.texts[k].color, map.texts[k].color) << k;
    EXPECT_EQ(back.texts[k].at.x, map.texts[k].at.x) << k;
    EXPECT_EQ(back.texts[k].at.y, map.texts[k].at.y) << k;
  }
  EXPECT_EQ(back.scale, 2.5);
  EXPECT_EQ(back.fontStyle, 3);
  EXPECT_EQ(back.fontSize, 12);
}

TEST(LandscapeMapText, KeepsATextOnOneLineAndRefusesAnOversizedPolygon) {
  TLandscapeMap map;
  map.texts.push_back({0, {0, 0}, "two\nlines"});
  map.texts.push_back({0, {1, 1}, "after"});
  std::istringstream in(LandscapeMapText(map));
  const TLandscapeMap back = ReadLandscapeMap(in);
  ASSERT_EQ(back.texts.size(), 2u);
  EXPECT_EQ(back.texts[0].text, "two lines");
  EXPECT_EQ(back.texts[1].text, "after");

  map.polygons.push_back({0, 1, 0, std::vector<TLandscapePoint>(kMaxLandscapePolygonPoints + 1)});
  EXPECT_THROW(LandscapeMapText(map), ELandscapeError);
  map.polygons.back().points.pop_back();
  EXPECT_NO_THROW(LandscapeMapText(map));
}

struct TMapErrorCase {
  const char* name;
  std::function<void(const test::TempDir&)> prepare;
  const char* target;
  const char* reason;
};

class LandscapePatchMapFileErrors : public ::testing::TestWithParam<TMapErrorCase> {};

TEST_P(LandscapePatchMapFileErrors, NameTheFileAndKeepWhatIsThere) {
  test::TempDir dir;
  const TPatches patches = test::HandPatches(dir, kTwoPatches, 2 * kCell);
  test::WriteFileBytes(dir.file("other"), "kept");
  GetParam().prepare(dir);
  const std::string suitability = test::ReadFileBytes(dir.file("s.asc"));
  const TOutputFolder folder = TOutputFolder::Open(dir.path(), false);
  try {
    WritePatchMapFile(patches, folder, GetParam().target);
    FAIL() << "no error";
  } catch (const ELandscapeError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(dir.file(GetParam().target)), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  }
  EXPECT_EQ(test::ReadFileBytes(dir.file("s.asc")), suitability);
  EXPECT_EQ(test::ReadFileBytes(dir.file("other")), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandscapePatchMapFileErrors,
    ::testing::Values(
        TMapErrorCase{"TheSuitabilityItself", [](const auto&) {}, "s.asc", "would replace the suitability raster"},
        TMapErrorCase{"LinkAtTheName",
                      [](const auto& d) { ASSERT_EQ(::symlink(d.file("other").c_str(), d.file("p.map").c_str()), 0); },
                      "p.map", "symbolic link"},
        TMapErrorCase{"NameWithAFolder", [](const auto&) {}, "sub/p.map", "without a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vostrel
