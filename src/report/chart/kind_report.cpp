#include "report/chart/kind_report.h"

#include "report/chart/chart_drawing.h"
#include "report/chart/kind_series.h"
#include "results/scale_info.h"

namespace vostrel {

bool KindReport(TVostrel& model, TPlotSettings& settings, PlotKind kind, bool csv, std::vector<std::string>& lines,
                bool warn) {
  TScaleInfo copy = settings[kind];
  TKindSeries data(model, settings);
  return data.Compute(copy, kind, ChartPopulation(model, copy), csv ? OutputKind::MakeCSV : OutputKind::DisplayNumbers,
                      lines, warn);
}

}  // namespace vostrel
