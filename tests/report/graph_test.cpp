// The chart object and the frame routines on a recording canvas: layout, mapping, where the
// axes stand, which ticks carry which labels, the frame texts, the primitives, the colours and
// the monochrome mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "report/chart/chart_routines.h"
#include "report/chart/graph.h"
#include "report/chart/recording_canvas.h"
#include "results/scale_info.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

constexpr TColor kNavy{0, 0, 0x80}, kBlue{0, 0, 0xFF}, kRed{0xFF, 0, 0}, kTeal{0, 0x80, 0x80}, kGrey{0x80, 0x80, 0x80};

class GraphTest : public ::testing::Test {
 protected:
  GraphTest() : canvas(800, 600) {
    graph.SetCanvas(&canvas);
    graph.DefGraphWindow(0, 0, 800, 600);
  }
  // The texts drawn with the given colour and size, in order.
  std::vector<const TCanvasRecord*> TextsOfSize(double size) const {
    std::vector<const TCanvasRecord*> out;
    for (const TCanvasRecord& r : canvas.records)
      if (r.kind == TCanvasRecord::Text && r.style.Size == size) out.push_back(&r);
    return out;
  }
  // The tick labels of one axis: size 10, aligned as that axis aligns them.
  std::vector<std::string> Labels(THorizontalAlign h) const {
    std::vector<std::string> out;
    for (const TCanvasRecord* r : TextsOfSize(10))
      if (r->style.Horizontal == h && r->style.Angle == 0 && r->style.Vertical != TVerticalAlign::Baseline)
        out.push_back(r->text);
    return out;
  }
  TScaleInfo Auto(const std::string& title = "Title") {
    TScaleInfo si;
    si.Title = title;
    si.XLabel = "X";
    si.YLabel = "Y";
    return si;
  }
  TRecordingCanvas canvas;
  TGraph graph;
};

TEST_F(GraphTest, LayoutAndMapping) {
  EXPECT_EQ(graph.PlotRect(), (TRectD{133, 100, 768, 500}));
  graph.SetGraphAreaWorld(0, 0, 100, 10);
  EXPECT_EQ(graph.PlotWorld(), (WorldRect{-21, -2.5, 105, 12.5}));
  // The frame world over the drawing puts the data range on the plot rectangle.
  graph.DataLine(0, 0, 100, 10, 1, TPenStyle::Solid);
  const TCanvasRecord frameLine = canvas.records.back();
  EXPECT_NEAR(frameLine.points[0].x, 133.33, 0.01);
  EXPECT_NEAR(frameLine.points[0].y, 500, 1e-9);
  EXPECT_NEAR(frameLine.points[1].x, 800.0 * 121 / 126, 1e-9);
  // Plotting maps the data range onto the plot rectangle exactly and clips to it.
  graph.PrePlot();
  graph.DataLine(0, 0, 100, 10, 1, TPenStyle::Solid);
  graph.PostPlot();
  const TCanvasRecord& plotted = canvas.records.back();
  EXPECT_EQ(plotted.points[0], (TPointD{133, 500}));
  EXPECT_EQ(plotted.points[1], (TPointD{768, 100}));
  EXPECT_EQ(plotted.clip, (TRectD{133, 100, 768, 500}));
  EXPECT_FALSE(canvas.Clip());  // restored
  EXPECT_EQ(graph.PlotWorld(), (WorldRect{-21, -2.5, 105, 12.5}));
}

