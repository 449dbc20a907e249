#pragma once
// TNumberGridModel: the cells behind a TNumberGrid, held as numbers. A cell keeps the value the
// program gave it and shows it formatted only when drawn; a typed text replaces it. Each cell
// is checked when its value is typed, and the refused cells are kept as a set that changes cell
// by cell, so that asking whether any cell is refused costs nothing however large the grid.
// Rows and columns are numbered from 1 in this interface, as the model's matrices are.

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QStringList>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "editing/field_check.h"

namespace vostrel {

class TNumberGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The refusal of the value typed into a cell, empty when it is accepted.
  using TCellCheck = std::function<std::string(int row, int col, TTypedNumber value)>;

  explicit TNumberGridModel(QObject* parent = nullptr);

  void SetCellCheck(TCellCheck check) { FCheck = std::move(check); }
  void SetReadOnlyBrush(const QBrush& brush) { FReadOnlyBrush = brush; }

  // Sizes the grid, emptying every cell, and names its rows and columns (empty: numbers).
  void SetShape(int rows, int cols, const QStringList& rowNames, const QStringList& colNames);
  int Rows() const { return FRows; }
  int Cols() const { return FCols; }

  void SetNumber(int row, int col, double value);
  void SetText(int row, int col, const QString& text);
  QString Text(int row, int col) const;
  // The value given while its text is untouched, else the typed text as a number.
  TTypedNumber Number(int row, int col) const;
  void SetReadOnly(int row, int col, const QString& text);
  bool IsReadOnly(int row, int col) const;
  void SetBackground(int row, int col, const QColor& color);

  // Stores the text as typed by the user, checks the cell and announces it; false when the cell
  // cannot be edited.
  bool Type(int row, int col, const QString& text);
  // Checks the cell again; true when it is accepted.
  bool Check(int row, int col);
  bool CheckAll();
  bool IsRefused(int row, int col) const { return FRefused.count(Offset(row, col)) != 0; }
  bool AnyRefused() const { return !FRefused.empty(); }

  // Many cells set at once announce one change instead of one per cell.
  void BeginBulk() { FBulk = true; }
  void EndBulk();

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FCols; }
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // A cell the user typed into (after its check).
  void CellEdited(int row, int col);
  void CellRefused(const QString& message);

 private:
  struct TCell {
    double value = 0.0;
    QString text;          // the typed or set text; unused while the value is shown
    bool showsValue = false;
    bool readOnly = false;
  };

  int Offset(int row, int col) const { return (row - 1) * FCols + (col - 1); }
  bool Contains(int row, int col) const { return row >= 1 && row <= FRows && col >= 1 && col <= FCols; }
  void Changed(int row, int col);

  int FRows = 0, FCols = 0;
  std::vector<TCell> FCells;
  std::unordered_map<int, QString> FRefused;  // offset -> refusal
  std::unordered_map<int, QColor> FBackgrounds;
  QStringList FRowNames, FColNames;
  TCellCheck FCheck;
  QBrush FReadOnlyBrush;
  bool FBulk = false;
};

}  // namespace vostrel
