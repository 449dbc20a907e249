#include "report/chart/chart_drawing.h"

#include <algorithm>
#include <memory>

#include "model/vostrel.h"
#include "report/chart/chart_routines.h"
#include "report/chart/graph.h"
#include "report/chart/kind_chart.h"
#include "report/chart/kind_index.h"
#include "report/chart/kind_series.h"
#include "report/chart/text_page.h"
#include "report/chart/trajectory_graph.h"
#include "results/plot_series.h"
#include "results/report_header.h"
#include "results/scale_info.h"
#include "util/output.h"

namespace vostrel {

namespace {

// The population the chart names: the one shown, or the one of the result kind's Index.
TChartFacts Facts(TVostrel& model, const TScaleInfo& si, PlotKind kind, int population) {
  TChartFacts f;
  if (ShowsOnePopulation(kind)) f.Population = population;
  else if (kind == pHabitat || kind == pTraj || kind == pStages || kind == pAveStage) f.Population = int(si.Index);
  if (f.Population > model.Pops) f.Population = 0;
  if (f.Population > 0) f.PopulationName = model.PopList.Items(f.Population).Name.str();
  f.Replication = model.Replication;
  f.StepSize = model.StepSize;
  f.Pooled = IsResultKind(kind) && si.Index >= 2 ? si.Index : 1;
  f.Stages = StageChoiceText(model, si, kind);
  return f;
}

TGraph MakeGraph(TCanvas& canvas, const TRectD& rect, const TChartOptions& o) {
  TGraph graph;
  graph.SetCanvas(&canvas);
  graph.DefGraphWindow(rect.left, rect.top, rect.right, rect.bottom);
  graph.SetColors(o.Colors);
  graph.SetMonochrome(o.Monochrome);
  return graph;
}

bool DrawTrajectoryFrame(TVostrel& model, TScaleInfo& si, TCanvas& canvas, const TRectD& rect,
                         const TChartOptions& o) {
  if (model.State != StateType::SimResult) {
    if (o.Warn)
      ErrorMsg(std::string("Graph not available ") +
               (model.State == StateType::InputD ? "(no simulation results)" : "(error in input data)"));
    return false;
  }
  TGraph graph = MakeGraph(canvas, rect, o);
  DrawTrajectoryAxes(model, graph, si, model.Replication);
  return true;
}

}  // namespace

int ChartPopulation(const TVostrel& model, const TScaleInfo& si) {
  return si.Index == 0 ? model.PopIndex : int(si.Index);
}

bool TextPageLines(TVostrel& model, TPlotSettings& settings, TScaleInfo& si, PlotKind kind,
                   std::vector<std::string>& lines, bool warn) {
  TKindSeries data(model, settings);
  return data.Compute(si, kind, ChartPopulation(model, si), OutputKind::DisplayNumbers, lines, warn);
}

bool DrawKind(TVostrel& model, TPlotSettings& settings, TScaleInfo& si, PlotKind kind, TCanvas& canvas,
              const TRectD& rect, const TChartOptions& o) {
  if (kind == pSimTrajectories) return DrawTrajectoryFrame(model, si, canvas, rect, o);
  if (IsTextOnlyKind(kind)) {
    std::vector<std::string> lines;
    if (!TextPageLines(model, settings, si, kind, lines, o.Warn)) return false;
    DrawTextPage(canvas, rect, lines);
    return true;
  }
  const int population = ChartPopulation(model, si);
  TKindSeries data(model, settings);
  std::vector<std::string> none;
  if (!data.Compute(si, kind, population, OutputKind::DisplayPlot, none, o.Warn)) return false;
  if (ShowsOnePopulation(kind)) si.Index = uint32_t(population);
  TGraph graph = MakeGraph(canvas, rect, o);
  DrawSeriesChart(graph, si, kind, data.Series(), Facts(model, si, kind, population));
  if (si.AutoScale) {
    TScaleInfo& stored = settings[kind];
    stored.xMinimum = si.xMinimum;
    stored.yMinimum = si.yMinimum;
    stored.xMaximum = si.xMaximum;
    stored.yMaximum = si.yMaximum;
    WidenForNextOpening(kind, stored);
  }
  return true;
}

namespace {

// The overlays' colours: apart from the main line's blue, and told apart by readers with the
// common colour-vision deficiencies (Okabe and Ito's set, then a dark grey and a dark green).
// Vermillion comes late: the first runs should not be taken for the red of the bands.
constexpr TColor kOverlayColors[] = {{0x00, 0x9E, 0x73}, {0xE6, 0x9F, 0x00}, {0xCC, 0x79, 0xA7},
                                     {0x56, 0xB4, 0xE9}, {0x00, 0x00, 0x00}, {0xD5, 0x5E, 0x00},
                                     {0x55, 0x55, 0x55}, {0x11, 0x77, 0x33}};

using TLegend = std::vector<std::pair<std::string, TColor>>;

constexpr double kLegendLine = 14;

// Without font metrics: a generous width per character of the 8-point face, and the line's
// sample before the text.
double LegendEntryWidth(const std::string& label) { return 30 + 6.0 * double(label.size()) + 18; }

// The legend's rows when its entries stand side by side across `width`.
int LegendRows(const TLegend& entries, double width) {
  int rows = entries.empty() ? 0 : 1;
  double x = 0;
  for (const auto& e : entries) {
    const double w = LegendEntryWidth(e.first);
    if (x > 0 && x + w > width) {
      ++rows;
      x = 0;
    }
    x += w;
  }
  return rows;
}

// Below the chart, in a band of its own, so that it covers neither the curves nor the
// chart's titles.
void DrawLegend(TCanvas& canvas, const TRectD& band, const TLegend& entries) {
  TTextStyle text;
  text.Size = 8;
  text.Vertical = TVerticalAlign::Center;
  const double left = band.left + 20, right = band.right - 20;
  double x = left, y = band.top + kLegendLine / 2 + 2;
  for (const auto& [label, color] : entries) {
    const double w = LegendEntryWidth(label);
    if (x > left && x + w > right) {
      x = left;
      y += kLegendLine;
    }
    canvas.Line(TPointD{x, y}, TPointD{x + 22, y}, TPen{color, 2});
    canvas.Text(TPointD{x + 28, y}, label, text);
    x += w;
  }
}

}  // namespace

TColor OverlayColor(std::size_t k) { return kOverlayColors[k % std::size(kOverlayColors)]; }

bool DrawKindCompared(TVostrel& model, TPlotSettings& settings, TScaleInfo& si, PlotKind kind, TCanvas& canvas,
                      const TRectD& rect, const TChartOptions& o, const std::string& label,
                      std::span<const TChartOverlay> overlays) {
  if (overlays.empty() || kind == pSimTrajectories || IsTextOnlyKind(kind))
    return DrawKind(model, settings, si, kind, canvas, rect, o);
  const int population = ChartPopulation(model, si);
  TKindSeries data(model, settings);
  std::vector<std::string> none;
  if (!data.Compute(si, kind, population, OutputKind::DisplayPlot, none, o.Warn)) return false;
  if (ShowsOnePopulation(kind)) si.Index = uint32_t(population);
  // The other runs' series of the same kind and selection; automatic axes widen to hold them.
  std::vector<std::unique_ptr<TKindSeries>> others;
  std::vector<std::string> labels;
  for (const TChartOverlay& overlay : overlays) {
    if (!overlay.Model || !overlay.Settings) continue;
    TScaleInfo own = si;
    auto series = std::make_unique<TKindSeries>(*overlay.Model, *overlay.Settings);
    if (!series->Compute(own, kind, ChartPopulation(*overlay.Model, own), OutputKind::DisplayPlot, none, false)) continue;
    if (si.AutoScale) {
      si.xMinimum = std::min(si.xMinimum, own.xMinimum);
      si.yMinimum = std::min(si.yMinimum, own.yMinimum);
      si.xMaximum = std::max(si.xMaximum, own.xMaximum);
      si.yMaximum = std::max(si.yMaximum, own.yMaximum);
    }
    others.push_back(std::move(series));
    labels.push_back(overlay.Label);
  }
  TLegend legend{{label, PaletteColor(o.Monochrome ? 0 : o.Colors.mcolor)}};
  for (std::size_t k = 0; k < others.size(); ++k)
    legend.emplace_back(labels[k], o.Monochrome ? clBlack : OverlayColor(k));
  // The chart above, the legend in a band below it.
  const double legendHeight = kLegendLine * LegendRows(legend, rect.Width() - 40) + 8;
  const TRectD chartRect{rect.left, rect.top, rect.right, rect.bottom - legendHeight};
  TGraph graph = MakeGraph(canvas, chartRect, o);
  DrawSeriesChart(graph, si, kind, data.Series(), Facts(model, si, kind, population));
  graph.PrePlot();
  for (std::size_t k = 0; k < others.size(); ++k) {
    const TPlotSeries& s = others[k]->Series();
    const TColor color = o.Monochrome ? clBlack : OverlayColor(k);
    // Monochrome tells the runs apart by the line style.
    const TPenStyle style = o.Monochrome ? TPenStyle(1 + k % 3) : TPenStyle::Solid;
    graph.LinePlotData(s.X.data(), s.YMid.data(), s.Count, color, style);
  }
  graph.PostPlot();
  DrawLegend(canvas, TRectD{rect.left, chartRect.bottom, rect.right, rect.bottom}, legend);
  return true;
}

}  // namespace vostrel
