#include "gui/dialogs/common/number_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "gui/dialogs/common/number_field.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr int kRefusalRole = Qt::UserRole + 1;
// The value a cell was given and the text shown for it: while the text stays as shown, the
// cell gives back the value itself, not the shorter number its text reads as.
constexpr int kValueRole = Qt::UserRole + 2;
constexpr int kShownRole = Qt::UserRole + 3;
constexpr int kBackgroundRole = Qt::UserRole + 4;
const QColor kHighlight(255, 190, 190);

// Cells are edited in a number field, so that a minus is refused as it is in other fields.
class TNumberDelegate : public QStyledItemDelegate {
 public:
  explicit TNumberDelegate(TNumberGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* field = new TNumberField(parent);
    field->SetAllowNegative(FGrid->AllowNegative());
    field->setFrame(false);
    return field;
  }

 private:
  TNumberGrid* FGrid;
};

}  // namespace

TNumberGrid::TNumberGrid(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new TNumberDelegate(this));
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultSectionSize(80);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (FLoading) return;
    if (!CheckCell(item)) emit CellRefused(item->data(kRefusalRole).toString());
  });
}

void TNumberGrid::SetShape(int rows, int cols, const QStringList& rowNames, const QStringList& colNames) {
  FLoading = true;
  clearContents();
  setRowCount(rows);
  setColumnCount(cols);
  if (!rowNames.isEmpty()) setVerticalHeaderLabels(rowNames);
  if (!colNames.isEmpty()) setHorizontalHeaderLabels(colNames);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      setItem(r, c, item);
    }
  FLoading = false;
}

QTableWidgetItem* TNumberGrid::Item(int row, int col) const { return item(row - 1, col - 1); }

void TNumberGrid::SetNumber(int row, int col, double value) {
  const QString text = QString::fromStdString(StdFloatToStr(value));
  SetCellText(row, col, text);
  if (QTableWidgetItem* it = Item(row, col)) {
    it->setData(kValueRole, value);
    it->setData(kShownRole, text);
  }
}

void TNumberGrid::SetCellText(int row, int col, const QString& text) {
  QTableWidgetItem* it = Item(row, col);
  if (!it) return;
  FLoading = true;
  it->setText(text);
  FLoading = false;
  // A value set by the program (a fill) replaces a refused one.
  if (it->data(kRefusalRole).isValid()) CheckCell(it);
}

QString TNumberGrid::CellText(int row, int col) const {
  const QTableWidgetItem* it = Item(row, col);
  return it ? it->text() : QString();
}

TTypedNumber TNumberGrid::Number(int row, int col) const {
  const QTableWidgetItem* it = Item(row, col);
  if (!it) return std::nullopt;
  if (it->data(kShownRole).isValid() && it->data(kShownRole).toString() == it->text())
    return it->data(kValueRole).toDouble();
  return ParseRegionalNumber(it->text().toStdString());
}

void TNumberGrid::SetCellReadOnly(int row, int col, const QString& text) {
  QTableWidgetItem* it = Item(row, col);
  if (!it) return;
  FLoading = true;
  it->setText(text);
  it->setFlags(it->flags() & ~Qt::ItemIsEditable);
  it->setBackground(palette().brush(QPalette::Disabled, QPalette::Window));
  FLoading = false;
}

bool TNumberGrid::CheckCell(QTableWidgetItem* it) {
  if (!(it->flags() & Qt::ItemIsEditable)) return true;
  const std::string refusal =
      FCheck ? FCheck(it->row() + 1, it->column() + 1, Number(it->row() + 1, it->column() + 1)) : std::string();
  FLoading = true;
  if (refusal.empty()) {
    it->setData(kRefusalRole, QVariant());
    it->setData(Qt::BackgroundRole, it->data(kBackgroundRole));
    it->setToolTip({});
  } else {
    it->setData(kRefusalRole, QString::fromStdString(refusal));
    it->setBackground(kHighlight);
    it->setToolTip(QString::fromStdString(refusal));
  }
  FLoading = false;
  return refusal.empty();
}

void TNumberGrid::SetCellBackground(int row, int col, const QColor& color) {
  QTableWidgetItem* it = Item(row, col);
  if (!it) return;
  FLoading = true;
  it->setData(kBackgroundRole, QBrush(color));
  if (!it->data(kRefusalRole).isValid()) it->setBackground(color);
  FLoading = false;
}

bool TNumberGrid::CheckAll() {
  bool ok = true;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) ok = CheckCell(it) && ok;
  return ok;
}

bool TNumberGrid::IsHighlighted(int row, int col) const {
  const QTableWidgetItem* it = Item(row, col);
  return it && it->data(kRefusalRole).isValid();
}

bool TNumberGrid::HasHighlightedCells() const {
  for (int r = 1; r <= rowCount(); ++r)
    for (int c = 1; c <= columnCount(); ++c)
      if (IsHighlighted(r, c)) return true;
  return false;
}

QString TNumberGrid::SelectedText() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  if (ranges.isEmpty()) return {};
  const QTableWidgetSelectionRange& r = ranges.first();
  QStringList lines;
  for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
    QStringList cells;
    for (int col = r.leftColumn(); col <= r.rightColumn(); ++col) cells << CellText(row + 1, col + 1);
    lines << cells.join('\t');
  }
  return lines.join('\n');
}

void TNumberGrid::PasteText(int row, int col, const QString& text) {
  QStringList lines = QString(text).remove('\r').split('\n');
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split('\t');
    for (int j = 0; j < cells.size(); ++j) {
      QTableWidgetItem* it = Item(row + i, col + j);
      if (it && (it->flags() & Qt::ItemIsEditable)) it->setText(cells[j].trimmed());
    }
  }
}

void TNumberGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(SelectedText());
    return;
  }
  if (event->matches(QKeySequence::Paste) && currentRow() >= 0 && currentColumn() >= 0) {
    PasteText(currentRow() + 1, currentColumn() + 1, QApplication::clipboard()->text());
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace vostrel
