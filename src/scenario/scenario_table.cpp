#include "scenario/scenario_table.h"

#include <cmath>
#include <cstdio>

#include "util/strutil.h"

namespace vostrel {

namespace {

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

std::size_t TStudyTable::RowCount() const {
  if (Columns.empty()) return 0;
  return Columns.front().IsText ? Columns.front().Texts.size() : Columns.front().Numbers.size();
}

TStudyTable SweepTable(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows) {
  TStudyTable table;
  for (const TSweepAxis& a : axes) table.Columns.push_back({a.Parameter.Text(), false, {}, {}});
  for (const std::string& n : MeasureNames()) table.Columns.push_back({n, false, {}, {}});
  for (const TScenarioRow& r : rows) {
    std::vector<double> cells = r.Values;
    for (double v : MeasureValues(r.Measures)) cells.push_back(v);
    for (std::size_t c = 0; c < cells.size(); ++c) table.Columns[c].Numbers.push_back(cells[c]);
  }
  return table;
}

std::vector<std::string> SweepCsv(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows) {
  return TableCsv(SweepTable(axes, rows));
}

TStudyTable SensitivityTable(const TSensitivityResult& r) {
  TStudyTable table;
  for (const char* name : {"Rank", "Parameter", "Change", "ExpectedMinimumLow", "ExpectedMinimumHigh",
                           "ExpectedMinimumEffect", "IntervalExtinctionRiskLow", "IntervalExtinctionRiskHigh",
                           "IntervalExtinctionRiskEffect"})
    table.Columns.push_back({name, std::string(name) == "Parameter", {}, {}});
  auto add = [&table](double rank, const std::string& parameter, const std::vector<double>& numbers) {
    table.Columns[1].Texts.push_back(parameter);
    table.Columns[0].Numbers.push_back(rank);
    for (std::size_t i = 0; i < numbers.size(); ++i) table.Columns[i + 2].Numbers.push_back(numbers[i]);
  };
  add(0, "model as saved",
      {0, r.Base.ExpectedMinimum, r.Base.ExpectedMinimum, 0, r.Base.IntervalRisk, r.Base.IntervalRisk, 0});
  int rank = 0;
  for (const TSensitivityRow& row : r.Rows)
    add(++rank, row.Parameter.Text(),
        {r.Change, row.Low.ExpectedMinimum, row.High.ExpectedMinimum, row.MinimumEffect, row.Low.IntervalRisk,
         row.High.IntervalRisk, row.RiskEffect});
  return table;
}

std::vector<std::string> TableCsv(const TStudyTable& table) {
  std::vector<std::string> head;
  for (const TStudyColumn& c : table.Columns) head.push_back(c.Name);
  std::vector<std::string> lines{Join(head, ",")};
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    std::vector<std::string> cells;
    for (const TStudyColumn& c : table.Columns) cells.push_back(c.IsText ? c.Texts[r] : TableNumberText(c.Numbers[r]));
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

std::vector<std::string> SensitivityCsv(const TSensitivityResult& r) { return TableCsv(SensitivityTable(r)); }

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
