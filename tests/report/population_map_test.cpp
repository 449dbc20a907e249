// The population map on a recording canvas: it fits the view at any size, circles shade
// with fullness, labels follow the zero-capacity settings, dispersal lines end where they
// should; and the landscape map file's elements as read and drawn.
#include <gtest/gtest.h>

#include <sstream>

#include "report/map/landscape_map.h"
#include "report/map/population_map.h"
#include "report/chart/recording_canvas.h"

namespace vostrel::test {
namespace {

std::vector<TMapPopulation> ThreePopulations() {
  return {{"North", 10, 0, 100, 100, 100}, {"East", 60, 20, 50, 100, 100}, {"Empty", 30, 45, 0, 0, 0}};
}

TEST(PopulationMapTest, FitsTheViewAtAnySize) {
  struct Case {
    double width, height;
    std::vector<TMapPopulation> pops;
  } cases[] = {
      {640, 480, ThreePopulations()},
      {200, 900, ThreePopulations()},
      {1200, 150, ThreePopulations()},
      // coordinates far from the origin, and a one-dimensional extent
      {500, 500, {{"A", 1e6, 5e5, 10, 10, 10}, {"B", 1e6 + 3, 5e5, 10, 1000, 1000}}},
      {500, 300, {{"Alone", -40, 7, 5, 5, 5}}},
  };
  for (const Case& c : cases) {
    const TRectD view{0, 0, c.width, c.height};
    const TMapLayout l = LayOutPopulationMap(c.pops, view, 1.0);
    for (std::size_t i = 0; i < c.pops.size(); ++i) {
      EXPECT_GE(l.Position[i].x, l.MX / 2 - 1e-9) << c.width << "x" << c.height;
      EXPECT_LE(l.Position[i].x, c.width - l.MX / 2 + 1e-9);
      EXPECT_GE(l.Position[i].y, l.MY / 2 - 1e-9);
      EXPECT_LE(l.Position[i].y, c.height - l.MY / 2 + 1e-9);
      // no circle is cut at the edge
      EXPECT_GE(l.Position[i].x - l.Radius[i], -1e-9);
      EXPECT_LE(l.Position[i].x + l.Radius[i], c.width + 1e-9);
      EXPECT_GE(l.Position[i].y - l.Radius[i], -1e-9);
      EXPECT_LE(l.Position[i].y + l.Radius[i], c.height + 1e-9);
    }
  }
  // One scale for both axes: distances keep their proportions.
  const TMapLayout l = LayOutPopulationMap(ThreePopulations(), TRectD{0, 0, 300, 900}, 1.0);
  EXPECT_NEAR(l.Position[1].x - l.Position[0].x, 50 * l.Scale, 1e-9);
  EXPECT_NEAR(l.Position[1].y - l.Position[0].y, 20 * l.Scale, 1e-9);
}

// The labels in the text colour, without their white halos; every label has its halo.
std::vector<std::string> Labels(const TRecordingCanvas& canvas, TColor color) {
  std::vector<std::string> labels;
  std::size_t halos = 0;
  for (const TCanvasRecord& r : canvas.OfKind(TCanvasRecord::Text)) {
    if (r.style.Color == color) labels.push_back(r.text);
    else if (r.style.Color == clWhite) ++halos;
  }
  EXPECT_EQ(halos, 16 * labels.size());
  return labels;
}

TEST(PopulationMapTest, CirclesShadeWithFullnessAndLabelsFollowTheSettings) {
  TMapStyle style;
  style.Population = {0, 200, 100};
  struct Case {
    int zeroKStyle;
    std::vector<std::string> labels;
  } cases[] = {{0, {"North", "East", "."}}, {1, {"North", "East"}}, {2, {"North", "East", "Empty"}}};
  for (const Case& c : cases) {
    style.ZeroKStyle = c.zeroKStyle;
    TRecordingCanvas canvas(400, 300);
    DrawPopulationMap(canvas, TRectD{0, 0, 400, 300}, ThreePopulations(), {}, style, nullptr);
    EXPECT_EQ(Labels(canvas, style.Text), c.labels);
    const auto circles = canvas.OfKind(TCanvasRecord::Mark);
    ASSERT_EQ(circles.size(), 2u);  // a population of capacity 0 has no circle
    EXPECT_EQ(circles[0].color, (TColor{0, 200, 100}));
    EXPECT_EQ(circles[1].color, (TColor{0, 100, 50}));
    EXPECT_EQ(circles[0].shape, TMarkShape::Circle);
  }
  auto pops = ThreePopulations();
  pops[0].Name = "!North";
  TRecordingCanvas canvas(400, 300);
  DrawPopulationMap(canvas, TRectD{0, 0, 400, 300}, pops, {}, style, nullptr);
  EXPECT_TRUE(canvas.Texts().empty());
}

TEST(PopulationMapTest, DispersalLineReachesTheSendersCentreOnly) {
  const std::vector<TMapPopulation> pops = {{"A", 0, 0, 100, 100, 100}, {"B", 100, 0, 100, 100, 100}};
  TRecordingCanvas canvas(600, 400);
  const TRectD view{0, 0, 600, 400};
  DrawPopulationMap(canvas, view, pops, {{0, 1, true, false}}, TMapStyle{}, nullptr);
  const TMapLayout l = LayOutPopulationMap(pops, view, 1.0);
  const auto lines = canvas.OfKind(TCanvasRecord::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0], l.Position[0]);
  const double gap = l.Position[1].x - l.Position[0].x - 2 * l.Radius[0];
  EXPECT_NEAR(lines[0].points[1].x, l.Position[1].x - l.Radius[1] - std::min(gap / 3, 5.0), 1e-9);
}

TEST(LandscapeMapTest, ReadsEveryElementAndStopsAtWhatItCannotRead) {
  std::istringstream file(
      "SCALE\n2.5\n"
      "TEXT\n4\n10 20\nRiver\n2\n30 40\nLake\n"
      "LINE\n9\n0 0\n10 0\n10 10\n"
      "POLY\nP 2\n0 0\n5 0\n5 5\n"
      "POLY\n1 12\n1 1\n2 2\n3 1\n"
      "unknown line\n"
      "FONT\n1 0\n");
  const TLandscapeMap map = ReadLandscapeMap(file);
  EXPECT_EQ(map.scale, 2.5);
  ASSERT_EQ(map.texts.size(), 2u);  // a TEXT block directly followed by a LINE block: both
  EXPECT_EQ(map.texts[1].text, "Lake");
  EXPECT_EQ(map.texts[1].at.x, 30);
  ASSERT_EQ(map.lines.size(), 1u);
  EXPECT_EQ(map.lines[0].points.size(), 3u);
  EXPECT_EQ(map.lines[0].color, 9);
  ASSERT_EQ(map.polygons.size(), 2u);
  EXPECT_EQ(map.polygons[0].fillByPopulation, 2);
  EXPECT_EQ(map.polygons[1].fill, 12);
  EXPECT_EQ(map.polygons[1].points.size(), 3u);
  EXPECT_EQ(map.fontStyle, 1);
  EXPECT_EQ(map.fontSize, 5);  // 0 means 5

  std::istringstream badScale("SCALE\nbig\nLINE\n1\n0 0\n1 1\n");
  const TLandscapeMap other = ReadLandscapeMap(badScale);
  EXPECT_EQ(other.scale, 1.0);
  EXPECT_EQ(other.lines.size(), 1u);
}

TEST(LandscapeMapTest, PolygonFilledByPopulationFollowsItsFullness) {
  std::istringstream file("POLY\nP 1\n0 0\n1 0\n1 1\nPOLY\nP 2\n0 0\n1 0\n1 1\n");
  const TLandscapeMap map = ReadLandscapeMap(file);
  TRecordingCanvas canvas(100, 100);
  DrawLandscapeMap(
      canvas, map, [](double x, double y) { return TPointD{x, y}; }, [](int n) { return n == 1 ? 0.8 : 0.0; });
  const auto polygons = canvas.OfKind(TCanvasRecord::Polygon);
  ASSERT_EQ(polygons.size(), 1u);  // population 2 is empty: no fill, nothing drawn
  EXPECT_EQ(polygons[0].brush.Color, (TColor{0, 0, 128}));  // 0.8 rounds to palette index 1
}


TEST(PopulationMapTest, StrongestLinesAreTheBusiestTenthAtLeastTwenty) {
  std::vector<TMapLink> links;
  for (int k = 0; k < 300; ++k) links.push_back(TMapLink{k, k + 1, true, false, double((k * 37) % 300)});
  EXPECT_EQ(LinksToDraw(links, TMapLines::All).size(), links.size());
  EXPECT_TRUE(LinksToDraw(links, TMapLines::None).empty());
  const std::vector<TMapLink> strongest = LinksToDraw(links, TMapLines::Strongest);
  ASSERT_EQ(strongest.size(), 30u);
  for (const TMapLink& link : strongest) EXPECT_GE(link.Strength, 270);
  links.resize(12);
  EXPECT_EQ(LinksToDraw(links, TMapLines::Strongest).size(), 12u);
}

// The frame's y labels grow downward, as the map's y does, and the corner says so; a zoom
// narrows the coordinates shown and keeps the view's centre.
TEST(PopulationMapTest, FrameShowsTheCoordinatesAndWhichWayYRuns) {
  const std::vector<TMapPopulation> pops{{"North", 0, 0, 10, 10, 10}, {"South", 0, -10, 10, 10, 10},
                                         {"East", 10, -5, 10, 10, 10}};
  const TRectD view{0, 0, 600, 500};
  for (const double zoom : {1.0, 4.0}) {
    SCOPED_TRACE(zoom);
    TMapStyle style;
    style.Frame = true;
    TRecordingCanvas canvas(600, 500);
    DrawPopulationMap(canvas, view, pops, {}, style, nullptr, TMapZoom{zoom, 0, 0});
    ASSERT_NE(canvas.FindText("y \u2193"), nullptr);
    const TMapLayout l = LayOutPopulationMap(pops, MapArea(view, style), 1.0, TMapZoom{zoom, 0, 0});
    // The fitted map lies beside the frame's bands: no circle under the coordinates.
    if (zoom == 1.0)
      for (std::size_t i = 0; i < pops.size(); ++i) {
        EXPECT_GE(l.Position[i].x - l.Radius[i], view.left + 38) << pops[i].Name;
        EXPECT_GE(l.Position[i].y - l.Radius[i], view.top + 17) << pops[i].Name;
      }
    // South (y = -10) above North (y = 0).
    EXPECT_LT(l.Position[1].y, l.Position[0].y);
    std::vector<std::pair<double, double>> yLabels;  // (device y, value) of the left edge's labels
    for (const TCanvasRecord& r : canvas.OfKind(TCanvasRecord::Text))
      if (r.style.Horizontal == THorizontalAlign::Left && r.style.Vertical == TVerticalAlign::Center)
        yLabels.emplace_back(r.points[0].y, std::stod(r.text));
    ASSERT_GE(yLabels.size(), 2u);
    for (std::size_t k = 1; k < yLabels.size(); ++k) {
      EXPECT_GT(yLabels[k].first, yLabels[k - 1].first);
      EXPECT_GT(yLabels[k].second, yLabels[k - 1].second);
    }
    // Each label stands where its coordinate is drawn.
    for (const auto& [device, value] : yLabels) EXPECT_NEAR(l.ToDevice(0, value).y, device, 1e-6);
  }
}

}  // namespace
}  // namespace vostrel::test
