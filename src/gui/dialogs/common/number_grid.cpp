#include "gui/dialogs/common/number_grid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "gui/dialogs/common/number_field.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr int kRefusalRole = Qt::UserRole + 1;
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
  SetCellText(row, col, QString::fromStdString(StdFloatToStr(value)));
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

TTypedNumber TNumberGrid::Number(int row, int col) const { return ParseRegionalNumber(CellText(row, col).toStdString()); }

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
      FCheck ? FCheck(it->row() + 1, it->column() + 1, ParseRegionalNumber(it->text().toStdString())) : std::string();
  FLoading = true;
  if (refusal.empty()) {
    it->setData(kRefusalRole, QVariant());
    it->setData(Qt::BackgroundRole, QVariant());
    it->setToolTip({});
  } else {
    it->setData(kRefusalRole, QString::fromStdString(refusal));
    it->setBackground(kHighlight);
    it->setToolTip(QString::fromStdString(refusal));
  }
  FLoading = false;
  return refusal.empty();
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

}  // namespace vostrel
