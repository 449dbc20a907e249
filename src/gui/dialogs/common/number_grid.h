#pragma once
// TNumberGrid: a table of numbers typed and shown in the regional format, with a check per
// cell. A cell is checked when its value changes (the user leaves it); a refused value is
// highlighted, keeps its refusal as the cell's tool tip and is announced by CellRefused, so
// that the dialog can show it. Rows and columns are numbered from 1 in this interface, as the
// model's matrices are. Copy gives the selected block as tab-separated lines; Paste writes
// such a block from the current cell on (each pasted cell is checked as if typed).

#include <QTableWidget>
#include <functional>
#include <string>

#include "editing/field_check.h"

namespace vostrel {

class TNumberGrid : public QTableWidget {
  Q_OBJECT

 public:
  // The refusal of the value typed into a cell, empty when it is accepted.
  using TCellCheck = std::function<std::string(int row, int col, TTypedNumber value)>;

  explicit TNumberGrid(QWidget* parent = nullptr);

  void SetCellCheck(TCellCheck check) { FCheck = std::move(check); }
  // Cell editors refuse a typed minus unless this is set; off by default.
  void SetAllowNegative(bool allow) { FAllowNegative = allow; }
  bool AllowNegative() const { return FAllowNegative; }

  // Sizes the grid and names its rows and columns (an empty list keeps numbers).
  void SetShape(int rows, int cols, const QStringList& rowNames = {}, const QStringList& colNames = {});
  void SetNumber(int row, int col, double value);
  void SetCellText(int row, int col, const QString& text);
  QString CellText(int row, int col) const;
  // The cell's value; empty when its text is not a number.
  TTypedNumber Number(int row, int col) const;
  // A cell that cannot be edited (shown grey), e.g. a population with itself.
  void SetCellReadOnly(int row, int col, const QString& text = {});

  // The cell's own background, shown whenever it is not highlighted.
  void SetCellBackground(int row, int col, const QColor& color);

  // Checks every cell, highlighting the refused ones; true when none is refused.
  bool CheckAll();
  bool HasHighlightedCells() const;
  bool IsHighlighted(int row, int col) const;

  // The selected block as lines of tab-separated texts.
  QString SelectedText() const;
  // Writes lines of tab-separated texts from cell (row, col) on; cells beyond the grid and
  // cells that cannot be edited are left out.
  void PasteText(int row, int col, const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 signals:
  void CellRefused(const QString& message);

 private:
  bool CheckCell(QTableWidgetItem* item);
  QTableWidgetItem* Item(int row, int col) const;

  TCellCheck FCheck;
  bool FAllowNegative = false;
  bool FLoading = false;
};

}  // namespace vostrel
