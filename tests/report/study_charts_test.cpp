// The charts of the studies on a recording canvas: the tornado's bars run from the base line
// to each outcome in the colour of their side, a missing or unchanged outcome draws no bar;
// the line chart breaks its line at a missing point and names its lines in a legend.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report/chart/chart_palette.h"
#include "report/chart/line_chart.h"
#include "report/chart/recording_canvas.h"
#include "report/chart/tornado_chart.h"

namespace vostrel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bars of the tornado: the rectangles other than the legend's two small squares.
std::vector<TCanvasRecord> Bars(const TRecordingCanvas& canvas) {
  std::vector<TCanvasRecord> bars;
  for (const TCanvasRecord& r : canvas.OfKind(TCanvasRecord::Rectangle))
    if (r.points[1].x - r.points[0].x > 12.5 || r.points[1].y - r.points[0].y > 12.5) bars.push_back(r);
  return bars;
}

TEST(TornadoChart, BarsRunFromTheBaseToEachOutcomeInTheColourOfTheirSide) {
  TChartColors colors;
  TTornadoChart chart;
  chart.Base = 100;
  chart.Items = {{"big", 40, 180}, {"reversed", 120, 90}, {"none", 100, 100}, {"missing", kNaN, 110}};
  TRecordingCanvas canvas(800, 600);
  DrawTornadoChart(canvas, {0, 0, 800, 600}, chart, colors);

  // The base line is the dashed vertical line.
  double baseX = -1;
  for (const TCanvasRecord& l : canvas.OfKind(TCanvasRecord::Line))
    if (l.pen.Style == TPenStyle::Dash) baseX = l.points[0].x;
  ASSERT_GT(baseX, 0);

  const std::vector<TCanvasRecord> bars = Bars(canvas);
  ASSERT_EQ(bars.size(), 5u);  // big: 2, reversed: 2, none: 0, missing: 1
  const TColor low = PaletteColor(colors.ecolor), high = PaletteColor(colors.mcolor);
  struct Expect {
    bool leftOfBase;
    TColor color;
  };
  const Expect expected[] = {{true, low}, {false, high}, {false, low}, {true, high}, {false, high}};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const TCanvasRecord& b = bars[i];
    EXPECT_EQ(b.brush.Color, expected[i].color) << i;
    EXPECT_DOUBLE_EQ(expected[i].leftOfBase ? b.points[1].x : b.points[0].x, baseX) << i;
  }
  // The larger effect is the longer bar; rows go down in the order given.
  EXPECT_GT(bars[1].points[1].x - bars[1].points[0].x, bars[3].points[1].x - bars[3].points[0].x);
  EXPECT_LT(bars[0].points[0].y, bars[2].points[0].y);
  EXPECT_NE(canvas.FindText("missing"), nullptr);
}

TEST(LineChart, BreaksAtMissingPointsAndNamesSeveralLines) {
  TLineChart chart;
  chart.Title = "Risk against K";
  chart.Series = {{"first", {1, 2, 3, 4, 5}, {0.5, 0.4, kNaN, 0.2, 0.1}}, {"second", {1, 5}, {0.9, 0.8}}};
  TRecordingCanvas canvas(800, 600);
  DrawLineChart(canvas, {0, 0, 800, 600}, chart, TChartColors());
  const std::vector<TCanvasRecord> lines = canvas.OfKind(TCanvasRecord::Polyline);
  ASSERT_GE(lines.size(), 3u);
  std::vector<std::size_t> lengths;
  for (const TCanvasRecord& l : lines)
    if (l.clip) lengths.push_back(l.points.size());
  EXPECT_EQ(lengths, (std::vector<std::size_t>{2, 2, 2}));
  EXPECT_NE(canvas.FindText("first"), nullptr);
  EXPECT_NE(canvas.FindText("second"), nullptr);
  EXPECT_NE(canvas.FindText("Risk against K"), nullptr);
}

}  // namespace
}  // namespace vostrel