TEST_F(GraphTest, AutomaticAxesOfZeroToHundred) {
  TScaleInfo si = Auto();
  AxesAndLabels(si, graph, 0, 0, 100, 100);
  // The settings keep the data range; the chart shows the rounded one.
  EXPECT_EQ(si.xMaximum, 100);
  EXPECT_EQ(graph.PlotClip(), (WorldRect{0, 0, 110, 110}));
  EXPECT_EQ(si.xTicSp, 2);
  EXPECT_EQ(si.yTicSp, 2);
  EXPECT_EQ(Labels(THorizontalAlign::Center), (std::vector<std::string>{"20", "40", "60", "80", "100"}));
  EXPECT_EQ(Labels(THorizontalAlign::Right), (std::vector<std::string>{"20.0", "40.0", "60.0", "80.0", "100.0"}));
  // 56 ticks on each axis (0..110 every 2), 5 of them labelled and longer, and the two axis lines.
  int axisLines = 0;
  for (const TCanvasRecord& r : canvas.OfKind(TCanvasRecord::Line)) {
    EXPECT_EQ(r.pen.Color, kNavy);
    ++axisLines;
  }
  EXPECT_EQ(axisLines, 2 + 2 * 56 + 2 * 5);
  // A labelled x tick is twice as long as a plain one and its label stands below it.
  const TCanvasRecord* label = canvas.FindText("20");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->style.Vertical, TVerticalAlign::Top);
  EXPECT_EQ(label->style.Color, kNavy);  // tick labels in the axis colour
  EXPECT_NEAR(label->points[0].y, 500 + 0.035 * 400, 1e-6);
}

TEST_F(GraphTest, FrameTexts) {
  TScaleInfo si = Auto("Trajectory summary");
  si.XLabel = "Time";
  si.YLabel = "Abundance";
  AxesAndLabels(si, graph, 0, 0, 50, 1000);
  const TCanvasRecord* title = canvas.FindText("Trajectory summary");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->points[0], (TPointD{400, 24}));
  EXPECT_EQ(title->style.Size, 14);
  EXPECT_EQ(title->style.Horizontal, THorizontalAlign::Center);
  EXPECT_EQ(title->style.Color, clBlack);
  const TCanvasRecord* x = canvas.FindText("Time");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->points[0], (TPointD{400, 570}));
  EXPECT_EQ(x->style.Vertical, TVerticalAlign::Baseline);
  const TCanvasRecord* y = canvas.FindText("Abundance");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->points[0], (TPointD{24, 300}));
  EXPECT_EQ(y->style.Angle, 90);
  EXPECT_EQ(graph.TextSize(), 12);
}

TEST_F(GraphTest, ThousandsAxis) {
  TScaleInfo si = Auto();
  AxesAndLabels(si, graph, 0, 0, 20000, 1);
  EXPECT_EQ(graph.PlotClip().right, 25000);
  EXPECT_EQ(si.xTicSp, 500);
  EXPECT_EQ(Labels(THorizontalAlign::Center),
            (std::vector<std::string>{"5.0k", "10.0k", "15.0k", "20.0k", "25.0k"}));
  // A tick spacing below 1 is stored as 1 (the y axis keeps its own).
  TScaleInfo small = Auto();
  AxesAndLabels(small, graph, 0, 0, 1, 1);
  EXPECT_EQ(small.xTicSp, 1);
  EXPECT_NEAR(small.yTicSp, 0.02, 1e-12);
  EXPECT_EQ(Labels(THorizontalAlign::Right).back(), "1.0");
}

TEST_F(GraphTest, AxesStandWhereTheRangesAsk) {
  const struct {
    double x1, x2, y1, y2;
    double xInt, yInt;      // where the y axis and the x axis stand
    bool yLabelsRight, xLabelsAbove;
  } cases[] = {
      {0, 100, 0, 10, 0, 0, false, false},
      {10, 100, 5, 10, 0, 0, false, false},       // rounded to 0 first
      {-50, 0, 0, 10, 0, 0, true, false},          // x not positive: y axis at the maximum, labels right
      {-3, 7, -3, 7, 0, -3.5, false, false},       // x spans 0; x axis at the y minimum
      {0, 10, -200, -120, 0, 0, false, true},      // y not positive: x axis at the maximum 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + ".." + std::to_string(c.x2) + " x " + std::to_string(c.y1) + ".." +
                 std::to_string(c.y2));
    canvas.records.clear();
    TScaleInfo si = Auto();
    AxesAndLabels(si, graph, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(graph.XIntercept(), c.xInt);
    EXPECT_EQ(graph.YIntercept(), c.yInt);
    EXPECT_EQ(Labels(THorizontalAlign::Left).empty(), !c.yLabelsRight);
    bool above = false;
    for (const TCanvasRecord& r : canvas.OfKind(TCanvasRecord::Text))
      above |= r.style.Horizontal == THorizontalAlign::Center && r.style.Vertical == TVerticalAlign::Bottom;
    EXPECT_EQ(above, c.xLabelsAbove);
  }
}

