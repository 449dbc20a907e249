#pragma once
// TMatrix: the editing copy of a matrix that the model dialogs work on. Cells are addressed
// (column, row) from 0, unlike the model's own matrices, which are addressed from 1. It
// copies a block from a model matrix and back, telling whether anything changed, so that a
// dialog knows whether to mark the model changed.

#include <cstdint>
#include <vector>

#include "util/indexed_arrays.h"

namespace vostrel {

class TMatrix {
 public:
  static constexpr uint32_t MaxRowsOrColumns = 16383;

  TMatrix() = default;
  TMatrix(uint32_t cols, uint32_t rows) { SetSize(cols, rows); }

  uint32_t Rows() const { return FRows; }
  uint32_t Columns() const { return FColumns; }
  // Raise "Row or column out of range" outside the size.
  double Cells(uint32_t col, uint32_t row) const;
  void SetCells(uint32_t col, uint32_t row, double value);

  // Raises "Rows must be 16383 or less." (resp. "Columns ..."). Keeps the overlapping block
  // when a cell was written since the last resize; the rest starts at 0.
  void SetSize(uint32_t cols, uint32_t rows);
  void Fill(double value);
  void Clone(const TMatrix& source) { *this = source; }

  // The block of Rows() x Columns() cells from (1, 1) of a model matrix. The source must be at
  // least that large.
  void CopyFrom(const MatrixX& m);
  void CopyFrom(const MatrixR& m);
  // Lower triangle only (column <= row); the upper part becomes 0.
  void CopyFrom(const TriMatrixR& m);

  // Write the block back; the result tells whether any element changed. Single-precision
  // targets count a difference of 1e-6 or more as a change.
  bool CopyTo(MatrixX& m) const;
  bool CopyTo(MatrixR& m) const;
  bool CopyTo(TriMatrixR& m) const;  // lower triangle only

  bool operator==(const TMatrix& other) const = default;

 private:
  std::size_t At(uint32_t col, uint32_t row) const { return std::size_t(row) * FColumns + col; }
  void CheckCell(uint32_t col, uint32_t row) const;
  void CheckFits(std::size_t rows, std::size_t cols) const;
  template <class M>
  void CopyBlockFrom(const M& m);
  template <class M>
  bool CopyBlockTo(M& m) const;

  uint32_t FRows = 0;
  uint32_t FColumns = 0;
  std::vector<double> FData;  // row by row
  bool FDirty = false;
};

}  // namespace vostrel
