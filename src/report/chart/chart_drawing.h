#pragma once
// The one entry point that draws any result or display kind of a model onto a canvas: it
// computes the kind's series from the model and its stored results, draws the chart the kind
// has (or, for the text-only kinds, their text page), writes the population line and the
// texts of the kind, and after an automatic chart widens the stored settings of the kind for
// the next opening of the chart settings. The desktop windows, chart files and batch runs
// all draw through it. Runs of other models can be drawn over a chart for comparison.

#include <span>
#include <string>
#include <vector>

#include "report/chart/canvas.h"
#include "report/chart/chart_palette.h"
#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;
struct TScaleInfo;

struct TChartOptions {
  TChartColors Colors;
  bool Monochrome = false;  // everything in black (printers with two colours)
  bool Warn = true;         // give the kinds' messages
};

// The population a display or stage-matrix kind shows: the settings' Index, or the model's
// selection when that is 0.
int ChartPopulation(const TVostrel& model, const TScaleInfo& scaleInfo);

// Draws `kind` into `rect` of `canvas` with the chart settings `scaleInfo` (a copy of the
// kind's settings, whose Index selects the population, time step or pooling; updated with
// what the chart computed). `settings` are the chart settings in use: the report headers read
// them and an automatic chart widens the kind's ranges there. False, with the kind's message
// when asked, when the kind cannot be shown; nothing is drawn then.
bool DrawKind(TVostrel& model, TPlotSettings& settings, TScaleInfo& scaleInfo, PlotKind kind, TCanvas& canvas,
              const TRectD& rect, const TChartOptions& options);

// The same kind of another run, drawn over a chart for comparison.
struct TChartOverlay {
  TVostrel* Model = nullptr;         // not owned; holds that run's results
  TPlotSettings* Settings = nullptr;  // not owned; its chart settings
  std::string Label;                  // its legend entry (the model file's name)
};

// The colour of the k-th overlay (0-based; the colours repeat after eight).
TColor OverlayColor(std::size_t k);

// `kind` as DrawKind draws it, with the main curve of each overlay's run of the same kind and
// selection over it, on axes that hold them all, and a legend that names `label` (this model)
// and the overlays in their colours. Overlays that cannot show the kind are left out; without
// any, and for the text-only kinds, this is DrawKind.
bool DrawKindCompared(TVostrel& model, TPlotSettings& settings, TScaleInfo& scaleInfo, PlotKind kind, TCanvas& canvas,
                      const TRectD& rect, const TChartOptions& options, const std::string& label,
                      std::span<const TChartOverlay> overlays);

// The lines of a text-only kind (IsTextOnlyKind): its numbers report. False when the kind
// cannot be shown.
bool TextPageLines(TVostrel& model, TPlotSettings& settings, TScaleInfo& scaleInfo, PlotKind kind,
                   std::vector<std::string>& lines, bool warn);

}  // namespace vostrel