TEST_F(GraphTest, UserRangeKeepsItsEnds) {
  TScaleInfo si = Auto();
  si.AutoScale = false;
  AxesAndLabels(si, graph, 10, 0, 60, 0.5);
  EXPECT_EQ(graph.PlotClip(), (WorldRect{10, 0, 60, 0.5}));
  EXPECT_EQ(si.xMinimum, 0);  // the settings' range is left alone
  EXPECT_EQ(si.xTicSp, 1);
  EXPECT_NEAR(si.yTicSp, 0.012, 1e-12);
  EXPECT_EQ(graph.XIntercept(), 10);
  // 50 ticks: every 10th labelled, from the axis at 10.
  EXPECT_EQ(Labels(THorizontalAlign::Center), (std::vector<std::string>{"20", "30", "40", "50", "60"}));
  EXPECT_EQ(Labels(THorizontalAlign::Right).size(), 4u);
}

TEST_F(GraphTest, PrimitivesAndColours) {
  graph.SetGraphAreaWorld(0, 0, 10, 10);
  graph.PrePlot();
  const double x[] = {1, 2}, y[] = {3, 4}, lo[] = {2, 3};
  graph.LinePlotData(x, y, 2, 9, TPenStyle::Dash);
  graph.ScatterPlotData(x, y, 2, 12, 2);
  graph.BargraphData(x, y, 3, 0.5, 2);
  graph.PlotErrorBars(x, y, lo, 8, 0.3, 2);
  graph.PostPlot();
  const auto poly = canvas.OfKind(TCanvasRecord::Polyline);
  ASSERT_EQ(poly.size(), 1u);
  EXPECT_EQ(poly[0].pen, (TPen{kBlue, 1, TPenStyle::Dash}));
  EXPECT_EQ(poly[0].points[0], (TPointD{133 + 63.5, 500 - 120}));
  const auto marks = canvas.OfKind(TCanvasRecord::Mark);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].color, kRed);
  EXPECT_EQ(marks[0].shape, TMarkShape::Diamond);
  EXPECT_NEAR(marks[0].halfWidth, 0.006 * 635, 1e-9);
  EXPECT_NEAR(marks[0].halfHeight, 0.006 * 400, 1e-9);
  const auto bars = canvas.OfKind(TCanvasRecord::Rectangle);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].brush, (TBrush{kTeal, TBrushStyle::Solid}));
  // Bar at x = 1, 0.5 wide, from the base line 0 up to 3.
  EXPECT_NEAR(bars[0].points[0].x, 133 + 0.75 * 63.5, 1e-9);
  EXPECT_NEAR(bars[0].points[1].x, 133 + 1.25 * 63.5, 1e-9);
  EXPECT_NEAR(bars[0].points[0].y, 500 - 120, 1e-9);
  EXPECT_NEAR(bars[0].points[1].y, 500, 1e-9);
  // Error bars: three strokes per point.
  const auto lines = canvas.OfKind(TCanvasRecord::Line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].pen.Color, kGrey);
  EXPECT_NEAR(lines[0].points[1].x - lines[0].points[0].x, 0.3 * 63.5, 1e-9);
}

