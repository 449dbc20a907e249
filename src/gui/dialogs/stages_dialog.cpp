/*
 * The Stages dialog edits a TStagesEdit copy of the model's stages in a table whose row r holds
 * stage r+1. Load rebuilds every cell from the copy with FLoading set, so the itemChanged handler
 * ignores the rebuild. OnItemChanged writes each user edit straight into the copy and refuses bad
 * numbers. The Add, Delete and Move buttons change the copy, then call Load with the stage to
 * select, and UpdateButtons follows the selection. OK applies the copy to the model.
 */
#include "gui/dialogs/stages_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/vostrel.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The standard float text is used both when loading and when a refused cell gets its previous
// value back.
QString NumberText(double value) { return QString::fromStdString(StdFloatToStr(value)); }

// Stage names are kept to 10 characters; the editor stops there rather than cutting on OK.
class TStageNameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only the name column uses this delegate; each name edit gets a frameless line edit.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setMaxLength(10);
    editor->setFrame(false);
    return editor;
  }
};

}  // namespace

TStagesDialog::TStagesDialog(QWidget* parent, TVostrel& model)
    : TModelDialog(parent, "Stages", "stages"), FModel(model), FEdit(std::make_unique<TStagesEdit>(model)) {
  FGrid = new QTableWidget(this);
  FGrid->setColumnCount(ColumnCount);
  FGrid->setHorizontalHeaderLabels(
      {"Name", "Relative Dispersal", "Average Weight", "Exclude", "Basis for DD", "Breeding"});
  FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Every column sizes to its contents except Name, which takes the spare width.
  FGrid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
  FGrid->setItemDelegateForColumn(ColName, new TStageNameDelegate(FGrid));
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Single row selection lets SelectedStage read one row.
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setMinimumSize(640, 260);
  auto* row = new QHBoxLayout;
  row->addWidget(FGrid, 1);
  auto* buttons = new QVBoxLayout;
  FAdd = new QPushButton("&Add", this);
  FDelete = new QPushButton("&Delete", this);
  FUp = new QPushButton("Move &Up", this);
  FDown = new QPushButton("Move Do&wn", this);
  for (QPushButton* b : {FAdd, FDelete, FUp, FDown}) {
    // Without auto-default these buttons do not become the default when focused, so Enter keeps
    // going to the dialog's own default.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  row->addLayout(buttons);
  Body()->addLayout(row);

  connect(FGrid, &QTableWidget::itemChanged, this, &TStagesDialog::OnItemChanged);
  connect(FGrid, &QTableWidget::itemSelectionChanged, this, &TStagesDialog::UpdateButtons);
  connect(FAdd, &QPushButton::clicked, this, [this] {
    if (!FEdit->CanAdd()) return;
    // With no selection SelectedStage gives 0 (currentRow -1 plus 1), so max keeps the position at
    // 0 at least; Add's answer is the stage to select after reloading.
    Load(FEdit->Add(std::max(SelectedStage(), 0)));
  });
  connect(FDelete, &QPushButton::clicked, this, [this] {
    const int s = SelectedStage();
    // 0 means no stage is selected.
    if (s <= 0 || !FEdit->CanDelete()) return;
    const std::string refusal = FEdit->DeleteRefusal(s);
    if (!refusal.empty()) {
      ErrorMsg(refusal);
      return;
    }
    // The matrices and abundances lose the stage's rows and columns: ask first.
    const std::string question = FEdit->DeleteQuestion(s);
    // An empty question means no confirmation is needed.
    if (!question.empty() && AskYesNo(question, TAnswer::No) != TAnswer::Yes) return;
    FEdit->Delete(s);
    // This selects the stage now at the deleted position, or the new last one: deleting stage 5 of
    // 5 leaves 4 stages and selects stage 4.
    Load(std::min(s, FEdit->Count()));
  });
  connect(FUp, &QPushButton::clicked, this, [this] {
    // SelectedStage still gives the old row here, because Load has not run yet, so the moved stage
    // stays selected one row higher; a false answer from MoveUp changes nothing.
    if (FEdit->MoveUp(SelectedStage())) Load(SelectedStage() - 1);
  });
  connect(FDown, &QPushButton::clicked, this, [this] {
    if (FEdit->MoveDown(SelectedStage())) Load(SelectedStage() + 1);
  });
  Load(1);
  resize(780, 360);
}

TStagesDialog::~TStagesDialog() = default;

// The first selected item's row is used first, then the current row; the result is 1-based, and 0
// when there is neither.
int TStagesDialog::SelectedStage() const {
  const QList<QTableWidgetItem*> items = FGrid->selectedItems();
  return items.isEmpty() ? FGrid->currentRow() + 1 : items.first()->row() + 1;
}

void TStagesDialog::Load(int select) {
  // Setting items and their alignment can raise itemChanged; FLoading makes OnItemChanged ignore
  // those signals.
  FLoading = true;
  FGrid->setRowCount(FEdit->Count());
  for (int s = 1; s <= FEdit->Count(); ++s) {
    const TStage& stage = FEdit->Stage(s);
    const int r = s - 1;
    FGrid->setItem(r, ColName, new QTableWidgetItem(QString::fromStdString(stage.Name())));
    FGrid->setItem(r, ColDispersal, new QTableWidgetItem(NumberText(stage.Dispersal())));
    FGrid->setItem(r, ColWeight, new QTableWidgetItem(NumberText(stage.Weight())));
    FGrid->setItem(r, ColBreeding, new QTableWidgetItem(NumberText(stage.Breeding())));
    // Exclude and Basis for DD are text-less checkbox cells: their flags allow checking and
    // selecting but not editing.
    for (auto [col, on] : {std::pair{int(ColExclude), stage.Exclude()}, std::pair{int(ColBasisForDD), stage.BasisForDD()}}) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
      FGrid->setItem(r, col, item);
    }
    for (int col : {int(ColDispersal), int(ColWeight), int(ColBreeding)})
      FGrid->item(r, col)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  FLoading = false;
  // select is 1-based; below 1 the table keeps whatever selection it has.
  if (select >= 1) FGrid->selectRow(select - 1);
  UpdateButtons();
}

// Up needs a stage above and Down a stage below: with 3 stages and stage 3 selected, Down is off.
void TStagesDialog::UpdateButtons() {
  const int s = SelectedStage();
  FAdd->setEnabled(FEdit->CanAdd());
  FDelete->setEnabled(s >= 1 && FEdit->CanDelete());
  FUp->setEnabled(s > 1);
  FDown->setEnabled(s >= 1 && s < FEdit->Count());
}

// Row r is stage r+1; name text is trimmed before it is stored.
void TStagesDialog::OnItemChanged(QTableWidgetItem* item) {
  if (FLoading) return;
  TStage& stage = FEdit->Stage(item->row() + 1);
  const std::string text = Trim(item->text().toStdString());
  // restore shows the refusal and puts the stage's current value back under FLoading, so the reset
  // does not re-enter this handler.
  auto restore = [&](double previous, const std::string& refusal) {
    InfoMsg(refusal);
    FLoading = true;
    item->setText(NumberText(previous));
    FLoading = false;
  };
  switch (item->column()) {
    case ColName:
      stage.SetName(text);
      break;
    case ColDispersal:
      // A number is stored only after its check passes; StrToFloatDef then gives 0.0 for text it
      // cannot parse.
      if (const std::string r = CheckStageDispersal(text); !r.empty()) return restore(stage.Dispersal(), r);
      stage.SetDispersal(StrToFloatDef(text, 0.0));
      break;
    case ColWeight:
      if (const std::string r = CheckStageWeight(text); !r.empty()) return restore(stage.Weight(), r);
      stage.SetWeight(StrToFloatDef(text, 0.0));
      break;
    case ColBreeding:
      if (const std::string r = CheckStageBreeding(text); !r.empty()) return restore(stage.Breeding(), r);
      stage.SetBreeding(StrToFloatDef(text, 0.0));
      break;
    case ColExclude:
      // Ticking a checkbox reaches this handler through itemChanged as well.
      stage.SetExclude(item->checkState() == Qt::Checked);
      break;
    case ColBasisForDD:
      stage.SetBasisForDD(item->checkState() == Qt::Checked);
      break;
    default:
      break;
  }
}

// There are no checks here, because numbers were checked as they were entered; Apply's answer is
// kept for Changed.
bool TStagesDialog::AcceptEdits() {
  FChanged = FEdit->Apply(FModel);
  return true;
}

}  // namespace vostrel
