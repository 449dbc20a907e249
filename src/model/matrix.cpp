#include "model/matrix.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "util/errors.h"

namespace vostrel {

namespace {

bool Differs(double old, double edited) { return old != edited; }
bool Differs(float old, double edited) { return std::fabs(double(old) - edited) >= 1e-6; }

void CheckCount(uint32_t count, const char* what) {
  if (count > TMatrix::MaxRowsOrColumns)
    throw ERangeError(std::string(what) + " must be " + std::to_string(TMatrix::MaxRowsOrColumns) + " or less.");
}

}  // namespace

void TMatrix::CheckCell(uint32_t col, uint32_t row) const {
  if (col >= FColumns || row >= FRows) throw ERangeError("Row or column out of range");
}

void TMatrix::CheckFits(std::size_t rows, std::size_t cols) const {
  if (FRows > rows || FColumns > cols) throw ERangeError("Row or column out of range");
}

double TMatrix::Cells(uint32_t col, uint32_t row) const {
  CheckCell(col, row);
  return FData[At(col, row)];
}

void TMatrix::SetCells(uint32_t col, uint32_t row, double value) {
  CheckCell(col, row);
  FData[At(col, row)] = value;
  FDirty = true;
}

void TMatrix::SetSize(uint32_t cols, uint32_t rows) {
  CheckCount(rows, "Rows");
  CheckCount(cols, "Columns");
  if (cols == FColumns && rows == FRows) return;
  std::vector<double> resized(std::size_t(rows) * cols, 0.0);
  if (FDirty) {
    uint32_t r = std::min(rows, FRows), c = std::min(cols, FColumns);
    for (uint32_t i = 0; i < r; ++i)
      std::copy_n(FData.begin() + std::ptrdiff_t(At(0, i)), c, resized.begin() + std::ptrdiff_t(std::size_t(i) * cols));
    FDirty = false;
  }
  FData = std::move(resized);
  FRows = rows;
  FColumns = cols;
}

void TMatrix::Fill(double value) {
  std::fill(FData.begin(), FData.end(), value);
  FDirty = true;
}

// The rectangular block from (1, 1) of a model matrix of doubles or singles.
template <class M>
void TMatrix::CopyBlockFrom(const M& m) {
  CheckFits(m.rows(), m.cols());
  for (uint32_t r = 0; r < FRows; ++r)
    for (uint32_t c = 0; c < FColumns; ++c) FData[At(c, r)] = m(r + 1, c + 1);
  FDirty = true;
}

// Writes the block back; singles compare with a tolerance, since they cannot hold the edited
// doubles exactly.
template <class M>
bool TMatrix::CopyBlockTo(M& m) const {
  CheckFits(m.rows(), m.cols());
  using Element = std::remove_reference_t<decltype(m(1, 1))>;
  bool changed = false;
  for (uint32_t r = 0; r < FRows; ++r)
    for (uint32_t c = 0; c < FColumns; ++c) {
      double v = FData[At(c, r)];
      changed = changed || Differs(m(r + 1, c + 1), v);
      m(r + 1, c + 1) = Element(v);
    }
  return changed;
}

void TMatrix::CopyFrom(const MatrixX& m) { CopyBlockFrom(m); }
void TMatrix::CopyFrom(const MatrixR& m) { CopyBlockFrom(m); }
bool TMatrix::CopyTo(MatrixX& m) const { return CopyBlockTo(m); }
bool TMatrix::CopyTo(MatrixR& m) const { return CopyBlockTo(m); }

void TMatrix::CopyFrom(const TriMatrixR& m) {
  CheckFits(m.rows(), m.rows());
  for (uint32_t r = 0; r < FRows; ++r)
    for (uint32_t c = 0; c < FColumns; ++c) FData[At(c, r)] = c <= r ? m[r + 1][c + 1] : 0.0;
  FDirty = true;
}

bool TMatrix::CopyTo(TriMatrixR& m) const {
  CheckFits(m.rows(), m.rows());
  bool changed = false;
  for (uint32_t r = 0; r < FRows; ++r)
    for (uint32_t c = 0; c < FColumns && c <= r; ++c) {
      double v = FData[At(c, r)];
      changed = changed || Differs(m[r + 1][c + 1], v);
      m[r + 1][c + 1] = float(v);
    }
  return changed;
}

}  // namespace vostrel
