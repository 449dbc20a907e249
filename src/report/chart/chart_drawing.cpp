#include "report/chart/chart_drawing.h"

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

}  // namespace vostrel
