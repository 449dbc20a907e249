/*
 * Writes each measure's SVG charts into the study's folder and returns their names. The first
 * chart is a tornado of partial rank correlations, with bars sorted by magnitude. Then comes one
 * scatter plot per parameter, drawn over the samples whose measure is finite. EnsembleChartNames
 * builds its names with the same helpers, so the two lists agree on file names.
 */
#include "ensemble/ensemble_charts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "report/chart/chart_file.h"
#include "report/chart/line_chart.h"
#include "report/chart/tornado_chart.h"

namespace vostrel {

namespace {

// A parameter's name as a part of a file name.
std::string Stem(const std::string& name) {
  // Any character other than a letter, digit, '@' or '-' becomes '_', so "a.b c" gives "a_b_c".
  std::string stem;
  for (char c : name) stem += std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '-' ? c : '_';
  return stem;
}

std::string PrccChart(const std::string& measure) { return "prcc-" + measure + ".svg"; }

std::string ScatterChart(const std::string& measure, const std::string& parameter) {
  return "scatter-" + measure + "-" + Stem(parameter) + ".svg";
}

}  // namespace

// Lists the charts of every measure, including those that SaveEnsembleCharts skips for having no
// finite value.
std::vector<std::string> EnsembleChartNames(const TStudy& study) {
  std::vector<std::string> names;
  for (const std::string& measure : study.Measures) {
    names.push_back(PrccChart(measure));
    for (const TStudyParameter& p : study.Parameters) names.push_back(ScatterChart(measure, p.Name));
  }
  return names;
}

std::vector<std::string> SaveEnsembleCharts(const TStudy& study, const std::vector<std::vector<double>>& prcc,
                                            const TDesign& x, const std::vector<std::vector<double>>& y,
                                            const TOutputFolder& folder) {
  std::vector<std::string> written;
  const std::size_t k = study.Parameters.size();
  for (std::size_t m = 0; m < study.Measures.size(); ++m) {
    const std::string& measure = study.Measures[m];
    // A measure with no finite value in any sample writes no charts at all, so the returned list
    // can be shorter than EnsembleChartNames.
    if (std::none_of(y[m].begin(), y[m].end(), [](double v) { return std::isfinite(v); })) continue;
    // The coefficients as bars from 0, the largest effect on top.
    TTornadoChart bars;
    bars.Title = "Partial rank correlation with " + measure;
    bars.XLabel = "PRCC";
    bars.LowLegend = "negative";
    bars.HighLegend = "positive";
    bars.FixedLow = -1;
    bars.FixedHigh = 1;
    std::vector<std::size_t> order(k);
    std::iota(order.begin(), order.end(), 0);
    // A NaN coefficient sizes as -1, below every finite magnitude, so it sorts last. For
    // coefficients 0.3, NaN and -0.7 the order is 2, 0, 1; stable_sort keeps the parameters' order
    // on ties.
    auto size = [&](std::size_t p) { return std::isfinite(prcc[m][p]) ? std::fabs(prcc[m][p]) : -1.0; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return size(a) > size(b); });
    for (std::size_t p : order) {
      const double c = prcc[m][p];
      // A negative coefficient fills only the low side and a positive one only the high side, so 0
      // or NaN draws no bar.
      bars.Items.push_back({study.Parameters[p].Name, c < 0 ? c : std::nan(""), c > 0 ? c : std::nan("")});
    }
    const std::string barsFile = PrccChart(measure);
    folder.WriteFile(barsFile, ChartDrawingDocument(bars.Title, [&](TCanvas& c, const TRectD& r) {
                       DrawTornadoChart(c, r, bars, TChartColors{});
                     }));
    written.push_back(barsFile);
    for (std::size_t p = 0; p < k; ++p) {
      TLineChart scatter;
      scatter.Title = measure + " against " + study.Parameters[p].Name;
      scatter.XLabel = study.Parameters[p].Name;
      scatter.YLabel = measure;
      scatter.Lines = false;
      TLineChartSeries s;
      // x[i] and y[m][i] are the same sample i, and a sample with a non-finite measure adds no
      // point.
      for (std::size_t i = 0; i < x.size(); ++i)
        if (std::isfinite(y[m][i])) {
          s.X.push_back(x[i][p]);
          s.Y.push_back(y[m][i]);
        }
      scatter.Series.push_back(std::move(s));
      const std::string file = ScatterChart(measure, study.Parameters[p].Name);
      folder.WriteFile(file, ChartDrawingDocument(scatter.Title, [&](TCanvas& c, const TRectD& r) {
                         DrawLineChart(c, r, scatter, TChartColors{});
                       }));
      written.push_back(file);
    }
  }
  return written;
}

}  // namespace vostrel
