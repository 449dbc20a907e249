#include "model/double_matrix.h"

#include <algorithm>
#include <utility>

#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

void CheckCount(uint32_t count, const char* what) {
  if (count > TCDoubleMatrix::MaxRowsOrColumns)
    throw ERangeError(std::string(what) + " must be " + std::to_string(TCDoubleMatrix::MaxRowsOrColumns) +
                      " or less.");
}

}  // namespace

TCDoubleMatrix::TCDoubleMatrix() : TCDoubleMatrix(100, 100) {}

TCDoubleMatrix::TCDoubleMatrix(uint32_t rows, uint32_t cols) {
  CheckCount(rows, "Rows");
  CheckCount(cols, "Columns");
  FRows = rows;
  FColumns = cols;
  FData.resize(rows, cols, 0.0);
}

void TCDoubleMatrix::CheckCell(uint32_t row, uint32_t col) const {
  if (row < 1 || row > FRows || col < 1 || col > FColumns) throw ERangeError("Row or column out of range");
}

double TCDoubleMatrix::RCCells(uint32_t row, uint32_t col) const {
  CheckCell(row, col);
  return FData(row, col);
}

void TCDoubleMatrix::SetRCCells(uint32_t row, uint32_t col, double value) {
  CheckCell(row, col);
  FData(row, col) = value;
  FDirty = true;
}

void TCDoubleMatrix::SetRows(uint32_t rows) {
  CheckCount(rows, "Rows");
  SetRCSize(rows, FColumns);
}

void TCDoubleMatrix::SetColumns(uint32_t cols) {
  CheckCount(cols, "Columns");
  SetRCSize(FRows, cols);
}

void TCDoubleMatrix::SetRCSize(uint32_t rows, uint32_t cols) {
  if (rows == FRows && cols == FColumns) return;
  CheckCount(rows, "Rows");
  CheckCount(cols, "Columns");
  MatrixX resized(rows, cols, 0.0);
  if (FDirty) {
    uint32_t r = std::min(rows, FRows), c = std::min(cols, FColumns);
    for (uint32_t i = 1; i <= r; ++i) std::copy(FData[i] + 1, FData[i] + 1 + c, resized[i] + 1);
    FDirty = false;
  }
  FData = std::move(resized);
  FRows = rows;
  FColumns = cols;
}

void TCDoubleMatrix::Fill(double value) {
  FData.fill(value);
  FDirty = true;
}

void TCDoubleMatrix::AssignFrom(const TCDoubleMatrix& source) {
  if (this == &source) return;
  FRows = source.FRows;
  FColumns = source.FColumns;
  FData = source.FData;
  FDirty = true;
}

std::string TCDoubleMatrix::AsString() const {
  std::string text;
  for (uint32_t r = 1; r <= FRows; ++r) {
    std::string line;
    for (uint32_t c = 1; c <= FColumns; ++c) line += Format("%12.4f", {FData(r, c)});
    text += RightTrim(line) + "\r\n";
  }
  return text;
}

}  // namespace vostrel
