#pragma once
// TPlotting: computes the data of one result or display kind into its series, with the
// automatic axis ranges of the kind, and writes the kind's numbers report or comma-separated
// report. The charts draw from Series() after a call with OutputKind::DisplayPlot; nothing
// here draws.
//
// The object owns the series buffers (one set, filled by each call) and reads a model and
// the chart settings in use, both owned by the caller; it never changes either. The display
// kinds describe the model as it was last prepared: a caller that changed the model runs
// model preparation (Convert) before it asks for them. Computing a kind happens on one
// thread from start to end.

#include <memory>
#include <string>
#include <vector>

#include "engine/analysis/stage_analysis.h"
#include "results/plot_kind.h"
#include "results/plot_series.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;
struct TScaleInfo;

class TPlotting {
 public:
  TPlotting(const TVostrel& model, const TPlotSettings& settings);
  ~TPlotting();
  TPlotting(const TPlotting&) = delete;
  TPlotting& operator=(const TPlotting&) = delete;

  // Fills the series of kind `i` and updates `scaleInfo` (its ranges, titles and corrected
  // selectors); with DisplayNumbers or MakeCSV appends the report to `strings`. The selector
  // `scaleInfo.Index` names what the kind shows: for the result kinds as each kind says, for
  // the stage-matrix kinds the population (the display windows keep it equal to the
  // population they show). Returns false when the kind cannot be shown; its message is given
  // only when `warn` is set. Kinds whose data are not computed here (the density-dependence,
  // habitat, vital-rate, distance and catastrophe displays and the simulation trajectories)
  // return false without a message.
  bool Plotting(TScaleInfo& scaleInfo, std::vector<std::string>& strings, PlotKind i, OutputKind where, bool warn);

  const TPlotSeries& Series() const { return *FSeries; }
  // The stage-matrix analysis of the last stage-matrix kind (its sensitivities and
  // elasticities among it).
  const TStageAnalysis& Analysis() const { return FAnalysis; }
  const TVostrel& Model() const { return FModel; }
  const TPlotSettings& Settings() const { return FSettings; }

 private:
  bool ResultsAvailable(bool warn);
  bool FillResultKind(TScaleInfo& scaleInfo, PlotKind kind, bool warn);
  void Report(const TScaleInfo& scaleInfo, std::vector<std::string>& strings, PlotKind kind, OutputKind where);

  const TVostrel& FModel;
  const TPlotSettings& FSettings;
  std::unique_ptr<TPlotSeries> FSeries;
  TStageAnalysis FAnalysis;  // of the last stage-matrix kind
};

}  // namespace vostrel
