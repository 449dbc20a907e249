#pragma once
// TKindSeries: the series (and, when asked, the report lines) of any kind, for a chart or a
// text page. The result kinds and the stage-matrix kinds come from the results' TPlotting;
// the model displays and the catastrophe summary are computed in this folder. This is the one
// place where the chart layer meets TPlotting and the report writers, so that a change of
// their interfaces touches only Compute().
//
// The object owns one set of series buffers (besides those of the TPlotting it keeps) and
// works on a model and chart settings owned by the caller.

#include <memory>
#include <string>
#include <vector>

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
class TPlotSettings;
class TPlotting;
struct TScaleInfo;
struct TPlotSeries;

class TKindSeries {
 public:
  TKindSeries(TVostrel& model, TPlotSettings& settings);
  ~TKindSeries();
  TKindSeries(const TKindSeries&) = delete;
  TKindSeries& operator=(const TKindSeries&) = delete;

  // Fills the series of `kind` with the automatic ranges in `scaleInfo`; `population` is the
  // population of the displays and the stage-matrix kinds (the result kinds take theirs from
  // `scaleInfo`). With DisplayNumbers or MakeCSV the kind's report is appended to `strings`
  // (the catastrophe summary after the header for pCatastr). The model's PopIndex and working
  // matrices are left as they were. False when the kind cannot be shown (its message only
  // with `warn`).
  bool Compute(TScaleInfo& scaleInfo, PlotKind kind, int population, OutputKind where,
               std::vector<std::string>& strings, bool warn);

  // The series of the last successful Compute.
  const TPlotSeries& Series() const { return *FLast; }

 private:
  TVostrel& FModel;
  TPlotSettings& FSettings;
  std::unique_ptr<TPlotting> FPlotting;
  std::unique_ptr<TPlotSeries> FDisplay;  // the model displays' series
  const TPlotSeries* FLast;
};

}  // namespace vostrel
