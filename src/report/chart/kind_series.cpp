#include "report/chart/kind_series.h"

#include "model/vostrel.h"
#include "report/chart/catastrophe_summary.h"
#include "report/chart/display_series.h"
#include "results/axis_ranges.h"
#include "results/csv_report.h"
#include "results/numbers_report.h"
#include "results/plot_series.h"
#include "results/plotting.h"
#include "results/scale_info.h"

namespace vostrel {

TKindSeries::TKindSeries(TVostrel& model, TPlotSettings& settings)
    : FModel(model),
      FSettings(settings),
      FPlotting(std::make_unique<TPlotting>(model, settings)),
      FDisplay(std::make_unique<TPlotSeries>()),
      FLast(FDisplay.get()) {}

TKindSeries::~TKindSeries() = default;

bool TKindSeries::Compute(TScaleInfo& si, PlotKind kind, int population, OutputKind where,
                          std::vector<std::string>& strings, bool warn) {
  if (kind == pCatastr) {
    TDisplayScope scope(FModel);
    PrepareForDisplay(FModel);
    FDisplay->Count = 0;
    if (where == OutputKind::DisplayNumbers) Print(FModel, FSettings, *FDisplay, si, kind, strings);
    else if (where == OutputKind::MakeCSV) MakeCSVReport(FModel, FSettings, *FDisplay, si, kind, strings);
    if (where != OutputKind::NoOutput) ShowCatastr(FModel, strings);
    FLast = FDisplay.get();
    return true;
  }
  // The stage-matrix kinds read their population from the selector; the displays take it
  // explicitly. The model gets its working matrices back afterwards.
  TDisplayScope scope(FModel);
  if (!IsResultKind(kind)) {
    // The habitat change keeps its own selector, where 0 is all populations summed.
    if (population >= 1 && kind != pHabitat) si.Index = uint32_t(population);
    if (!IsModelDisplayKind(kind)) PrepareForDisplay(FModel);  // the stage-matrix kinds read the prepared model
  }
  if (!IsModelDisplayKind(kind)) {
    if (!FPlotting->Plotting(si, strings, kind, where, warn)) return false;
    FLast = &FPlotting->Series();
    return true;
  }
  if (!FillDisplaySeries(FModel, kind, population, si, *FDisplay, warn)) return false;
  AutoAxisRanges(FModel, kind, si, *FDisplay);
  if (where == OutputKind::DisplayNumbers) Print(FModel, FSettings, *FDisplay, si, kind, strings);
  else if (where == OutputKind::MakeCSV) MakeCSVReport(FModel, FSettings, *FDisplay, si, kind, strings);
  FLast = FDisplay.get();
  return true;
}

}  // namespace vostrel
