#pragma once
// TPairMatrixEdit: the logic of the dispersal and correlation dialogs: the distance function
// and the population-by-population matrix (RMig, or the lower triangle of Corr) as typed
// cells. Auto Fill computes the matrix from the function; OK writes function and matrix
// back. A model with more than 500 populations has no editable grid: only the function and
// Auto Fill, which then fills the model's matrix on OK.

#include <string>

#include "editing/cell_grid.h"
#include "editing/distance_function_edit.h"

namespace vostrel {

class TVostrel;

enum class TPairMatrixKind { Dispersal, Correlation };

inline constexpr int kMaxPopulationsForMatrixGrid = 500;

class TPairMatrixEdit {
 public:
  TPairMatrixEdit(TVostrel& model, TPairMatrixKind kind);

  TPairMatrixKind Kind() const { return FKind; }
  int Pops() const { return FPops; }
  bool GridEditable() const { return FPops <= kMaxPopulationsForMatrixGrid; }
  static const char* LargeModelText();

  TDistanceFunctionEdit& Function() { return FFunction; }
  const TDistanceFunctionEdit& Function() const { return FFunction; }
  // Dispersal only: "Dispersal depends on Target pop. K".
  bool DependsOnTargetK = false;

  // Cell (row, col), both from 1; for correlations (row, col) and (col, row) are one cell.
  const std::string& CellText(int row, int col) const;
  bool IsInvalid(int row, int col) const;
  // Stores the typed text; the message for a refused value, else empty. A diagonal cell is
  // refused and keeps its value.
  std::string SetCell(int row, int col, const std::string& text);

  const char* AutoFillQuestion() const;
  // Fills the grid (or, for a large model, the model's matrix on OK) from the function.
  void AutoFill();

  // Writes function, matrix and flags into the model. Empty when done, else "Please correct
  // the highlighted cells.". `changed` tells whether the model changed.
  std::string Ok(bool& changed);

 private:
  // Correlations keep one cell per pair, in the lower triangle.
  void Normalize(int& row, int& col) const;
  void LoadCells();
  double ModelCell(int row, int col) const;

  TVostrel* FModel;  // not owned
  TPairMatrixKind FKind;
  int FPops;
  TDistanceFunctionEdit FFunction;
  TCellGrid FCells;
  bool FFromFunction;  // the matrix is the function's (Auto Fill, and no cell typed since)
  bool FFillOnOk = false;
};

}  // namespace vostrel
