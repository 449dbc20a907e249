/*
 * Builds the sweep and sensitivity charts from finished study rows and hands each one to
 * SaveChartDrawing with a drawing callback. SweepChartFiles and SaveSweepCharts share
 * SweepChartFile, so the names a tool checks before running are the files a sweep may write. Each
 * sweep chart puts the first axis on X and groups rows into lines by the values of the other axes.
 * The tornado chart sets each parameter's low and high expected minimum against the base run.
 */
#include "scenario/scenario_charts.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "report/chart/chart_file.h"
#include "report/chart/line_chart.h"
#include "report/chart/tornado_chart.h"

namespace vostrel {

namespace {

// Six significant digits keep a series label short: 0.1 stays "0.1" and 1234567 becomes
// "1.23457e+06".
std::string Short(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

// A sweep's chart of one measure; the threshold is the model's own setting, the same in every row.
std::string SweepChartFile(const std::string& prefix, const std::string& measure) {
  return measure == "Threshold" ? std::string() : prefix + "-" + measure + ".svg";
}

}  // namespace

std::vector<std::string> SweepChartFiles(const std::string& prefix) {
  std::vector<std::string> files;
  for (const std::string& m : MeasureNames())
    if (std::string file = SweepChartFile(prefix, m); !file.empty()) files.push_back(file);
  return files;
}

std::vector<std::string> SaveSweepCharts(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows,
                                         const std::string& prefix, const TChartColors& colors) {
  std::vector<std::string> written;
  // Without axes there is no first parameter to plot against, so nothing is written.
  if (axes.empty()) return written;
  const std::vector<std::string>& names = MeasureNames();
  for (std::size_t m = 0; m < names.size(); ++m) {
    const std::string path = SweepChartFile(prefix, names[m]);
    if (path.empty()) continue;
    TLineChart chart;
    chart.Title = names[m] + " against " + axes[0].Parameter.Text();
    chart.XLabel = axes[0].Parameter.Text();
    chart.YLabel = names[m];
    // One line per combination of the other parameters, in the order the rows give them.
    std::map<std::vector<double>, std::size_t> lineOf;
    bool any = false;
    for (const TScenarioRow& r : rows) {
      // Values[0] is the X value and the rest identify the line; a key such as {2, 0.5} maps to
      // the index of the series made when that key first appeared.
      const std::vector<double> others(r.Values.begin() + 1, r.Values.end());
      auto [it, added] = lineOf.try_emplace(others, chart.Series.size());
      if (added) {
        TLineChartSeries s;
        for (std::size_t a = 1; a < axes.size(); ++a)
          s.Label += (a > 1 ? ", " : "") + axes[a].Parameter.Text() + "=" + Short(r.Values[a]);
        chart.Series.push_back(s);
      }
      // MeasureValues follows the order of MeasureNames, so index m picks this chart's measure;
      // NaN values are pushed too.
      const double y = MeasureValues(r.Measures)[m];
      any = any || std::isfinite(y);
      chart.Series[it->second].X.push_back(r.Values[0]);
      chart.Series[it->second].Y.push_back(y);
    }
    // A measure that is NaN in every row (MeanHarvest without a harvest) writes no file, so the
    // returned list can be shorter than SweepChartFiles.
    if (!any) continue;
    SaveChartDrawing(chart.Title, path, [&](TCanvas& c, const TRectD& rect) { DrawLineChart(c, rect, chart, colors); });
    written.push_back(path);
  }
  return written;
}

void SaveTornadoChart(const TSensitivityResult& result, const std::string& path, const TChartColors& colors) {
  TTornadoChart chart;
  chart.Title = "Sensitivity of the expected minimum abundance";
  chart.XLabel = "Expected minimum abundance";
  char pct[32];
  // result.Change is a fraction, so 0.1 gives the legends "parameter -10%" and "parameter +10%".
  std::snprintf(pct, sizeof pct, "%.4g%%", result.Change * 100);
  chart.LowLegend = std::string("parameter -") + pct;
  chart.HighLegend = std::string("parameter +") + pct;
  chart.Base = result.Base.ExpectedMinimum;
  for (const TSensitivityRow& r : result.Rows)
    chart.Items.push_back({r.Parameter.Text(), r.Low.ExpectedMinimum, r.High.ExpectedMinimum});
  SaveChartDrawing(chart.Title, path, [&](TCanvas& c, const TRectD& rect) { DrawTornadoChart(c, rect, chart, colors); });
}

}  // namespace vostrel
