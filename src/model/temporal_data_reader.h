#pragma once
// Reading the text of temporal data files, shared by the table classes: the lines of a
// file (UTF-8, or UTF-16 when a byte-order mark says so), numbers written in the regional
// or the internal format, the corrections of values out of range, and the table layout of
// rows of white-space separated words, a shorter row answering its last value for the
// columns it lacks.

#include <cstddef>
#include <string>
#include <vector>

#include "model/temporal_rows.h"

namespace vostrel::temporal_detail {

// The file's lines without line ends and without a byte-order mark. Raises EInOutError
// when the file cannot be read.
std::vector<std::string> ReadTemporalDataLines(const std::string& path);

// Parses a word in the regional format, and failing that in the internal format.
bool ParseTemporalNumber(const std::string& word, double& value);

// Values of 2147483647 or more become 2147483646; a value that is not 0 or more (NaN
// included) becomes `replacement` and sets KFSerror.
double CorrectTemporalValue(double value, double replacement, bool& KFSerror);

// The largest number of words in any line. Raises "Temporal change file NAME is empty"
// when there are no lines or no words at all.
std::size_t TemporalTableColumns(const std::vector<std::string>& lines, const std::string& filename);

// Parses line r of a table into row[1..], corrected; returns the number of values (at least
// 1). Raises EInOutError for an empty line or a word that is not a number.
std::size_t ParseTemporalTableRow(const std::string& line, std::size_t r, const std::string& filename,
                                  bool& KFSerror, std::vector<double>& row);

// Reads a whole table file; `convert` turns each corrected value into a cell.
template <class Cell, class Convert>
TTemporalRows<Cell> ReadTemporalTable(const std::string& filename, bool& KFSerror, Convert convert) {
  const std::vector<std::string> lines = ReadTemporalDataLines(filename);
  const std::size_t cols = TemporalTableColumns(lines, filename);
  TTemporalRows<Cell> data;
  std::vector<double> row(cols + 1);
  std::vector<Cell> cells(cols);
  for (std::size_t r = 1; r <= lines.size(); ++r) {
    const std::size_t count = ParseTemporalTableRow(lines[r - 1], r, filename, KFSerror, row);
    for (std::size_t c = 1; c <= count; ++c) cells[c - 1] = convert(row[c]);
    data.AddRow(cells, count);
  }
  return data;
}

}  // namespace vostrel::temporal_detail
