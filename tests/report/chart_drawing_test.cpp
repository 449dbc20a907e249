// The one entry point that draws a kind: every result kind of a run, the charts of each
// family on a recording canvas (positions, sizes and colours), the texts of the risk and
// time-to kinds, the model displays, the text-only kinds, the widening of the stored ranges,
// and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "report/chart/chart_drawing.h"
#include "report/chart/recording_canvas.h"
#include "results/plot_series.h"
#include "results/scale_info.h"
#include "results/results_test_support.h"
#include "support/message_capture.h"

namespace vostrel::test {
namespace {

constexpr TColor kBlue{0, 0, 0xFF}, kRed{0xFF, 0, 0}, kTeal{0, 0x80, 0x80}, kGrey{0x80, 0x80, 0x80};
constexpr TRectD kPlot{133, 100, 768, 500};  // of an 800 x 600 chart

class ChartDrawingTest : public ::testing::Test {
 protected:
  bool Draw(TVostrel& m, PlotKind kind, int index = -1, TChartOptions options = {}) {
    canvas.records.clear();
    si = settings[kind];
    if (index >= 0) si.Index = settings[kind].Index = uint32_t(index);
    return DrawKind(m, settings, si, kind, canvas, {0, 0, 800, 600}, options);
  }
  std::vector<TCanvasRecord> InPlot(TCanvasRecord::Kind kind) const {
    std::vector<TCanvasRecord> out;
    for (const TCanvasRecord& r : canvas.OfKind(kind))
      if (r.clip == kPlot) out.push_back(r);
    return out;
  }
  // A simulated model: 2 populations of 2 stages, 20 replications of 20 time steps.
  static std::unique_ptr<TVostrel> Simulated() {
    auto m = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 2, {60, 40}, 20, 20);
    m->Demog_Stoch = true;
    m->PopList.Items(1).Name = "Lake";
    m->ExtinctThr = 60;
    RunCapture diagnostics;
    EXPECT_TRUE(RunModel(*m));
    return m;
  }
  TPlotSettings settings;
  TScaleInfo si;
  TRecordingCanvas canvas{800, 600};
};

TEST_F(ChartDrawingTest, EveryResultKindOfARunIsDrawn) {
  auto m = Simulated();
  for (int k = pTraj; k <= pTimExp; ++k) {
    const auto kind = PlotKind(k);
    SCOPED_TRACE(EncodePlotKind(kind));
    ASSERT_TRUE(Draw(*m, kind));
    ASSERT_NE(canvas.FindText(si.Title), nullptr);
    EXPECT_EQ(canvas.FindText(si.Title)->style.Size, 14);
    EXPECT_FALSE(InPlot(TCanvasRecord::Polyline).empty() && InPlot(TCanvasRecord::Rectangle).empty());
    EXPECT_FALSE(canvas.Clip());  // the clip is given back
  }
  EXPECT_EQ(m->PopIndex, 1);
}

TEST_F(ChartDrawingTest, CloudOfTheTrajectorySummary) {
  auto m = Simulated();
  ASSERT_TRUE(Draw(*m, pTraj, 1));
  const auto lines = InPlot(TCanvasRecord::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points.size(), 21u);  // time 0 to 20
  EXPECT_EQ(lines[0].pen.Color, kBlue);
  EXPECT_EQ(lines[0].points.front().x, kPlot.left);  // time 0 on the y axis
  const auto marks = InPlot(TCanvasRecord::Mark);
  ASSERT_EQ(marks.size(), 42u);  // maximum and minimum at every point
  EXPECT_EQ(marks[0].color, kRed);
  EXPECT_EQ(marks[0].shape, TMarkShape::Diamond);
  const auto bars = InPlot(TCanvasRecord::Line);
  ASSERT_EQ(bars.size(), 63u);  // three strokes of an error bar per point
  EXPECT_EQ(bars[0].pen.Color, kGrey);
  const TCanvasRecord* name = canvas.FindText("Population 1: Lake");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->style.Color, clBlack);
  EXPECT_EQ(name->style.Size, 10);
  EXPECT_LT(name->points[0].x, 20);
  EXPECT_LT(name->points[0].y, 20);
  ASSERT_TRUE(Draw(*m, pTraj, 0));
  EXPECT_EQ(canvas.FindText("Population 1: Lake"), nullptr);  // all populations
}

TEST_F(ChartDrawingTest, BarsOfThePopulations) {
  auto m = Simulated();
  ASSERT_TRUE(Draw(*m, pLocOcc));
  const auto bars = InPlot(TCanvasRecord::Rectangle);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].brush.Color, kTeal);
  // Populations 1 and 2 on an axis rounded from 0.5..2.5 (room for whole bars) to 0..3: each
  // bar half a population wide.
  const double unit = (kPlot.right - kPlot.left) / 3;
  EXPECT_NEAR(bars[0].points[1].x - bars[0].points[0].x, 0.5 * unit, 1e-9);
  EXPECT_EQ(bars[0].points[1].y, kPlot.bottom);  // rising from the x axis
}

