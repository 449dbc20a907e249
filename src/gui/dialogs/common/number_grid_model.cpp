/*
 * Stores a grid of number cells for a Qt table view, in one row-major vector, and numbers rows and
 * columns from 1 while the Qt overrides work from 0. A cell either shows its stored double,
 * formatted when read, or shows a text that is parsed only when Number() is asked for it. Refused
 * cells and set backgrounds live in maps keyed by the cell's offset, which is why SetShape clears
 * them. Every cell update goes through Changed(), which BeginBulk/EndBulk can silence so that a
 * whole fill announces one change. User edits come in through setData, then Type, then Check,
 * which calls the installed check function.
 */
#include "gui/dialogs/common/number_grid_model.h"

#include <QBrush>

#include "util/strutil.h"

namespace vostrel {

namespace {

// Background of a refused cell; in data() it wins over the read-only brush and any colour set with
// SetBackground.
const QColor kHighlight(255, 190, 190);

}  // namespace

TNumberGridModel::TNumberGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TNumberGridModel::SetShape(int rows, int cols, const QStringList& rowNames, const QStringList& colNames) {
  beginResetModel();
  FRows = rows;
  FCols = cols;
  // Every cell goes back to its default, with no value shown and empty text, so Text() is empty
  // until a cell is filled; the size is multiplied in std::size_t.
  FCells.assign(std::size_t(rows) * std::size_t(cols), TCell());
  // Offsets depend on the column count, so refusals and backgrounds kept from the old shape would
  // land on other cells.
  FRefused.clear();
  FBackgrounds.clear();
  FRowNames = rowNames;
  FColNames = colNames;
  endResetModel();
}

// Turns a 1-based cell into the view's 0-based index, so cell (1, 1) announces index(0, 0); while
// a bulk fill runs, nothing is emitted.
void TNumberGridModel::Changed(int row, int col) {
  if (FBulk) return;
  const QModelIndex at = index(row - 1, col - 1);
  emit dataChanged(at, at);
}

void TNumberGridModel::EndBulk() {
  FBulk = false;
  // One dataChanged covers the whole grid; with no rows or no columns there is nothing to
  // announce.
  if (FRows > 0 && FCols > 0) emit dataChanged(index(0, 0), index(FRows - 1, FCols - 1));
}

void TNumberGridModel::SetNumber(int row, int col, double value) {
  // Cells outside the grid are ignored here and in every setter below.
  if (!Contains(row, col)) return;
  TCell& cell = FCells[std::size_t(Offset(row, col))];
  cell.value = value;
  cell.text.clear();
  cell.showsValue = true;
  // A value set by the program (a fill) replaces a refused one.
  if (IsRefused(row, col)) Check(row, col);
  // Only a cell that was refused is checked again; a value set on an accepted cell is not checked.
  Changed(row, col);
}

void TNumberGridModel::SetText(int row, int col, const QString& text) {
  if (!Contains(row, col)) return;
  TCell& cell = FCells[std::size_t(Offset(row, col))];
  cell.text = text;
  cell.showsValue = false;
  if (IsRefused(row, col)) Check(row, col);
  Changed(row, col);
}

QString TNumberGridModel::Text(int row, int col) const {
  if (!Contains(row, col)) return {};
  const TCell& cell = FCells[std::size_t(Offset(row, col))];
  // A shown value is formatted with StdFloatToStr on each call, so the stored double keeps its
  // full precision.
  return cell.showsValue ? QString::fromStdString(StdFloatToStr(cell.value)) : cell.text;
}

TTypedNumber TNumberGridModel::Number(int row, int col) const {
  if (!Contains(row, col)) return std::nullopt;
  const TCell& cell = FCells[std::size_t(Offset(row, col))];
  if (cell.showsValue) return cell.value;
  // A text cell's number comes from parsing its text with ParseRegionalNumber.
  return ParseRegionalNumber(cell.text.toStdString());
}

void TNumberGridModel::SetReadOnly(int row, int col, const QString& text) {
  if (!Contains(row, col)) return;
  TCell& cell = FCells[std::size_t(Offset(row, col))];
  cell.text = text;
  cell.showsValue = false;
  cell.readOnly = true;
  // A read-only cell is never checked, so its refusal is dropped directly.
  FRefused.erase(Offset(row, col));
  Changed(row, col);
}

bool TNumberGridModel::IsReadOnly(int row, int col) const {
  // Cells outside the grid report false.
  return Contains(row, col) && FCells[std::size_t(Offset(row, col))].readOnly;
}

void TNumberGridModel::SetBackground(int row, int col, const QColor& color) {
  if (!Contains(row, col)) return;
  // The colour stays until SetShape, and a refusal or the read-only brush hides it while either
  // applies.
  FBackgrounds[Offset(row, col)] = color;
  Changed(row, col);
}

bool TNumberGridModel::Type(int row, int col, const QString& text) {
  // A refused text still returns true: it stays stored and shown, and the refusal is reported by
  // the signal.
  if (!Contains(row, col) || IsReadOnly(row, col)) return false;
  TCell& cell = FCells[std::size_t(Offset(row, col))];
  cell.text = text;
  cell.showsValue = false;
  const bool accepted = Check(row, col);
  Changed(row, col);
  // Signals go out in this order: dataChanged, then CellEdited, then CellRefused when the check
  // failed.
  emit CellEdited(row, col);
  // After a failed Check the offset is sure to be in FRefused, so at() finds the message that was
  // just stored.
  if (!accepted) emit CellRefused(FRefused.at(Offset(row, col)));
  return true;
}

bool TNumberGridModel::Check(int row, int col) {
  // Cells outside the grid and read-only cells count as accepted and never enter FRefused.
  if (!Contains(row, col) || IsReadOnly(row, col)) return true;
  // With no check function installed, every value is accepted.
  const std::string refusal = FCheck ? FCheck(row, col, Number(row, col)) : std::string();
  const int offset = Offset(row, col);
  const bool was = FRefused.count(offset) != 0;
  if (refusal.empty())
    FRefused.erase(offset);
  else
    FRefused[offset] = QString::fromStdString(refusal);
  // The change is announced only when the cell enters or leaves the refused set, since that is
  // what changes its background.
  if (was != !refusal.empty()) Changed(row, col);
  return refusal.empty();
}

bool TNumberGridModel::CheckAll() {
  bool ok = true;
  for (int r = 1; r <= FRows; ++r)
    for (int c = 1; c <= FCols; ++c) ok = Check(r, c) && ok;
  return ok;
}

QVariant TNumberGridModel::data(const QModelIndex& at, int role) const {
  if (!at.isValid()) return {};
  // The view's indexes are 0-based; the model's own interface is 1-based.
  const int row = at.row() + 1, col = at.column() + 1;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return Text(row, col);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::ToolTipRole: {
      const auto it = FRefused.find(Offset(row, col));
      return it == FRefused.end() ? QVariant() : QVariant(it->second);
    }
    case Qt::BackgroundRole: {
      // Background precedence is refusal highlight, then read-only brush, then any colour set for
      // the cell.
      if (IsRefused(row, col)) return QBrush(kHighlight);
      if (IsReadOnly(row, col)) return FReadOnlyBrush;
      const auto it = FBackgrounds.find(Offset(row, col));
      return it == FBackgrounds.end() ? QVariant() : QVariant(QBrush(it->second));
    }
    default:
      return {};
  }
}

bool TNumberGridModel::setData(const QModelIndex& at, const QVariant& value, int role) {
  if (!at.isValid() || role != Qt::EditRole) return false;
  const int row = at.row() + 1, col = at.column() + 1;
  // Leaving a cell without changing it is no edit: a value shown shorter keeps its precision.
  if (value.toString() == Text(row, col)) return true;
  // Type returns false for a read-only cell, which the view takes as a rejected edit.
  return Type(row, col, value.toString());
}

Qt::ItemFlags TNumberGridModel::flags(const QModelIndex& at) const {
  if (!at.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Read-only cells stay selectable but lose ItemIsEditable, so the view opens no editor on them.
  return IsReadOnly(at.row() + 1, at.column() + 1) ? base : base | Qt::ItemIsEditable;
}

QVariant TNumberGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  const QStringList& names = orientation == Qt::Horizontal ? FColNames : FRowNames;
  // Sections beyond the given names show their 1-based number: with two column names, the third
  // column is headed "3".
  return section < names.size() ? names[section] : QString::number(section + 1);
}

}  // namespace vostrel
