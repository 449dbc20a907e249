#include "gui/common/problems_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/vostrel.h"

namespace vostrel {

namespace {

// "Population 3: Northern wetland", with the name where the model knows it.
QString PlaceText(const TProblem& problem, TVostrel* model) {
  QString text = QString::fromStdString(ProblemPlaceText(problem));
  if (!model) return text;
  std::string name;
  if (problem.place == TProblemPlace::Population && problem.index <= model->Pops)
    name = model->PopList.Items(problem.index).Name.str();
  else if (problem.place == TProblemPlace::Stage && problem.index <= model->Stages())
    name = model->StProp[std::size_t(problem.index)].StName.str();
  return name.empty() ? text : text + ": " + QString::fromStdString(name);
}

// A row as tall as its problem text needs, wrapped at the width its column has now.
class TWrappingDelegate : public QStyledItemDelegate {
 public:
  explicit TWrappingDelegate(QTreeWidget* list) : QStyledItemDelegate(list), FList(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int width = FList->columnWidth(index.column()) - 12;  // the item's margins and padding
    if (width <= 0) return size;
    const QRect text = option.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap,
                                                       index.data(Qt::DisplayRole).toString());
    size.setHeight(std::max(size.height(), text.height() + 8));
    return size;
  }

 private:
  QTreeWidget* FList;
};

}  // namespace

TProblemsDialog::TProblemsDialog(QWidget* parent, std::vector<TProblem> problems, TVostrel* model,
                                 const TReachablePlaces& reachable)
    : QDialog(parent), FProblems(std::move(problems)), FReachable(reachable) {
  setWindowTitle("Problems");
  auto* layout = new QVBoxLayout(this);
  bool anyReachable = false;
  for (int row = 0; row < int(FProblems.size()); ++row) anyReachable = anyReachable || CanGoTo(row);
  QString introText = QString("%1 problems were found.").arg(FProblems.size());
  if (anyReachable) introText += " Double-click one to go to it.";
  auto* intro = new QLabel(introText, this);
  layout->addWidget(intro);
  FList = new QTreeWidget(this);
  FList->setColumnCount(2);
  FList->setHeaderLabels({"Where", "Problem"});
  FList->setRootIsDecorated(false);
  // A message is shown whole, over as many lines as the column needs.
  FList->setUniformRowHeights(false);
  FList->setAlternatingRowColors(true);
  FList->setWordWrap(true);
  FList->setTextElideMode(Qt::ElideNone);
  FList->setItemDelegate(new TWrappingDelegate(FList));
  FList->setStyleSheet("QTreeView::item { padding: 3px 2px; }");
  QList<QTreeWidgetItem*> items;
  for (const TProblem& problem : FProblems) {
    auto* item = new QTreeWidgetItem({PlaceText(problem, model), QString::fromStdString(problem.text)});
    item->setToolTip(1, QString::fromStdString(problem.text));
    items << item;
  }
  FList->addTopLevelItems(items);
  FList->header()->setStretchLastSection(true);
  FList->resizeColumnToContents(0);
  FList->setColumnWidth(0, FList->columnWidth(0) + 16);
  // The rows take their new heights when the column's width changes with the window. The
  // scroll bar stays, so that the rows' heights never change the width they wrap at.
  FList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(FList->header(), &QHeaderView::sectionResized, FList, [this] { FList->doItemsLayout(); });
  layout->addWidget(FList, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  FGoTo = buttons->addButton("&Go To", QDialogButtonBox::ActionRole);
  FGoTo->setEnabled(false);
  FGoTo->setVisible(anyReachable);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FGoTo, &QPushButton::clicked, this, [this] { GoTo(FList->indexOfTopLevelItem(FList->currentItem())); });
  connect(FList, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { GoTo(FList->indexOfTopLevelItem(item)); });
  connect(FList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    const int row = item ? FList->indexOfTopLevelItem(item) : -1;
    FGoTo->setEnabled(CanGoTo(row));
  });
  if (!items.isEmpty()) FList->setCurrentItem(items.first());
  resize(720, 360);
}

bool TProblemsDialog::CanGoTo(int row) const {
  if (row < 0 || row >= int(FProblems.size())) return false;
  const TProblemPlace place = FProblems[std::size_t(row)].place;
  return place != TProblemPlace::None && std::find(FReachable.begin(), FReachable.end(), place) != FReachable.end();
}

void TProblemsDialog::GoTo(int row) {
  if (!CanGoTo(row)) return;
  FChosen = FProblems[std::size_t(row)];
  accept();
}

}  // namespace vostrel
