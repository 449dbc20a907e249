#include "scenario/scenario_table.h"

#include <cmath>
#include <cstdio>

namespace vostrel {

namespace {

std::string Csv(double v) {
  if (std::isnan(v)) return "";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

// A number in `width` columns with up to four significant decimals.
std::string Cell(double v, int width) {
  char buffer[64];
  if (std::isnan(v)) std::snprintf(buffer, sizeof buffer, "%*s", width, "-");
  else std::snprintf(buffer, sizeof buffer, "%*.*g", width, std::fabs(v) >= 1e5 ? 7 : 5, v);
  return buffer;
}

std::string Cell(const std::string& text, int width) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%*s", width, text.c_str());
  return buffer;
}

// The short headings of the text table, in MeasureNames() order.
const std::vector<std::string>& ShortNames() {
  static const std::vector<std::string> names = {"Thresh", "IntRisk", "TerRisk", "ExpMin", "FinalN",
                                                 "Low95",  "High95",  "MedTime", "Harvest"};
  return names;
}

constexpr int kWidth = 10;

std::string Join(const std::vector<std::string>& cells, const std::string& separator) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? separator : "") + cells[i];
  return line;
}

}  // namespace

std::vector<std::string> SweepCsv(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows) {
  std::vector<std::string> head;
  for (const TSweepAxis& a : axes) head.push_back(a.Parameter.Text());
  for (const std::string& n : MeasureNames()) head.push_back(n);
  std::vector<std::string> lines{Join(head, ",")};
  for (const TScenarioRow& r : rows) {
    std::vector<std::string> cells;
    for (double v : r.Values) cells.push_back(Csv(v));
    for (double v : MeasureValues(r.Measures)) cells.push_back(Csv(v));
    lines.push_back(Join(cells, ","));
  }
  return lines;
}

std::vector<std::string> SweepText(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows) {
  std::vector<int> widths;
  std::string head;
  for (const TSweepAxis& a : axes) {
    widths.push_back(std::max(kWidth, int(a.Parameter.Text().size()) + 1));
    head += Cell(a.Parameter.Text(), widths.back());
  }
  for (const std::string& n : ShortNames()) head += Cell(n, kWidth);
  std::vector<std::string> lines{head};
  for (const TScenarioRow& r : rows) {
    std::string line;
    for (std::size_t i = 0; i < r.Values.size(); ++i) line += Cell(r.Values[i], widths[i]);
    for (double v : MeasureValues(r.Measures)) line += Cell(v, kWidth);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> SensitivityCsv(const TSensitivityResult& r) {
  std::vector<std::string> lines{
      "Rank,Parameter,Change,ExpectedMinimumLow,ExpectedMinimumHigh,ExpectedMinimumEffect,"
      "IntervalExtinctionRiskLow,IntervalExtinctionRiskHigh,IntervalExtinctionRiskEffect"};
  lines.push_back("0,model as saved,0," + Csv(r.Base.ExpectedMinimum) + "," + Csv(r.Base.ExpectedMinimum) + ",0," +
                  Csv(r.Base.IntervalRisk) + "," + Csv(r.Base.IntervalRisk) + ",0");
  int rank = 0;
  for (const TSensitivityRow& row : r.Rows)
    lines.push_back(std::to_string(++rank) + "," + row.Parameter.Text() + "," + Csv(r.Change) + "," +
                    Csv(row.Low.ExpectedMinimum) + "," + Csv(row.High.ExpectedMinimum) + "," + Csv(row.MinimumEffect) +
                    "," + Csv(row.Low.IntervalRisk) + "," + Csv(row.High.IntervalRisk) + "," + Csv(row.RiskEffect));
  return lines;
}

std::vector<std::string> SensitivityText(const TSensitivityResult& r) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "Each parameter scaled by %.4g and %.4g, one at a time.", 1 - r.Change,
                1 + r.Change);
  std::vector<std::string> lines{buffer};
  lines.push_back("Model as saved: expected minimum abundance " + Cell(r.Base.ExpectedMinimum, 0) +
                  ", interval extinction risk " + Cell(r.Base.IntervalRisk, 0));
  lines.emplace_back();
  lines.push_back(Cell("Rank", 4) + "  " + std::string("Parameter") + std::string(13, ' ') + Cell("ExpMin-", kWidth) +
                  Cell("ExpMin+", kWidth) + Cell("Effect", kWidth) + Cell("IntRisk-", kWidth) +
                  Cell("IntRisk+", kWidth) + Cell("Effect", kWidth));
  int rank = 0;
  for (const TSensitivityRow& row : r.Rows) {
    std::snprintf(buffer, sizeof buffer, "%4d  %-22s", ++rank, row.Parameter.Text().c_str());
    lines.push_back(buffer + Cell(row.Low.ExpectedMinimum, kWidth) + Cell(row.High.ExpectedMinimum, kWidth) +
                    Cell(row.MinimumEffect, kWidth) + Cell(row.Low.IntervalRisk, kWidth) +
                    Cell(row.High.IntervalRisk, kWidth) + Cell(row.RiskEffect, kWidth));
  }
  return lines;
}

}  // namespace vostrel