TEST_F(ChartDrawingTest, ExtinctionRiskTexts) {
  auto m = HandMadeResults(10);
  SetValues(m->PopMinima, {0, 0, 0, 0, 0, 5, 10, 20, 30, 40});
  ASSERT_TRUE(Draw(*m, pIntExt));
  const TCanvasRecord* risk = canvas.FindText("Extinction risk ~ 0.5");
  ASSERT_NE(risk, nullptr) << ::testing::PrintToString(canvas.Texts());
  EXPECT_EQ(risk->style.Horizontal, THorizontalAlign::Left);
  EXPECT_EQ(risk->points[0].x, kPlot.left);
  EXPECT_LT(risk->points[0].y, kPlot.top);
  const TCanvasRecord* minimum = canvas.FindText("Expected minimum abundance ~ 10.5");
  ASSERT_NE(minimum, nullptr);
  EXPECT_EQ(minimum->style.Horizontal, THorizontalAlign::Right);
  EXPECT_EQ(minimum->points[0].x, kPlot.right);
  // The curve and its band: three lines.
  const auto lines = InPlot(TCanvasRecord::Polyline);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].pen.Color, kRed);
  // No text of the interval kind on the terminal one, and none without zeros.
  SetValues(m->PopTermina, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_TRUE(Draw(*m, pTerExt));
  for (const std::string& t : canvas.Texts()) EXPECT_EQ(t.find(" ~ "), std::string::npos) << t;
}

TEST_F(ChartDrawingTest, TimeToExtinctionWithItsMedian) {
  auto m = HandMadeResults(8, 1, 100, 20);
  m->StepSize = 2;
  m->ExtinctTime[2] = 2;  // bins of 2 time steps: 2 replications cross in steps 3-4, ...
  m->ExtinctTime[3] = 4;
  ASSERT_TRUE(Draw(*m, pTimExt));
  // 10 bars of width 2 x 0.5 x 1, the cumulative curve and its band, the median line at 5.
  const auto bars = InPlot(TCanvasRecord::Rectangle);
  ASSERT_EQ(bars.size(), 10u);
  EXPECT_EQ(InPlot(TCanvasRecord::Polyline).size(), 3u);
  const auto median = InPlot(TCanvasRecord::Line);
  ASSERT_EQ(median.size(), 1u);
  EXPECT_EQ(median[0].points[0].x, median[0].points[1].x);
  EXPECT_EQ(median[0].pen.Style, TPenStyle::Dash);
  ASSERT_NE(canvas.FindText("Median ~ 5.0"), nullptr) << ::testing::PrintToString(canvas.Texts());
  // Pooling 2 bins makes bars twice as wide.
  const double width = bars[0].points[1].x - bars[0].points[0].x;
  ASSERT_TRUE(Draw(*m, pTimExt, 2));
  const auto pooled = InPlot(TCanvasRecord::Rectangle);
  ASSERT_EQ(pooled.size(), 5u);
  EXPECT_GT(pooled[0].points[1].x - pooled[0].points[0].x, 1.5 * width * 0.9);
}

TEST_F(ChartDrawingTest, DensityDependenceDisplay) {
  auto m = MakeModel({{0.0, 1.2}, {0.3, 0.4}}, 2, {600, 400}, 10, 0);
  m->PopList.Items(2).Name = "Marsh";
  m->PopList.Items(2).DensDep = DDType::Logistic;
  m->PopList.Items(2).MaxR = "1.5";
  m->PopList.Items(2).K = "800";
  ASSERT_TRUE(Draw(*m, pDDR, 2));
  ASSERT_NE(canvas.FindText("Population 2: Marsh"), nullptr);
  ASSERT_NE(canvas.FindText("Density dependence in R "), nullptr);
  const auto curve = InPlot(TCanvasRecord::Polyline);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(curve[0].points.size(), 50u);
  // The reference line at 1: horizontal, dotted, across the plot.
  const auto ref = InPlot(TCanvasRecord::Line);
  ASSERT_EQ(ref.size(), 1u);
  EXPECT_EQ(ref[0].pen.Style, TPenStyle::Dot);
  EXPECT_EQ(ref[0].points[0].y, ref[0].points[1].y);
  EXPECT_EQ(ref[0].points[0].x, kPlot.left);
  EXPECT_EQ(ref[0].points[1].x, kPlot.right);
  // The initial abundance against the density-independent rate.
  ASSERT_EQ(InPlot(TCanvasRecord::Mark).size(), 1u);
  EXPECT_EQ(si.Index, 2u);
  EXPECT_EQ(m->PopIndex, 1);

  // The replacement curve has the diagonal instead.
  ASSERT_TRUE(Draw(*m, pReplCurv, 2));
  const auto diagonal = InPlot(TCanvasRecord::Line);
  ASSERT_EQ(diagonal.size(), 1u);
  EXPECT_EQ(diagonal[0].points[0], (TPointD{kPlot.left, kPlot.bottom}));
}

