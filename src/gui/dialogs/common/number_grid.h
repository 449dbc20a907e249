#pragma once
// TNumberGrid: a table of numbers typed and shown in the regional format, with a check per
// cell. A cell is checked when its value changes (the user leaves it); a refused value is
// highlighted, keeps its refusal as the cell's tool tip and is announced by CellRefused, so
// that the dialog can show it. Rows and columns are numbered from 1 in this interface, as the
// model's matrices are. Copy gives the selected block as tab-separated lines; Paste writes
// such a block from the current cell on (each pasted cell is checked as if typed). The cells
// live in a TNumberGridModel, so that a grid of 500 by 500 opens and fills at once.

#include <QTableView>
#include <functional>
#include <string>

#include "editing/field_check.h"
#include "gui/dialogs/common/number_grid_model.h"

namespace vostrel {

class TNumberGrid : public QTableView {
  Q_OBJECT

 public:
  using TCellCheck = TNumberGridModel::TCellCheck;

  explicit TNumberGrid(QWidget* parent = nullptr);

  TNumberGridModel* Cells() const { return FCells; }
  void SetCellCheck(TCellCheck check) { FCells->SetCellCheck(std::move(check)); }
  // Cell editors refuse a typed minus unless this is set; off by default.
  void SetAllowNegative(bool allow) { FAllowNegative = allow; }
  bool AllowNegative() const { return FAllowNegative; }

  // Sizes the grid and names its rows and columns (an empty list keeps numbers).
  void SetShape(int rows, int cols, const QStringList& rowNames = {}, const QStringList& colNames = {});
  int rowCount() const { return FCells->Rows(); }
  int columnCount() const { return FCells->Cols(); }
  void SetNumber(int row, int col, double value) { FCells->SetNumber(row, col, value); }
  void SetCellText(int row, int col, const QString& text) { FCells->SetText(row, col, text); }
  QString CellText(int row, int col) const { return FCells->Text(row, col); }
  // The cell's value; empty when its text is not a number.
  TTypedNumber Number(int row, int col) const { return FCells->Number(row, col); }
  // A cell that cannot be edited (shown grey), e.g. a population with itself.
  void SetCellReadOnly(int row, int col, const QString& text = {}) { FCells->SetReadOnly(row, col, text); }
  // The cell's own background, shown whenever it is not highlighted.
  void SetCellBackground(int row, int col, const QColor& color) { FCells->SetBackground(row, col, color); }
  // Sets many cells with one redraw at the end.
  void LoadCells(const std::function<void()>& fill);

  // Enters the text into the cell as the user does on leaving it (checked, announced).
  void TypeCell(int row, int col, const QString& text) { FCells->Type(row, col, text); }
  // Checks the cell again, e.g. after the value it depends on changed.
  bool RecheckCell(int row, int col) { return FCells->Check(row, col); }
  // Checks every cell, highlighting the refused ones; true when none is refused.
  bool CheckAll() { return FCells->CheckAll(); }
  bool HasHighlightedCells() const { return FCells->AnyRefused(); }
  bool IsHighlighted(int row, int col) const { return FCells->IsRefused(row, col); }

  // The selected block as lines of tab-separated texts.
  QString SelectedText() const;
  // Writes lines of tab-separated texts from cell (row, col) on; cells beyond the grid and
  // cells that cannot be edited are left out.
  void PasteText(int row, int col, const QString& text);

 signals:
  void CellEdited(int row, int col);
  void CellRefused(const QString& message);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TNumberGridModel* FCells;
  bool FAllowNegative = false;
};

}  // namespace vostrel
