#include "report/chart/kind_chart.h"

#include <cmath>

#include "report/chart/chart_routines.h"
#include "report/chart/display_series.h"
#include "report/chart/graph.h"
#include "results/plot_series.h"
#include "results/report_kinds.h"
#include "results/scale_info.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

bool IsCloudKind(PlotKind k) { return k == pTraj || k == pHarv || k == pOcc; }
bool IsDistKind(PlotKind k) { return k == pStruct || k == pStages || k == pLocOcc || k == pYrBelow; }
bool HasExtinctionRiskText(PlotKind k) { return IsRiskCurveKind(k) && k != pIntExp && k != pTerExp; }

// Kinds whose chart names the population it shows.
bool NamesPopulation(PlotKind k) {
  return k == pDDR || k == pReplCurv || k == pDDMig || k == pVital || k == pHabitat ||
         (k >= pRateOfIncrease && k <= pAverageResidence) || k == pTraj || k == pStages || k == pAveStage;
}

// Where the texts at the top of a chart stand: between the title and the plot area.
TPointD TopLeft(const TGraph& g) { return {g.PlotRect().left, g.DrawingRect().top + 0.115 * g.DrawHeight()}; }
TPointD TopRight(const TGraph& g) { return {g.PlotRect().right, g.DrawingRect().top + 0.115 * g.DrawHeight()}; }

void TopText(TGraph& g, TPointD at, THorizontalAlign h, const std::string& text) {
  g.DeviceText(at, text, h, TVerticalAlign::Center, 10, g.TextColor());
}

// The reference line, the second curve and the reference point of the model displays.
void DisplayExtras(TGraph& g, PlotKind kind, const TPlotSeries& s) {
  const TChartColors& c = g.Colors();
  const WorldRect& r = g.PlotClip();
  const uint8_t ref = s.RefLine;
  if (ref == 0) return;
  if (kind != pDDvital) {
    if (ref == 1 || ref == 3) g.DataLine(r.left, 1, r.right, 1, c.hcolor, TPenStyle::Dot);
    if (ref == 2 || ref == 4) g.DataLine(r.left, r.left, r.right, r.right, c.hcolor, TPenStyle::Dot);
  }
  if (ref == 3 || ref == 4) g.LinePlotData(s.X.data(), s.YTop.data(), s.Count, c.mcolor, TPenStyle::Dash);
  // One point: larger than the marks of a series, so that it stands out on the curve.
  g.DataMark(s.YUpp[1], s.YUpp[0], 4, c.ecolor, TMarkShape::Square);
}

void DrawContent(TGraph& g, PlotKind kind, const TPlotSeries& s, const TScaleInfo& si, const TChartFacts& f) {
  if (IsCloudKind(kind)) {
    ShowCloud(g, s, f.Replication > 1);
  } else if (IsDistKind(kind)) {
    ShowDist(g, s, s.PlusMinus, 0.5, false);
  } else if (IsTimeToKind(kind)) {
    ShowDist(g, s, false, f.StepSize * 0.5 * f.Pooled, si.yMaximum > 0.2);
    const double median = s.YBot[1];
    if (median > 0) g.DataLine(median, 0, median, 1, g.Colors().acolor, TPenStyle::Dash);
  } else if (kind == pInitialDistribution) {
    ShowBarGraph(g, s.X.data(), s.YBot.data(), s.Count);
  } else if (kind == pStableDistribution) {
    ShowBarGraph(g, s.X.data(), s.YUpp.data(), s.Count);
  } else if (kind == pAverageResidence) {
    ShowBarGraph(g, s.X.data(), s.YLow.data(), s.Count);
  } else if (kind == pReproductiveValue) {
    ShowReproductiveValue(g, s);
  } else if (IsModelDisplayKind(kind)) {
    ShowCurve(g, s, s.PlusMinus);
    DisplayExtras(g, kind, s);
  } else {  // the risk curves, the average stage abundances
    ShowCurve(g, s, s.PlusMinus);
  }
}

void DrawTexts(TGraph& g, PlotKind kind, const TPlotSeries& s, const TChartFacts& f) {
  if (NamesPopulation(kind)) DrawPopulationName(g, f.Population, f.PopulationName);
  if (IsTimeToKind(kind) && s.YBot[1] > 0)
    TopText(g, TopLeft(g), THorizontalAlign::Left, "Median ~ " + Format("%3.1f", {s.YBot[1]}));
  if (HasExtinctionRiskText(kind) && s.YLow[1] > 0)
    TopText(g, TopLeft(g), THorizontalAlign::Left, ExtinctionRiskText(s.YLow[1], f.Replication));
  if (kind == pIntExt)
    TopText(g, TopRight(g), THorizontalAlign::Right, "Expected minimum abundance ~ " + Format("%3.1f", {s.YUpp[0]}));
  if (!f.Stages.empty()) TopText(g, TopRight(g), THorizontalAlign::Right, f.Stages);
}

}  // namespace

bool IsTextOnlyKind(PlotKind kind) {
  return (kind >= pPopMat && kind <= pCatastr) || kind == pDemoG || kind == pRateOfIncrease;
}

std::string ExtinctionRiskText(double probability, int32_t replications) {
  const int d = replications > 0 ? int(std::trunc(std::log(double(replications)) / 2.3 + 0.1)) : 0;
  return "Extinction risk ~ " + Format("%." + std::to_string(d) + "f", {probability});
}

void DrawSeriesChart(TGraph& g, TScaleInfo& si, PlotKind kind, const TPlotSeries& s, const TChartFacts& f) {
  double y1 = si.yMinimum, y2 = si.yMaximum;
  // The density-dependence curves show the level 1 of no change.
  if (si.AutoScale && (kind == pDDR || kind == pDDvital) && (s.RefLine == 1 || s.RefLine == 3)) {
    if (y2 < 1) y2 = 1;
    else if (y1 > 1) y1 = 1;
  }
  AxesAndLabels(si, g, si.xMinimum, y1, si.xMaximum, y2);
  g.PrePlot();
  DrawContent(g, kind, s, si, f);
  g.PostPlot();
  DrawTexts(g, kind, s, f);
}

}  // namespace vostrel