TEST_F(ChartDrawingTest, BarsOfOnePopulationAreWholeAndRiseFromZero) {
  auto m = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 1, {300, 200}, 20, 20);
  m->Demog_Stoch = true;
  RunCapture diagnostics;
  ASSERT_TRUE(RunModel(*m));
  for (PlotKind kind : {pStruct, pLocOcc}) {
    SCOPED_TRACE(EncodePlotKind(kind));
    ASSERT_TRUE(Draw(*m, kind));
    const auto bars = InPlot(TCanvasRecord::Rectangle);
    ASSERT_EQ(bars.size(), 1u);
    for (const TPointD& p : bars[0].points) {
      EXPECT_GE(p.x, kPlot.left) << "the bar is whole";
      EXPECT_LE(p.x, kPlot.right) << "the bar is whole";
    }
    EXPECT_EQ(si.yMinimum, 0) << "a bar's height reads from 0";
  }
}

TEST_F(ChartDrawingTest, StageBarsAndTextPages) {
  auto m = MakeModel({{0.0, 1.2}, {0.3, 0.4}}, 1, {600, 400}, 10, 0);
  m->PopList.Items(1).Name = "Bay";
  ASSERT_TRUE(Draw(*m, pStableDistribution));
  EXPECT_EQ(InPlot(TCanvasRecord::Rectangle).size(), 2u);
  ASSERT_NE(canvas.FindText("Population 1: Bay"), nullptr);
  // The rate of increase is text only: the report in a fixed-width face.
  ASSERT_TRUE(Draw(*m, pRateOfIncrease));
  EXPECT_TRUE(canvas.OfKind(TCanvasRecord::Polyline).empty());
  const auto texts = canvas.OfKind(TCanvasRecord::Text);
  ASSERT_GT(texts.size(), 10u);
  EXPECT_EQ(texts[0].style.Family, TFontFamily::Fixed);
  EXPECT_EQ(texts[0].text.rfind("RERAZORULATION MODEL results;", 0), 0u);
  ASSERT_TRUE(Draw(*m, pCatastr));
  EXPECT_NE(canvas.FindText("Catastrophe Summary for Population 1: Bay"), nullptr);
  // The analyses leave the model's working matrix alone (the sensitivities pass through it).
  m->TMatr[1][1] = 42;
  for (PlotKind kind : {pSens, pElas, pSensElas, pCatastr, pStableDistribution}) {
    ASSERT_TRUE(Draw(*m, kind)) << EncodePlotKind(kind);
    EXPECT_EQ(m->TMatr[1][1], 42) << EncodePlotKind(kind);
  }
}

TEST_F(ChartDrawingTest, AutomaticChartWidensTheStoredRanges) {
  auto m = Simulated();
  ASSERT_TRUE(Draw(*m, pTraj));
  const TScaleInfo& stored = settings[pTraj];
  EXPECT_EQ(stored.xMaximum, si.xMaximum + 1);
  EXPECT_DOUBLE_EQ(stored.yMaximum, si.yMaximum * 1.01);
  EXPECT_DOUBLE_EQ(stored.yMinimum, si.yMinimum * 0.99);
  // A user range is drawn as it is and stored as it was.
  settings[pTraj].AutoScale = false;
  settings[pTraj].xMinimum = 5;
  settings[pTraj].xMaximum = 15;
  ASSERT_TRUE(Draw(*m, pTraj));
  EXPECT_EQ(settings[pTraj].xMaximum, 15);
  EXPECT_EQ(InPlot(TCanvasRecord::Polyline)[0].points.front().x, kPlot.left - 5 * (kPlot.right - kPlot.left) / 10);
}

TEST_F(ChartDrawingTest, MonochromeOption) {
  auto m = Simulated();
  TChartOptions mono;
  mono.Monochrome = true;
  ASSERT_TRUE(Draw(*m, pStages, 1, mono));
  ASSERT_FALSE(canvas.OfKind(TCanvasRecord::Mark).empty());
  for (const TCanvasRecord& r : canvas.records) {
    const TColor drawn = r.kind == TCanvasRecord::Mark ? r.color
                         : r.kind == TCanvasRecord::Text ? r.style.Color
                                                         : r.pen.Color;
    EXPECT_EQ(drawn, clBlack) << r.kind;
  }
}

