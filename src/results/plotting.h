#pragma once
// TPlotting: computes the data of one result or display kind into its series, with the
// automatic axis ranges of the kind, and writes the kind's numbers report or comma-separated
// report. The charts draw from Series() after a call with OutputKind::DisplayPlot; nothing
// here draws.
//
// The object owns the series buffers (one set, filled by each call) and works on a model and
// the chart settings in use, both owned by the caller. Computing a kind happens on one thread
// from start to end.

#include <memory>
#include <string>
#include <vector>

#include "engine/stage_analysis.h"
#include "results/plot_kind.h"
#include "results/plot_series.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;
struct TScaleInfo;

class TPlotting {
 public:
  TPlotting(TVostrel& model, TPlotSettings& settings);
  ~TPlotting();
  TPlotting(const TPlotting&) = delete;
  TPlotting& operator=(const TPlotting&) = delete;

  // Fills the series of kind `i` and updates `scaleInfo` (its ranges, titles and corrected
  // selectors); with DisplayNumbers or MakeCSV appends the report to `strings`. Returns false
  // when the kind cannot be shown; its message is given only when `warn` is set. Kinds whose
  // data are not computed here (the density-dependence, habitat, vital-rate, distance and
  // catastrophe displays and the simulation trajectories) return false without a message.
  bool Plotting(TScaleInfo& scaleInfo, std::vector<std::string>& strings, PlotKind i, OutputKind where, bool warn);

  const TPlotSeries& Series() const { return *FSeries; }
  TVostrel& Model() { return FModel; }
  TPlotSettings& Settings() { return FSettings; }

 private:
  bool ResultsAvailable(bool warn);
  bool FillResultKind(TScaleInfo& scaleInfo, PlotKind kind, bool warn);
  void Report(const TScaleInfo& scaleInfo, std::vector<std::string>& strings, PlotKind kind, OutputKind where);

  TVostrel& FModel;
  TPlotSettings& FSettings;
  std::unique_ptr<TPlotSeries> FSeries;
  TStageAnalysis FAnalysis;  // of the last stage-matrix kind
};

}  // namespace vostrel
