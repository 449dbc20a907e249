/*
 * Shows the general information lines as a two-column tree list whose rows are made once, in the
 * constructor, from GeneralInformationData, so a row's index is the line's index. ShowModel then
 * only rewrites the value column. Clicking a row or pressing space on the current one emits
 * EditRequested with that index. Mouse moves emit HintChanged only when the row under the pointer
 * changes, and leaving the widget clears the hint.
 */
#include "gui/main/information_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vostrel {

TInformationListView::TInformationListView(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);
  setUniformRowHeights(true);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setStretchLastSection(true);
  for (const TGeneralInformationRec& rec : GeneralInformationData) {
    auto* item = new QTreeWidgetItem(this);
    // Unlabelled comment lines get no colon, so they read as a continuation of the Comment line.
    item->setText(0, rec.FLabel[0] ? QString(rec.FLabel) + ":" : QString());
  }
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { emit EditRequested(indexOfTopLevelItem(item)); });
}

void TInformationListView::ShowModel(const TVostrel& model) {
  const auto values = GeneralInformationValues(model);
  for (int line = 0; line < kGeneralInformationLines; ++line)
    topLevelItem(line)->setText(1, QString::fromStdString(values[std::size_t(line)]));
}

QString TInformationListView::ValueText(int line) const { return topLevelItem(line)->text(1); }

void TInformationListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && currentItem()) {
    emit EditRequested(indexOfTopLevelItem(currentItem()));
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TInformationListView::mouseMoveEvent(QMouseEvent* event) {
  // Off every row itemAt gives null and the index is -1, so empty space yields one empty hint.
  // FLastLine starts at -2, which no row or empty space returns, so the first move always emits.
  const int line = indexOfTopLevelItem(itemAt(event->position().toPoint()));
  if (line != FLastLine) {
    FLastLine = line;
    emit HintChanged(line >= 0 ? QString(GeneralInformationData[std::size_t(line)].FHint) : QString());
  }
  QTreeWidget::mouseMoveEvent(event);
}

void TInformationListView::leaveEvent(QEvent* event) {
  // Back to -2 so that re-entering over the same row gives its hint again.
  FLastLine = -2;
  emit HintChanged(QString());
  QTreeWidget::leaveEvent(event);
}

}  // namespace vostrel
