#include "report/chart/chart_file.h"

#include <algorithm>
#include <cstdio>

#include "model/vostrel.h"
#include "report/chart/kind_chart.h"
#include "report/chart/svg_canvas.h"
#include "report/chart/text_page.h"
#include "results/scale_info.h"
#include "util/filenames.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

bool HasHarvest(TVostrel& model) {
  for (int i = 1; i <= model.PopManList.Count(); ++i) {
    const TPopMan& action = model.PopManList.Items(i);
    if (action.Manage == PopManageKind::Harvest && !action.Ignored(model.MaxDur)) return true;
  }
  return false;
}

}  // namespace

bool ChartSvgDocument(TVostrel& model, TPlotSettings& settings, TScaleInfo& si, PlotKind kind,
                      const TChartOptions& options, std::string& document, const std::string& label,
                      std::span<const TChartOverlay> overlays) {
  if (IsTextOnlyKind(kind)) {
    std::vector<std::string> lines;
    if (!TextPageLines(model, settings, si, kind, lines, options.Warn)) return false;
    const TRectD extent = TextPageExtent(lines);
    TSvgCanvas svg(std::max(extent.Width(), kChartFileWidth), std::max(extent.Height(), kChartFileHeight));
    svg.SetTitle(InitialOut()[kind].Title, "QUARN Vostrel");
    svg.Fill(clWhite);
    DrawTextPage(svg, {0, 0, svg.Width(), svg.Height()}, lines);
    document = svg.Document();
    return true;
  }
  TSvgCanvas svg(kChartFileWidth, kChartFileHeight);
  svg.Fill(clWhite);
  if (!DrawKindCompared(model, settings, si, kind, svg, {0, 0, kChartFileWidth, kChartFileHeight}, options, label,
                        overlays))
    return false;
  svg.SetTitle(si.Title, "QUARN Vostrel");
  document = svg.Document();
  return true;
}

bool SaveChartSvg(TVostrel& model, TPlotSettings& settings, TScaleInfo& si, PlotKind kind, const std::string& path,
                  const TChartOptions& options, const std::string& label, std::span<const TChartOverlay> overlays) {
  std::string document;
  if (!ChartSvgDocument(model, settings, si, kind, options, document, label, overlays)) return false;
  SafeWriteFile(path, document);
  return true;
}

const std::vector<TBatchChart>& BatchCharts() {
  static const std::vector<TBatchChart> charts = {
      {pTraj, "Abund.svg", 0},         {pIntExt, "IntExtRisk.svg", 0}, {pTerExt, "TerExtRisk.svg", 0},
      {pIntExp, "IntExpRisk.svg", 0},  {pTerExp, "TerExpRisk.svg", 0}, {pTimExt, "QuasiExt.svg", 1},
      {pStages, "FinalStageN.svg", 1}, {pOcc, "VostrelOcc.svg", 0},    {pHarv, "Harvest.svg", 0},
  };
  return charts;
}

std::vector<std::string> SaveBatchCharts(TVostrel& model, TPlotSettings& settings, const std::string& folder,
                                         const TChartOptions& options) {
  std::vector<std::string> written;
  TChartOptions quiet = options;
  quiet.Warn = false;
  const bool harvest = HasHarvest(model);
  for (const TBatchChart& chart : BatchCharts()) {
    const std::string path = MergeDirAndFilename(folder, chart.Filename);
    TScaleInfo si = settings[chart.Kind];
    si.Index = chart.Index;
    if ((chart.Kind != pHarv || harvest) && SaveChartSvg(model, settings, si, chart.Kind, path, quiet))
      written.push_back(path);
    else
      std::remove(path.c_str());
  }
  return written;
}

std::string ChartDrawingDocument(const std::string& title,
                                 const std::function<void(TCanvas& canvas, const TRectD& rect)>& draw) {
  TSvgCanvas svg(kChartFileWidth, kChartFileHeight);
  svg.Fill(clWhite);
  draw(svg, TRectD{0, 0, kChartFileWidth, kChartFileHeight});
  svg.SetTitle(title, "QUARN Vostrel");
  return svg.Document();
}

void SaveChartDrawing(const std::string& title, const std::string& path,
                      const std::function<void(TCanvas& canvas, const TRectD& rect)>& draw) {
  SafeWriteFile(path, ChartDrawingDocument(title, draw));
}

}  // namespace vostrel