TEST_F(ChartDrawingTest, RefusalsDrawNothing) {
  MessageCapture capture;
  auto m = MakeModel({{0.0, 1.2}, {0.3, 0.4}}, 1, {600, 400}, 10, 0);
  m->State = StateType::InputD;
  EXPECT_FALSE(Draw(*m, pTraj));
  EXPECT_FALSE(Draw(*m, pSimTrajectories));
  EXPECT_EQ(capture.CountExact("Graph not available (no simulation results)"), 2);
  auto few = HandMadeResults(3);
  EXPECT_FALSE(Draw(*few, pIntExt));
  EXPECT_TRUE(capture.Has("Too few replications (at least 4 are needed)."));
  TChartOptions quiet;
  quiet.Warn = false;
  const std::size_t before = capture.all.size();
  EXPECT_FALSE(Draw(*few, pTerExt, -1, quiet));
  EXPECT_EQ(capture.all.size(), before);
  EXPECT_TRUE(canvas.records.empty());
}

}  // namespace
}  // namespace vostrel::test

namespace vostrel::test {
namespace {

TEST_F(ChartDrawingTest, ComparedRunsInTheirOwnColoursOrLineStyles) {
  auto m = Simulated();
  auto other = Simulated(), third = Simulated();
  TPlotSettings otherSettings, thirdSettings;
  const TChartOverlay overlays[] = {{other.get(), &otherSettings, "wet.mp"}, {third.get(), &thirdSettings, "dry.mp"}};
  for (const bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    TChartOptions options;
    options.Monochrome = mono;
    canvas.records.clear();
    si = settings[pTraj];
    si.Index = settings[pTraj].Index = 1;
    ASSERT_TRUE(DrawKindCompared(*m, settings, si, pTraj, canvas, {0, 0, 800, 600}, options, "base.mp", overlays));
    std::vector<TPen> runs;  // the main line and the overlays' lines, of 21 points each
    for (const TCanvasRecord& r : canvas.OfKind(TCanvasRecord::Polyline))
      if (r.points.size() == 21 && r.clip) runs.push_back(r.pen);
    ASSERT_EQ(runs.size(), 3u);
    for (const char* label : {"base.mp", "wet.mp", "dry.mp"}) EXPECT_NE(canvas.FindText(label), nullptr) << label;
    if (!mono) {
      EXPECT_EQ(runs[0].Color, kBlue);
      EXPECT_EQ(runs[1].Color, OverlayColor(0));
      EXPECT_EQ(runs[2].Color, OverlayColor(1));
    } else {
      for (const TPen& pen : runs) EXPECT_EQ(pen.Color, clBlack);
      EXPECT_NE(runs[1].Style, runs[2].Style) << "monochrome tells the runs apart by the line style";
    }
  }
}

// Readers with a colour-vision deficiency must tell the compared runs apart: every pair of the
// main line's blue and the overlays' colours stays at least 15 CIELAB units apart after
// simulating protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, full
// severity, on linear RGB).
TEST(OverlayColours, DistinctUnderColourVisionDeficiencies) {
  using M = std::array<std::array<double, 3>, 3>;
  const std::pair<const char*, M> simulations[] = {
      {"none", M{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
      {"protanopia", M{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
      {"deuteranopia", M{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
      {"tritanopia", M{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
  };
  auto linear = [](uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  auto lab = [](const std::array<double, 3>& rgb) {
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
  };
  std::vector<TColor> colours{kBlue};
  for (std::size_t k = 0; k < 8; ++k) colours.push_back(OverlayColor(k));
  EXPECT_EQ(OverlayColor(8), OverlayColor(0)) << "the colours repeat after eight";
  for (const auto& [name, matrix] : simulations) {
    std::vector<std::array<double, 3>> seen;
    for (const TColor& c : colours) {
      const double in[3] = {linear(c.r), linear(c.g), linear(c.b)};
      std::array<double, 3> out{};
      for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(matrix[i][0] * in[0] + matrix[i][1] * in[1] + matrix[i][2] * in[2], 0.0, 1.0);
      seen.push_back(lab(out));
    }
    for (std::size_t a = 0; a < seen.size(); ++a)
      for (std::size_t b = a + 1; b < seen.size(); ++b) {
        const double d = std::hypot(seen[a][0] - seen[b][0], seen[a][1] - seen[b][1], seen[a][2] - seen[b][2]);
        EXPECT_GE(d, 15.0) << name << ": colours " << a << " and " << b;
      }
  }
}

}  // namespace
}  // namespace vostrel::test