TEST_F(GraphTest, BarsRiseFromTheBaseLineOfTheRange) {
  const struct {
    double bottom, top, base;
  } cases[] = {{2, 10, 2}, {-5, 5, 0}, {-10, -2, -2}};
  for (const auto& c : cases) {
    canvas.records.clear();
    graph.SetGraphAreaWorld(0, c.bottom, 10, c.top);
    graph.PrePlot();
    const double x = 5, y = c.base + 1;
    graph.BargraphData(&x, &y, 3, 1, 1);
    graph.PostPlot();
    const TCanvasRecord bar = canvas.OfKind(TCanvasRecord::Rectangle).at(0);
    const double scale = 400 / (c.top - c.bottom);
    EXPECT_NEAR(bar.points[1].y, 500 - (c.base - c.bottom) * scale, 1e-9) << c.bottom << ".." << c.top;
    EXPECT_NEAR(bar.points[1].y - bar.points[0].y, scale, 1e-9);
  }
}

TEST_F(GraphTest, MonochromeDrawsEverythingBlack) {
  graph.SetMonochrome(true);
  TScaleInfo si = Auto();
  AxesAndLabels(si, graph, 0, 0, 10, 10);
  graph.PrePlot();
  const double x[] = {1, 2}, y[] = {3, 4};
  graph.LinePlotData(x, y, 2, 9);
  graph.ScatterPlotData(x, y, 2, 12, 1);
  graph.BargraphData(x, y, 3, 0.5, 2);
  graph.PostPlot();
  for (const TCanvasRecord& r : canvas.records) {
    switch (r.kind) {
      case TCanvasRecord::Line:
      case TCanvasRecord::Polyline: EXPECT_EQ(r.pen.Color, clBlack); break;
      case TCanvasRecord::Mark: EXPECT_EQ(r.color, clBlack); break;
      case TCanvasRecord::Text: EXPECT_EQ(r.style.Color, clBlack) << r.text; break;
      case TCanvasRecord::Rectangle:
        // Outlined, so that error bars over a bar stay visible.
        EXPECT_EQ(r.brush.Style, TBrushStyle::Clear);
        EXPECT_TRUE(r.outlined);
        EXPECT_EQ(r.pen.Color, clBlack);
        break;
      default: break;
    }
  }
}

TEST_F(GraphTest, WhiteTextsAreWrittenBlack) {
  TChartColors colors;
  colors.wcolor = 15;
  colors.acolor = 4;
  graph.SetColors(colors);
  TScaleInfo si = Auto("White title");
  AxesAndLabels(si, graph, 0, 0, 10, 10);
  EXPECT_EQ(canvas.FindText("White title")->style.Color, clBlack);
  EXPECT_EQ(canvas.OfKind(TCanvasRecord::Line)[0].pen.Color, (TColor{0x80, 0, 0}));
}

TEST_F(GraphTest, TextJustification) {
  EXPECT_NO_THROW(graph.SetTextJustify(RightText, TopText));
  try {
    graph.SetTextJustify(3, BottomText);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "SetTextJustify: unknown horizontal type");
  }
  try {
    graph.SetTextJustify(LeftText, 1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "SetTextJustify: unknown vertical type");
  }
}

TEST(ChartRoutinesTest, WidenedForTheNextOpening) {
  const struct {
    PlotKind kind;
    double xMin, xMax, yMin, yMax;  // after widening 5..10 x 100..200
  } cases[] = {{pTraj, 5, 11, 99, 202}, {pStruct, 0, 11, 99, 202}, {pStages, 0, 10, 99, 202}, {pDDR, 5, 11, 99, 202}};
  for (const auto& c : cases) {
    TScaleInfo s;
    s.xMinimum = 5;
    s.xMaximum = 10;
    s.yMinimum = 100;
    s.yMaximum = 200;
    WidenForNextOpening(c.kind, s);
    EXPECT_EQ(s.xMinimum, c.xMin) << EncodePlotKind(c.kind);
    EXPECT_DOUBLE_EQ(s.xMaximum, c.xMax) << EncodePlotKind(c.kind);
    EXPECT_DOUBLE_EQ(s.yMinimum, c.yMin);
    EXPECT_DOUBLE_EQ(s.yMaximum, c.yMax);
  }
}

}  // namespace
}  // namespace vostrel::test
