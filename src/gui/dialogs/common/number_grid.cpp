/*
 * Puts a table view over a TNumberGridModel that holds the texts, checks and refusals. The grid
 * itself adds number-field editors, header sizing and clipboard copy and paste. It re-emits the
 * model's edit and refusal signals, so a dialog connects to the grid alone. Its interface counts
 * from 1 and Qt indexes from 0, hence the +1 wherever the two meet.
 */
#include "gui/dialogs/common/number_grid.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "gui/dialogs/common/number_field.h"

namespace vostrel {

namespace {

// Cells are edited in a number field, so that a minus is refused as it is in other fields.
class TNumberDelegate : public QStyledItemDelegate {
 public:
  explicit TNumberDelegate(TNumberGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* field = new TNumberField(parent);
    // Read as each editor is made, so SetAllowNegative on the grid applies to editors opened after
    // it.
    field->SetAllowNegative(FGrid->AllowNegative());
    field->setFrame(false);
    return field;
  }

 private:
  TNumberGrid* FGrid;
};

}  // namespace

TNumberGrid::TNumberGrid(QWidget* parent) : QTableView(parent), FCells(new TNumberGridModel(this)) {
  // Read-only cells take the disabled window brush of the palette as it is at construction.
  FCells->SetReadOnlyBrush(palette().brush(QPalette::Disabled, QPalette::Window));
  setModel(FCells);
  setItemDelegate(new TNumberDelegate(this));
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultSectionSize(80);
  // Fixed row heights: a view that measures its rows would read every cell of a large grid.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  connect(FCells, &TNumberGridModel::CellEdited, this, &TNumberGrid::CellEdited);
  connect(FCells, &TNumberGridModel::CellRefused, this, &TNumberGrid::CellRefused);
}

void TNumberGrid::SetShape(int rows, int cols, const QStringList& rowNames, const QStringList& colNames) {
  FCells->SetShape(rows, cols, rowNames, colNames);
  // Columns wide enough for their names (population names have up to 16 characters).
  const QFontMetrics metrics(horizontalHeader()->font());
  int widest = 0;
  for (const QString& name : colNames) widest = std::max(widest, metrics.horizontalAdvance(name));
  // A widest name of 100 pixels gives 116. Names narrower than 64 pixels keep 80, and names wider
  // than 144 pixels stop at 160.
  horizontalHeader()->setDefaultSectionSize(std::clamp(widest + 16, 80, 160));
}

void TNumberGrid::LoadCells(const std::function<void()>& fill) {
  FCells->BeginBulk();
  fill();
  FCells->EndBulk();
}

QString TNumberGrid::SelectedText() const {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return {};
  // Only the first range of the selection is copied.
  const QItemSelectionRange& r = selection.first();
  QStringList lines;
  for (int row = r.top(); row <= r.bottom(); ++row) {
    QStringList cells;
    for (int col = r.left(); col <= r.right(); ++col) cells << CellText(row + 1, col + 1);
    lines << cells.join('\t');
  }
  return lines.join('\n');
}

void TNumberGrid::PasteText(int row, int col, const QString& text) {
  QStringList lines = QString(text).remove('\r').split('\n');
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split('\t');
    for (int j = 0; j < cells.size(); ++j) FCells->Type(row + i, col + j, cells[j].trimmed());
  }
}

void TNumberGrid::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(SelectedText());
    return;
  }
  // Paste needs a current cell to start from; without one the key goes on to the table view.
  if (event->matches(QKeySequence::Paste) && current.isValid()) {
    PasteText(current.row() + 1, current.column() + 1, QApplication::clipboard()->text());
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace vostrel
