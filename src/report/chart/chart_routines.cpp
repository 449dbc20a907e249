#include "report/chart/chart_routines.h"

#include <algorithm>

#include "report/chart/axis_numbers.h"
#include "report/chart/graph.h"
#include "results/plot_series.h"
#include "results/scale_info.h"

namespace vostrel {

namespace {

// The automatic axes label every 10th tick.
constexpr int kAutoNthTick = 10;

}  // namespace

void ScaleAxes(TScaleInfo& scale, TGraph& graph, double x1, double y1, double x2, double y2) {
  if (scale.AutoScale) {
    scale.xMinimum = x1;
    scale.yMinimum = y1;
    scale.xMaximum = x2;
    scale.yMaximum = y2;
    double xTic = 0, yTic = 0;
    graph.AutoScale(x1, y1, x2, y2, xTic, yTic);
    scale.xTicSp = xTic;
    scale.yTicSp = yTic;
    // An axis of a range that is not positive stands at its maximum, ticks and labels outside.
    const bool xOther = y1 < 0 && y2 <= 0;
    const bool yOther = x1 < 0 && x2 <= 0;
    graph.DrawXAxis(xOther, xTic);
    graph.DrawYAxis(yOther, yTic);
    graph.LabelXAxis(kAutoNthTick, xOther);
    graph.LabelYAxis(kAutoNthTick, yOther);
    if (scale.xTicSp < 1) scale.xTicSp = 1;
    return;
  }
  double cx1 = x1, cx2 = x2, cy1 = y1, cy2 = y2, xTic = 0, yTic = 0;
  RoundAxes(cx1, cx2, xTic);
  RoundAxes(cy1, cy2, yTic);
  scale.xTicSp = std::max(xTic, 1.0);
  scale.yTicSp = std::max(yTic, 0.01);
  graph.SetGraphAreaWorld(x1, y1, x2, y2);
  graph.SetXYIntercepts(x1, y1);
  graph.DrawXAxis(false, scale.xTicSp);
  graph.DrawYAxis(false, scale.yTicSp);
  graph.LabelXAxis(LabelEveryNthTick(x2 - x1, scale.xTicSp), false);
  graph.LabelYAxis(LabelEveryNthTick(y2 - y1, scale.yTicSp), false);
}

void AxesAndLabels(TScaleInfo& scaleInfo, TGraph& graph, double x1, double y1, double x2, double y2) {
  const TChartColors& c = graph.Colors();
  graph.SetPenColor(graph.Color(c.acolor));
  ScaleAxes(scaleInfo, graph, x1, y1, x2, y2);
  const TColor text = graph.Color(c.wcolor);
  graph.SetPenColor(text);
  graph.SetTextColor(text == clWhite ? clBlack : text);
  graph.SetTextJustify(CenterText, CenterText);
  graph.SetTextStyle(0, 14);
  graph.LabelGraphWindow(500, 960, scaleInfo.Title, 0);
  graph.SetTextJustify(CenterText, BaselineText);
  graph.SetTextStyle(0, 10);
  graph.LabelGraphWindow(500, 50, scaleInfo.XLabel, 0);
  graph.SetTextJustify(CenterText, CenterText);
  graph.SetTextStyle(90, 10);
  graph.LabelGraphWindow(30, 500, scaleInfo.YLabel, 90);
  graph.SetTextStyle(0, 12);
}

void ShowCurve(TGraph& graph, const TPlotSeries& s, bool band) {
  const TChartColors& c = graph.Colors();
  graph.LinePlotData(s.X.data(), s.YMid.data(), s.Count, c.mcolor);
  if (!band) return;
  graph.LinePlotData(s.X.data(), s.YTop.data(), s.Count, c.ecolor);
  graph.LinePlotData(s.X.data(), s.YBot.data(), s.Count, c.ecolor);
}

void ShowCloud(TGraph& graph, const TPlotSeries& s, bool several) {
  const TChartColors& c = graph.Colors();
  graph.LinePlotData(s.X.data(), s.YMid.data(), s.Count, c.mcolor);
  if (!several) return;
  graph.ScatterPlotData(s.X.data(), s.YTop.data(), s.Count, c.ecolor, 2);
  graph.ScatterPlotData(s.X.data(), s.YBot.data(), s.Count, c.ecolor, 2);
  graph.PlotErrorBars(s.X.data(), s.YUpp.data(), s.YLow.data(), c.hcolor, 0.3, s.Count);
}

void ShowDist(TGraph& graph, const TPlotSeries& s, bool band, double width, bool cumulative) {
  const TChartColors& c = graph.Colors();
  graph.BargraphData(s.X.data(), s.YMid.data(), c.vcolor, width, s.Count);
  if (band) {
    graph.PlotErrorBars(s.X.data(), s.YUpp.data(), s.YLow.data(), c.hcolor, 0.3, s.Count);
    graph.ScatterPlotData(s.X.data(), s.YTop.data(), s.Count, c.ecolor, 2);
    graph.ScatterPlotData(s.X.data(), s.YBot.data(), s.Count, c.ecolor, 2);
  }
  if (!cumulative) return;
  graph.LinePlotData(s.X.data(), s.YTop.data(), s.Count, c.mcolor);
  graph.LinePlotData(s.X.data(), s.YUpp.data(), s.Count, c.ecolor);
  graph.LinePlotData(s.X.data(), s.YLow.data(), s.Count, c.ecolor);
}

void ShowBarGraph(TGraph& graph, const double* xs, const double* ys, int count) {
  graph.BargraphData(xs, ys, graph.Colors().vcolor, 0.5, count);
}

void ShowReproductiveValue(TGraph& graph, const TPlotSeries& s) {
  if (s.YTop[0] > 1e-6) ShowBarGraph(graph, s.X.data(), s.YTop.data(), s.Count);
}

void DrawPopulationName(TGraph& graph, int population, const std::string& name) {
  if (population <= 0) return;
  const TRectD& d = graph.DrawingRect();
  const double inset = std::max(2.0, 0.01 * d.Width());
  graph.DeviceText({d.left + inset, d.top + inset}, "Population " + std::to_string(population) + ": " + name,
                   THorizontalAlign::Left, TVerticalAlign::Top, 10, clBlack);
}

void WidenForNextOpening(PlotKind kind, TScaleInfo& stored) {
  if (kind == pStruct || kind == pStages) stored.xMinimum = 0;
  stored.yMinimum *= 0.99;
  if (kind != pStages) stored.xMaximum += 1;
  stored.yMaximum *= 1.01;
}

}  // namespace vostrel
