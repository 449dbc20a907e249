#pragma once
// The tables of the studies: comma-separated lines (a heading line, then a row per scenario
// or parameter, numbers as the shortest text that reads back exactly, a measure the run could
// not give left empty) and a fixed-width text table for the terminal (a measure it could not
// give shown as "-"). The comma-separated lines are written from a table of columns, which the
// scripting surface hands to Python and R as it is, so a script sees the numbers of the file.

#include <string>
#include <vector>

#include "scenario/scenario_study.h"

namespace vostrel {

// One column of a study table: numbers (NaN for a measure the run could not give), or texts
// when IsText.
struct TStudyColumn {
  std::string Name;
  bool IsText = false;
  std::vector<double> Numbers;
  std::vector<std::string> Texts;
};

struct TStudyTable {
  std::vector<TStudyColumn> Columns;
  std::size_t RowCount() const;
};

// The sweep's parameters (headed NAME@WHERE) then the measures, a row per scenario.
TStudyTable SweepTable(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows);
// Rank, Parameter (text), Change, then the low, high and effect of the expected minimum
// abundance and of the interval extinction risk; first the model as saved (rank 0).
TStudyTable SensitivityTable(const TSensitivityResult& result);
// The heading line, then a line per row.
std::vector<std::string> TableCsv(const TStudyTable& table);

std::vector<std::string> SweepCsv(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows);
std::vector<std::string> SweepText(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows);

std::vector<std::string> SensitivityCsv(const TSensitivityResult& result);
std::vector<std::string> SensitivityText(const TSensitivityResult& result);

}  // namespace vostrel
