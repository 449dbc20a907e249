#include "ensemble/ensemble_analysis.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>

#include "ensemble/calibration.h"
#include "ensemble/ensemble_charts.h"
#include "ensemble/global_sensitivity.h"
#include "report/chart/chart_file.h"
#include "report/chart/line_chart.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

namespace fs = std::filesystem;

struct TSampleOutcome {
  bool Ok = false;
  std::string Status;
  std::vector<double> Measures;  // in the study's order; NaN where not given
  double Distance = std::nan("");
  std::vector<double> Curve;     // the interval extinction risk at each of the table's thresholds
};

double NumberOr(const std::string& text) {
  if (text.empty()) return std::nan("");
  try {
    return std::stod(text);
  } catch (const std::exception&) {
    return std::nan("");
  }
}

// The outcome of every sample from the checked rows; the risk curve's columns name their
// thresholds in the heading.
bool ReadOutcomes(const TStudy& study, int total, const std::string& head, const std::map<int, std::string>& rows,
                  const TOutputFolder& folder, std::vector<TSampleOutcome>& outcomes, std::vector<double>& thresholds,
                  std::string& error) {
  outcomes.assign(std::size_t(total), {});
  std::vector<std::size_t> curveColumns;
  const std::vector<std::string> columns = SplitCsvLine(head);
  const std::string risk = kRiskColumn;
  thresholds.clear();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].rfind(risk, 0) == 0) {
      curveColumns.push_back(c);
      thresholds.push_back(NumberOr(columns[c].substr(risk.size())));
    }
  int missing = total;
  for (const auto& [sample, line] : rows) {
    if (sample < 1 || sample > total) continue;
    const std::vector<std::string> f = SplitCsvLine(line);
    TSampleOutcome& o = outcomes[std::size_t(sample - 1)];
    --missing;
    o.Status = f.size() > 1 ? f[1] : std::string();
    o.Ok = o.Status == "ok";
    for (std::size_t m = 0; m < study.Measures.size(); ++m)
      o.Measures.push_back(2 + m < f.size() ? NumberOr(f[2 + m]) : std::nan(""));
    if (study.Observed && 2 + study.Measures.size() < f.size()) o.Distance = NumberOr(f[2 + study.Measures.size()]);
    for (std::size_t c : curveColumns) o.Curve.push_back(c < f.size() ? NumberOr(f[c]) : std::nan(""));
  }
  if (missing > 0) {
    error = folder.File("measures.csv") + ": " + std::to_string(missing) + " of " + std::to_string(total) +
            " samples have not run yet; run the study again to finish them";
    return false;
  }
  return true;
}

void Write(const TOutputFolder& folder, const char* name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  folder.WriteFile(name, text);
}

std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// Each value after a comma, as the tables write numbers.
std::string Numbers(std::initializer_list<double> values) {
  std::string text;
  for (double v : values) text += "," + TableNumberText(v);
  return text;
}

// A field of a table as the report shows it: a number rounded for reading (the table keeps
// every digit), any other text as it is.
std::string ReadingCell(const std::string& field) {
  char* end = nullptr;
  const double x = field.empty() ? 0.0 : std::strtod(field.c_str(), &end);
  return !field.empty() && end == field.c_str() + field.size() ? ReadingNumberText(x) : field;
}

// A table of CSV lines as HTML.
void HtmlTable(std::vector<std::string>& html, const std::string& title, const std::vector<std::string>& csv) {
  html.push_back("<h2>" + Html(title) + "</h2>");
  html.push_back("<table>");
  for (std::size_t r = 0; r < csv.size(); ++r) {
    std::string row = "<tr>";
    for (const std::string& cell : SplitCsvLine(csv[r]))
      row += r == 0 ? "<th>" + Html(cell) + "</th>" : "<td>" + Html(ReadingCell(cell)) + "</td>";
    html.push_back(row + "</tr>");
  }
  html.push_back("</table>");
}

}  // namespace

// The bootstrap resamples of the Sobol indices' intervals.
constexpr int kSobolResamples = 500;

std::vector<std::string> EnsembleAnalysisNames(const TStudy& study) {
  std::vector<std::string> names{"sensitivity.csv", "sobol.csv", "accepted.csv", "posterior.csv",
                                 "posterior_histograms.csv", "risk_curve.csv", "risk_curve.svg", "report.htm"};
  for (std::string& chart : EnsembleChartNames(study)) names.push_back(std::move(chart));
  return names;
}

