#pragma once
// TCDoubleMatrix: a resizable matrix of doubles addressed by row and column from 1; the model
// keeps its constraints matrix in one. Resizing keeps the values written since the last
// resize (the overlapping block) and starts everything else at 0.

#include <cstdint>
#include <string>

#include "util/indexed_arrays.h"

namespace vostrel {

class TCDoubleMatrix {
 public:
  static constexpr uint32_t MaxRowsOrColumns = 32768;

  TCDoubleMatrix();                          // 100 x 100 zeros
  TCDoubleMatrix(uint32_t rows, uint32_t cols);  // CreateRC
  static TCDoubleMatrix CreateRC(uint32_t rows, uint32_t cols) { return TCDoubleMatrix(rows, cols); }

  // Raise "Row or column out of range" outside 1..count; writing marks the matrix dirty.
  double RCCells(uint32_t row, uint32_t col) const;
  void SetRCCells(uint32_t row, uint32_t col, double value);

  uint32_t Rows() const { return FRows; }
  uint32_t Columns() const { return FColumns; }
  // Raise "Rows must be 32768 or less." (resp. "Columns ...") beyond the limit.
  void SetRows(uint32_t rows);
  void SetColumns(uint32_t cols);
  void SetRCSize(uint32_t rows, uint32_t cols);

  uint32_t LowRow() const { return FMinRow; }
  uint32_t HighRow() const { return FMinRow + FRows - 1; }
  uint32_t LowColumn() const { return FMinColumn; }
  uint32_t HighColumn() const { return FMinColumn + FColumns - 1; }

  // Row r (1-based) for direct reading; element c of it is column c. No range check.
  const double* Row(uint32_t r) const { return FData[r]; }
  const MatrixX& Data() const { return FData; }

  void Fill(double value);
  void AssignFrom(const TCDoubleMatrix& source);  // size and every cell
  void Clone(const TCDoubleMatrix& source) { AssignFrom(source); }

  // One line per row, each cell "%12.4f", trailing blanks removed, lines ended by CR LF.
  std::string AsString() const;

 private:
  void CheckCell(uint32_t row, uint32_t col) const;

  uint32_t FMinRow = 1;
  uint32_t FMinColumn = 1;
  uint32_t FRows = 0;
  uint32_t FColumns = 0;
  MatrixX FData;
  bool FDirty = false;  // a cell was written since the last resize or copy
};

}  // namespace vostrel
