#pragma once
// Chart files: the chart of one kind of a model saved as an SVG document (a text-only kind as
// its text page, as large as its text), and the charts of the main result kinds of a run,
// saved into a folder after a batch run. A file is written whole or not at all.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "report/chart/chart_drawing.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;
struct TScaleInfo;

inline constexpr double kChartFileWidth = 800, kChartFileHeight = 600;

// Draws `kind` with the chart settings `scaleInfo` (see DrawKind; with `overlays`, see
// DrawKindCompared) and saves it as `path`. False, writing nothing, when the kind cannot be
// shown; raises EInOutError (the old file left intact) when the file cannot be written.
bool SaveChartSvg(TVostrel& model, TPlotSettings& settings, TScaleInfo& scaleInfo, PlotKind kind,
                  const std::string& path, const TChartOptions& options, const std::string& label = {},
                  std::span<const TChartOverlay> overlays = {});

// The same chart as an SVG document in `document`, for a caller that keeps it in memory (a
// script); false, `document` untouched, when the kind cannot be shown.
bool ChartSvgDocument(TVostrel& model, TPlotSettings& settings, TScaleInfo& scaleInfo, PlotKind kind,
                      const TChartOptions& options, std::string& document, const std::string& label = {},
                      std::span<const TChartOverlay> overlays = {});

// A chart of the file size drawn by `draw` into its whole area on a white ground and saved as
// `path` with its title; raises EInOutError (the old file left intact).
void SaveChartDrawing(const std::string& title, const std::string& path,
                      const std::function<void(TCanvas& canvas, const TRectD& rect)>& draw);
// The same chart as an SVG document, for a caller that writes it into a folder of its own.
std::string ChartDrawingDocument(const std::string& title,
                                 const std::function<void(TCanvas& canvas, const TRectD& rect)>& draw);

// The charts of a run written by a batch: the kind and its file name.
struct TBatchChart {
  PlotKind Kind;
  const char* Filename;
  uint32_t Index;  // all populations, the first population, no pooling
};
// Trajectory summary, interval and terminal extinction and explosion risks, time to
// quasi-extinction, final stage abundances, occupancy, and harvest.
const std::vector<TBatchChart>& BatchCharts();

// Writes the chart of every batch kind into `folder` (the harvest only when the model has a
// harvest), with the kinds' own settings at the chart's index, and no messages. A kind that cannot be shown (too
// few replications, one stage) gets no file, and an older file of its name is removed, so
// that the folder never mixes charts of different runs. Returns the files written; raises
// EInOutError for a file that cannot be written.
std::vector<std::string> SaveBatchCharts(TVostrel& model, TPlotSettings& settings, const std::string& folder,
                                         const TChartOptions& options);

}  // namespace vostrel