bool WriteEnsembleAnalyses(const TStudy& study, const TEnsembleSamples& samples, const std::string& head,
                           const std::map<int, std::string>& rows, const TOutputFolder& folder, std::string& error) {
  const int total = int(samples.Values.size());
  std::vector<TSampleOutcome> outcomes;
  std::vector<double> thresholds;
  if (!ReadOutcomes(study, total, head, rows, folder, outcomes, thresholds, error)) return false;
  const std::size_t k = study.Parameters.size();
  int ok = 0;
  for (const TSampleOutcome& o : outcomes) ok += o.Ok ? 1 : 0;
  std::vector<std::string> html{"<!DOCTYPE html>", "<html><head><meta charset=\"utf-8\"><title>Ensemble study " +
                                                       Html(fs::path(study.File).filename().string()) + "</title>",
                                "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:"
                                "1.5em}td,th{border:1px solid #bbb;padding:3px 8px;text-align:right}th{background:#eee}"
                                ".warning{color:#a00000}</style></head><body>",
                                "<h1>Ensemble study " + Html(fs::path(study.File).filename().string()) + "</h1>",
                                "<p>Model " + Html(study.Model) + "; " + std::to_string(total) + " samples, " +
                                    std::to_string(ok) + " run, " + std::to_string(total - ok) + " refused.</p>"};
  std::vector<std::string> priors{"Parameter,Distribution"};
  for (const TStudyParameter& p : study.Parameters) priors.push_back(CsvText(p.Name) + "," + CsvText(p.Distribution.Text()));
  HtmlTable(html, "Parameters", priors);
  try {
    // Global sensitivity of every measure.
    std::vector<std::string> sensitivity{"Measure,Parameter,SRC,PRCC,RSquared,Samples,Note"};
    std::vector<std::vector<double>> prcc, measureValues;
    std::vector<std::string> sobol{
        "Measure,Parameter,First,FirstLow,FirstHigh,Total,TotalLow,TotalHigh,Rows,DroppedResamples,Note"};
    // What the reader must know before trusting the indices: a measure that barely varies, and
    // the bootstrap resamples left out of the intervals.
    std::vector<std::string> warnings, dropped;
    for (std::size_t m = 0; m < study.Measures.size(); ++m) {
      std::vector<double> y;
      for (const TSampleOutcome& o : outcomes) y.push_back(o.Ok ? o.Measures[m] : std::nan(""));
      const std::string note = VariationWarning(OutcomeVariation(y));
      if (!note.empty()) warnings.push_back(study.Measures[m] + " " + note + ".");
      const TRegressionSensitivity r = RegressionSensitivity(samples.Values, y);
      prcc.push_back(r.Prcc);
      measureValues.push_back(y);
      for (std::size_t p = 0; p < k; ++p)
        sensitivity.push_back(study.Measures[m] + "," + CsvText(study.Parameters[p].Name) +
                              Numbers({r.Src[p], r.Prcc[p], r.RSquared}) + "," + std::to_string(r.Samples) + "," +
                              CsvText(note));
      if (study.Design == TStudyDesign::Saltelli) {
        const TSobolSensitivity s = SobolSensitivity(samples.Saltelli, y, kSobolResamples, study.Seed);
        for (std::size_t p = 0; p < k; ++p) {
          const TSobolIndex& i = s.Index[p];
          sobol.push_back(study.Measures[m] + "," + CsvText(study.Parameters[p].Name) +
                          Numbers({i.First, i.FirstLow, i.FirstHigh, i.Total, i.TotalLow, i.TotalHigh}) + "," +
                          std::to_string(s.Rows) + "," + std::to_string(s.Dropped) + "," + CsvText(note));
        }
        const std::string why = " bootstrap resamples were dropped, the measure being the same in all their rows; ";
        if (s.Resamples > 0 && s.Dropped == s.Resamples)
          dropped.push_back(study.Measures[m] + ": all " + std::to_string(s.Resamples) + why + "it has no intervals.");
        else if (s.Dropped > 0)
          dropped.push_back(study.Measures[m] + ": " + std::to_string(s.Dropped) + " of the " +
                            std::to_string(s.Resamples) + why + "its intervals come from the other " +
                            std::to_string(s.Resamples - s.Dropped) + ".");
      }
    }
    Write(folder, "sensitivity.csv", sensitivity);
    for (const std::string& w : warnings) html.push_back("<p class=\"warning\">Warning: " + Html(w) + "</p>");
    HtmlTable(html, "Global sensitivity (standardised regression and partial rank correlation coefficients)", sensitivity);
    const std::vector<std::string> charts = SaveEnsembleCharts(study, prcc, samples.Values, measureValues, folder);
    if (!charts.empty()) {
      html.push_back("<h2>Charts</h2><p>");
      for (const std::string& chart : charts) html.push_back("<img src=\"" + Html(chart) + "\" width=\"480\" alt=\"" + Html(chart) + "\">");
      html.push_back("</p>");
    }
    if (study.Design == TStudyDesign::Saltelli) {
      Write(folder, "sobol.csv", sobol);
      HtmlTable(html, "Sobol indices with bootstrap 95% intervals", sobol);
      for (const std::string& d : dropped) html.push_back("<p class=\"warning\">" + Html(d) + "</p>");
    }
    if (study.Observed) {
      std::vector<double> distances;
      for (const TSampleOutcome& o : outcomes) distances.push_back(o.Ok ? o.Distance : std::nan(""));
      const TAcceptance a = RejectionAbc(distances, study.Observed->Accept, study.Observed->Tolerance);
      std::string head = "Sample,Distance,Weight";
      for (const TStudyParameter& p : study.Parameters) head += "," + CsvText(p.Name);
      for (const std::string& m : study.Measures) head += "," + m;
      std::vector<std::string> accepted{head};
      for (std::size_t i = 0; i < a.Accepted.size(); ++i) {
        const int s = a.Accepted[i];
        std::string line = std::to_string(s + 1) + Numbers({distances[std::size_t(s)], a.Weight[i]});
        for (double v : samples.Values[std::size_t(s)]) line += "," + TableNumberText(v);
        for (double v : outcomes[std::size_t(s)].Measures) line += "," + TableNumberText(v);
        accepted.push_back(line);
      }
      Write(folder, "accepted.csv", accepted);
      std::vector<std::string> posterior{"Quantity,Mean,SD,Low95,Median,High95"};
      std::vector<std::string> histograms{"Parameter,From,To,Density"};
      auto summarise = [&](const std::string& name, const std::vector<double>& values, bool histogram) {
        const TPosteriorSummary s = SummarisePosterior(values, a.Weight);
        posterior.push_back(CsvText(name) + Numbers({s.Mean, s.SD, s.Low, s.Median, s.High}));
        if (histogram)
          for (std::size_t b = 0; b < s.Density.size(); ++b)
            histograms.push_back(CsvText(name) + Numbers({s.Edges[b], s.Edges[b + 1], s.Density[b]}));
      };
      for (std::size_t p = 0; p < k; ++p) {
        std::vector<double> values;
        for (int s : a.Accepted) values.push_back(samples.Values[std::size_t(s)][p]);
        summarise(study.Parameters[p].Name, values, true);
      }
      // The measures of the accepted ensemble: the risks that carry the parameters' uncertainty.
      for (std::size_t m = 0; m < study.Measures.size(); ++m) {
        std::vector<double> values;
        for (int s : a.Accepted) values.push_back(outcomes[std::size_t(s)].Measures[m]);
        summarise(study.Measures[m], values, false);
      }
      Write(folder, "posterior.csv", posterior);
      Write(folder, "posterior_histograms.csv", histograms);
      html.push_back("<h2>Calibration</h2><p>" + std::to_string(a.Accepted.size()) +
                     " samples kept (distance at most " + ReadingNumberText(a.Cutoff) + "), weighted by the Epanechnikov kernel "
                     "of their distance; accepted.csv lists them.</p>");
      HtmlTable(html, "Posterior of the parameters and of the measures of the accepted samples", posterior);
    }
    // The ensemble's interval extinction risk curve: the weighted mean and 95% range over the
    // accepted samples (with observations), else over every sample that ran.
    std::vector<int> members;
    std::vector<double> weights;
    if (study.Observed) {
      std::vector<double> distances;
      for (const TSampleOutcome& o : outcomes) distances.push_back(o.Ok ? o.Distance : std::nan(""));
      const TAcceptance a = RejectionAbc(distances, study.Observed->Accept, study.Observed->Tolerance);
      members = a.Accepted;
      weights = a.Weight;
    } else {
      for (int i = 0; i < total; ++i)
        if (outcomes[std::size_t(i)].Ok) members.push_back(i);
      weights.assign(members.size(), members.empty() ? 0.0 : 1.0 / double(members.size()));
    }
    if (!members.empty() && !thresholds.empty()) {
      std::vector<std::string> curve{"Threshold,Mean,Low95,High95"};
      TLineChart chart;
      chart.Title = std::string("Interval extinction risk of the ") + (study.Observed ? "accepted samples" : "ensemble");
      chart.XLabel = "Threshold";
      chart.YLabel = "Probability";
      chart.Series = {{"Mean", {}, {}}, {"2.5%", {}, {}}, {"97.5%", {}, {}}};
      for (std::size_t t = 0; t < thresholds.size(); ++t) {
        std::vector<double> values;
        for (int i : members) values.push_back(outcomes[std::size_t(i)].Curve[t]);
        const TPosteriorSummary s = SummarisePosterior(values, weights, 1);
        curve.push_back(TableNumberText(thresholds[t]) + Numbers({s.Mean, s.Low, s.High}));
        for (auto& [series, value] : {std::pair{0, s.Mean}, std::pair{1, s.Low}, std::pair{2, s.High}}) {
          chart.Series[std::size_t(series)].X.push_back(thresholds[t]);
          chart.Series[std::size_t(series)].Y.push_back(value);
        }
      }
      Write(folder, "risk_curve.csv", curve);
      folder.WriteFile("risk_curve.svg", ChartDrawingDocument(chart.Title, [&](TCanvas& c, const TRectD& r) {
                         DrawLineChart(c, r, chart, TChartColors{});
                       }));
      html.push_back("<h2>" + Html(chart.Title) + "</h2><p><img src=\"risk_curve.svg\" width=\"480\" alt=\"risk curve\"></p>");
      HtmlTable(html, "The risk curve: weighted mean and 95% range at each threshold", curve);
    }
    html.push_back("</body></html>");
    Write(folder, "report.htm", html);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace vostrel
