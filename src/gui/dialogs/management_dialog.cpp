/*
 * Edits the model's population management actions: a list on the left and four tab pages for the
 * selected action on the right. FShown holds the 1-based index of the action shown, or 0 when
 * there is none. FLoading is set while the code fills controls itself, so change handlers do
 * nothing then. Moving to another action runs StoreControls, which writes the controls into
 * FEdit's action and checks its ranges. Select rebuilds the list and loads the controls. OK stores
 * the shown action, then lets FEdit.Ok judge them all and shows the one that failed.
 */
#include "gui/dialogs/management_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "gui/dialogs/common/item_list_panel.h"
#include "gui/dialogs/common/number_field.h"
#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {

namespace {

// A spin box for whole numbers, given a minimum width so it stays legible.
QSpinBox* WholeNumberBox(QWidget* parent, int min, int max) {
  auto* box = new QSpinBox(parent);
  box->setRange(min, max);
  box->setMinimumWidth(90);
  return box;
}

}  // namespace

TManagementDialog::TManagementDialog(QWidget* parent, TVostrel& model)
    : TModelDialog(parent, "Population Management", "population-management"), FModel(model), FEdit(model) {
  auto* row = new QHBoxLayout;
  const TItemListPanel panel = MakeItemListPanel(this, 230);
  FList = panel.List;
  FAdd = panel.Add;
  FDelete = panel.Delete;
  FUp = panel.Up;
  FDown = panel.Down;
  FDuplicate = panel.Duplicate;
  row->addLayout(panel.Layout);

  auto* right = new QVBoxLayout;
  FPages = new QTabWidget(this);
  FPages->addTab(MakeTypePage(), "Type");
  FPages->addTab(MakeQuantityPage(), "Quantity");
  FPages->addTab(MakeTimingPage(), "Timing");
  FPages->addTab(MakeConditionalsPage(), "Conditionals");
  right->addWidget(FPages, 1);
  FIgnore = new QCheckBox("&Ignore this action", this);
  right->addWidget(FIgnore);
  row->addLayout(right, 1);
  Body()->addLayout(row, 1);

  // The item-list panel gets StoreControls as the step that saves the shown action and Select as
  // the step that shows another one.
  ConnectItemList(this, panel, FEdit, FShown, FLoading, [this] { return StoreControls(); },
                  [this](int item) { Select(item); });
  // The first action is shown, or none (0) when the list is empty.
  Select(FEdit.Count() > 0 ? 1 : 0);
  resize(820, 470);
}

QWidget* TManagementDialog::MakeTypePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* kindBox = new QGroupBox("Action", page);
  auto* kindLayout = new QHBoxLayout(kindBox);
  // The button index is the PopManageKind value: LoadControls checks FKind[a.Manage] and
  // StoreControls reads PopManageKind(k).
  const char* captions[] = {"&Harvest", "Int&roduce", "Translo&cate"};
  // The group makes the three radio buttons exclusive.
  auto* group = new QButtonGroup(page);
  for (int k = 0; k < 3; ++k) {
    FKind[std::size_t(k)] = new QRadioButton(captions[k], kindBox);
    group->addButton(FKind[std::size_t(k)]);
    kindLayout->addWidget(FKind[std::size_t(k)]);
  }
  layout->addWidget(kindBox);
  auto* form = new QFormLayout;
  // The form is kept so that EnableControls can find the label beside FEndPop.
  FTypeForm = form;
  FBegPop = new QComboBox(page);
  FEndPop = new QComboBox(page);
  // Combo index p - 1 stands for population p; StoreControls adds the 1 back.
  for (int p = 1; p <= FModel.Pops; ++p) {
    const QString name = QString::number(p) + ": " + QString::fromStdString(FModel.PopList.Items(p).Name.str());
    FBegPop->addItem(name);
    FEndPop->addItem(name);
  }
  form->addRow("&From population:", FBegPop);
  form->addRow("Thr&ough population:", FEndPop);
  layout->addLayout(form);
  layout->addStretch(1);
  for (QRadioButton* b : FKind)
    connect(b, &QRadioButton::toggled, this, [this] {
      // The type page's handlers do nothing while controls are being loaded.
      if (FLoading) return;
      EnableControls();
      UpdateListLine();
    });
  for (QComboBox* box : {FBegPop, FEndPop})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateListLine(); });
  return page;
}

QWidget* TManagementDialog::MakeQuantityPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  auto* amount = new QButtonGroup(page);
  FByNumber = new QRadioButton("&Number of individuals:", page);
  FByProportion = new QRadioButton("&Proportion of individuals:", page);
  amount->addButton(FByNumber);
  amount->addButton(FByProportion);
  FNumber = new TNumberField(page);
  // Only the number of individuals is restricted to whole numbers; the proportion field is not.
  FNumber->SetWholeNumbers(true);
  FProportion = new TNumberField(page);
  grid->addWidget(FByNumber, 0, 0);
  grid->addWidget(FNumber, 0, 1);
  grid->addWidget(FByProportion, 1, 0);
  grid->addWidget(FProportion, 1, 1);
  FBegStage = new QComboBox(page);
  FEndStage = new QComboBox(page);
  // Stage combos use index s - 1 for stage s, as the population combos do.
  for (int s = 1; s <= FModel.Stages(); ++s) {
    const QString name = QString::number(s) + ": " + QString::fromStdString(FModel.StProp[std::size_t(s)].StName.str());
    FBegStage->addItem(name);
    FEndStage->addItem(name);
  }
  // A label shows its "&" as a mnemonic only with a buddy.
  auto* fromStage = new QLabel("From &stage:", page);
  fromStage->setBuddy(FBegStage);
  grid->addWidget(fromStage, 2, 0);
  grid->addWidget(FBegStage, 2, 1);
  auto* throughStage = new QLabel("Through sta&ge:", page);
  throughStage->setBuddy(FEndStage);
  grid->addWidget(throughStage, 3, 0);
  grid->addWidget(FEndStage, 3, 1);
  auto* stages = new QButtonGroup(page);
  FEachStage = new QRadioButton("in &each selected stage, or", page);
  FTotalStages = new QRadioButton("t&otal in all selected stages", page);
  stages->addButton(FEachStage);
  stages->addButton(FTotalStages);
  grid->addWidget(FEachStage, 4, 0, 1, 2);
  grid->addWidget(FTotalStages, 5, 0, 1, 2);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(2, 1);
  // Only FByNumber is connected: the two radios share a group, so a switch either way toggles
  // FByNumber.
  connect(FByNumber, &QRadioButton::toggled, this, [this] {
    if (!FLoading) EnableControls();
  });
  return page;
}

QWidget* TManagementDialog::MakeTimingPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  // The time steps range from 0 up to the model's largest allowed duration.
  FBegTime = WholeNumberBox(page, 0, FModel.MaxMaxDur());
  FEndTime = WholeNumberBox(page, 0, FModel.MaxMaxDur());
  FPeriod = WholeNumberBox(page, 0, FModel.MaxMaxDur());
  form->addRow("&First time step:", FBegTime);
  form->addRow("Last ti&me step:", FEndTime);
  form->addRow("&Every n time steps, n =", FPeriod);
  auto* group = new QButtonGroup(page);
  FBefore = new QRadioButton("&Before dispersal", page);
  FAfter = new QRadioButton("After &dispersal", page);
  group->addButton(FBefore);
  group->addButton(FAfter);
  form->addRow(FBefore);
  form->addRow(FAfter);
  return page;
}

QWidget* TManagementDialog::MakeConditionalsPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  FIfLess = new QCheckBox("I&f abundance* <", page);
  FIfMore = new QCheckBox("If a&bundance* >", page);
  FCondLow = WholeNumberBox(page, 0, INT_MAX);
  FCondHigh = WholeNumberBox(page, 0, INT_MAX);
  grid->addWidget(FIfLess, 0, 0);
  grid->addWidget(FCondLow, 0, 1);
  grid->addWidget(FIfMore, 1, 0);
  grid->addWidget(FCondHigh, 1, 1);
  FLinear = new QCheckBox("Linearl&y change quantity from the quantity above to", page);
  FQuantity2 = new TNumberField(page);
  grid->addWidget(FLinear, 2, 0, 1, 2);
  grid->addWidget(FQuantity2, 2, 2);
  FFuncN1 = WholeNumberBox(page, 0, INT_MAX);
  FFuncN2 = WholeNumberBox(page, 0, INT_MAX);
  grid->addWidget(new QLabel("as abundance* increases from", page), 3, 0, Qt::AlignRight);
  grid->addWidget(FFuncN1, 3, 1);
  auto* to = new QLabel("to", page);
  auto* range = new QHBoxLayout;
  range->addWidget(to);
  range->addWidget(FFuncN2, 1);
  grid->addLayout(range, 3, 2);
  FStageAbund = new QComboBox(page);
  // Each combo index is read as the enum's value in LoadControls and StoreControls, so these lists
  // follow the enums' order.
  for (TStageAbund s : {TStageAbund::saEachStage, TStageAbund::saSelectStage, TStageAbund::saAllStages})
    FStageAbund->addItem(StageAbundText[s]);
  FPopAbund = new QComboBox(page);
  for (TPopAbund p : {TPopAbund::EachPop, TPopAbund::SelectPop, TPopAbund::AllPops}) FPopAbund->addItem(PopAbundText[p]);
  grid->addWidget(new QLabel("* abundance is the number of individuals in", page), 5, 0, 1, 3);
  grid->addWidget(FStageAbund, 6, 0, 1, 2);
  grid->addWidget(new QLabel("of", page), 7, 0);
  grid->addWidget(FPopAbund, 8, 0, 1, 2);
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(3, 1);
  // The box is captured, so one handler can tell the linear checkbox from the two thresholds.
  for (QCheckBox* b : {FIfLess, FIfMore, FLinear})
    connect(b, &QCheckBox::toggled, this, [this, b](bool on) {
      if (FLoading) return;
      // A linear change excludes the thresholds.
      if (on && b == FLinear) FIfLess->setChecked(false), FIfMore->setChecked(false);
      if (on && b != FLinear) FLinear->setChecked(false);
      EnableControls();
    });
  return page;
}

// The shown action's index is FShown, which is 0 when none is shown, not the list widget's row.
int TManagementDialog::Selected() const { return FShown; }

// One list line reads "index: caption, populations", so the second action begins "2: ".
QString TManagementDialog::ListLine(int index) const {
  const TPopMan& action = FEdit.Item(index);
  return QString("%1: %2, %3")
      .arg(index)
      .arg(QString::fromStdString(action.Caption()))
      .arg(QString::fromStdString(action.PopulationsStr(FModel.PopList)));
}

void TManagementDialog::RefreshList() {
  // FLoading stays set while rows are cleared and added, so row-change handlers ignore them.
  FLoading = true;
  FList->clear();
  for (int a = 1; a <= FEdit.Count(); ++a) FList->addItem(ListLine(a));
  FLoading = false;
}

void TManagementDialog::UpdateListLine() {
  const int index = Selected();
  // Nothing is written while loading or when the index is outside the list.
  if (FLoading || index < 1 || index > FEdit.Count()) return;
  // The kind and the populations name the action in the list: keep its line in step with them.
  TPopMan& a = FEdit.Item(index);
  for (int k = 0; k < 3; ++k)
    if (FKind[std::size_t(k)]->isChecked()) a.Manage = PopManageKind(k);
  // The kind and populations go into the action at once, ahead of StoreControls, so the list line
  // can show them; the other fields wait for StoreControls.
  a.BegPop = FBegPop->currentIndex() + 1;
  a.EndPop = FEndPop->currentIndex() + 1;
  // List row index - 1 holds action index.
  if (QListWidgetItem* item = FList->item(index - 1)) item->setText(ListLine(index));
}

void TManagementDialog::Select(int index) {
  // The list is rebuilt first, so its lines match FEdit after an add, delete or move.
  RefreshList();
  FShown = index;
  FLoading = true;
  // Index 0 gives row -1, which clears the list's selection.
  FList->setCurrentRow(index - 1);
  FLoading = false;
  LoadControls();
}

void TManagementDialog::LoadControls() {
  FLoading = true;
  const bool any = FShown >= 1;
  // With no action, the pages are disabled and keep the values they last showed.
  FPages->setEnabled(any);
  FIgnore->setEnabled(any);
  if (any) {
    const TPopMan& a = FEdit.Item(FShown);
    FKind[std::size_t(a.Manage)]->setChecked(true);
    FBegPop->setCurrentIndex(a.BegPop - 1);
    FEndPop->setCurrentIndex(a.EndPop - 1);
    (a.Amount == PopManAmountKind::ManProp ? FByProportion : FByNumber)->setChecked(true);
    FNumber->setText(QString::fromStdString(FEdit.NumberText(FShown)));
    FProportion->setText(QString::fromStdString(FEdit.ProportionText(FShown)));
    FBegStage->setCurrentIndex(a.BegStage - 1);
    FEndStage->setCurrentIndex(a.EndStage - 1);
    (a.FromAllStages ? FTotalStages : FEachStage)->setChecked(true);
    FBegTime->setValue(a.BegTime);
    FEndTime->setValue(a.EndTime);
    FPeriod->setValue(a.Period);
    (a.When == PopManTimeKind::AfterMig ? FAfter : FBefore)->setChecked(true);
    // IfNboth checks both threshold boxes.
    FIfLess->setChecked(a.Condition == PopManCondKind::IfNless || a.Condition == PopManCondKind::IfNboth);
    FIfMore->setChecked(a.Condition == PopManCondKind::IfNmore || a.Condition == PopManCondKind::IfNboth);
    FLinear->setChecked(a.Condition == PopManCondKind::LinFunc);
    FCondLow->setValue(a.CondAbundL);
    FCondHigh->setValue(a.CondAbundH);
    FQuantity2->SetNumber(a.CondQuant2);
    FFuncN1->setValue(a.CondFuncN1);
    FFuncN2->setValue(a.CondFuncN2);
    FStageAbund->setCurrentIndex(int(a.StageAbund));
    FPopAbund->setCurrentIndex(int(a.PopAbund));
    FIgnore->setChecked(!a.Active);
  }
  // FLoading is cleared first, then the enabled states are worked out once from the loaded values.
  FLoading = false;
  EnableControls();
}

void TManagementDialog::EnableControls() {
  const int index = Selected();
  FDelete->setEnabled(index >= 1);
  FDuplicate->setEnabled(index >= 1 && FEdit.CanAdd());
  FAdd->setEnabled(FEdit.CanAdd());
  FUp->setEnabled(index > 1);
  // With 3 actions and the third shown, Up is enabled and Down is not.
  FDown->setEnabled(index >= 1 && index < FEdit.Count());
  // With no action shown, the page controls are disabled anyway, so their states are not worked
  // out.
  if (index < 1) return;
  FNumber->setEnabled(FByNumber->isChecked());
  FProportion->setEnabled(FByProportion->isChecked());
  FEachStage->setEnabled(FByNumber->isChecked());
  FTotalStages->setEnabled(FByNumber->isChecked());
  // A harvest acts on abundance above a threshold, an introduction below one.
  const bool harvest = FKind[std::size_t(PopManageKind::Harvest)]->isChecked();
  const bool introduce = FKind[std::size_t(PopManageKind::Introd)]->isChecked();
  FIfLess->setEnabled(!harvest);
  FIfMore->setEnabled(!introduce);
  if (auto* label = qobject_cast<QLabel*>(FTypeForm->labelForField(FEndPop)))
    label->setText(harvest || introduce ? "Thr&ough population:" : "T&o population:");
  FCondLow->setEnabled(FIfLess->isChecked());
  FCondHigh->setEnabled(FIfMore->isChecked());
  // The initializer_list is spelled out because the three widgets have different types.
  for (QWidget* w : std::initializer_list<QWidget*>{FQuantity2, FFuncN1, FFuncN2}) w->setEnabled(FLinear->isChecked());
}

bool TManagementDialog::StoreControls() {
  const int index = Selected();
  // With no valid action shown there is nothing to store, which counts as success.
  if (index < 1 || index > FEdit.Count()) return true;
  TPopMan& a = FEdit.Item(index);
  for (int k = 0; k < 3; ++k)
    if (FKind[std::size_t(k)]->isChecked()) a.Manage = PopManageKind(k);
  a.BegPop = FBegPop->currentIndex() + 1;
  a.EndPop = FEndPop->currentIndex() + 1;
  a.Amount = FByProportion->isChecked() ? PopManAmountKind::ManProp : PopManAmountKind::ManNumb;
  // Only the chosen quantity is parsed and stored; the text of the other field is left as it is.
  std::string refusal = FByProportion->isChecked() ? FEdit.SetProportion(index, FProportion->text().toStdString())
                                                   : FEdit.SetNumber(index, FNumber->text().toStdString());
  // The quantity page (tab 1) is where a quantity refusal is shown.
  QWidget* page = FPages->widget(1);
  a.BegStage = FBegStage->currentIndex() + 1;
  a.EndStage = FEndStage->currentIndex() + 1;
  a.FromAllStages = FTotalStages->isChecked();
  a.BegTime = FBegTime->value();
  a.EndTime = FEndTime->value();
  a.Period = FPeriod->value();
  a.When = FAfter->isChecked() ? PopManTimeKind::AfterMig : PopManTimeKind::BefMig;
  // A checked linear change wins over the thresholds, and both thresholds together give IfNboth.
  if (FLinear->isChecked()) a.Condition = PopManCondKind::LinFunc;
  else if (FIfLess->isChecked() && FIfMore->isChecked()) a.Condition = PopManCondKind::IfNboth;
  else if (FIfLess->isChecked()) a.Condition = PopManCondKind::IfNless;
  else if (FIfMore->isChecked()) a.Condition = PopManCondKind::IfNmore;
  else a.Condition = PopManCondKind::NoCond;
  a.CondAbundL = FCondLow->value();
  a.CondAbundH = FCondHigh->value();
  // An empty or unparsed text stores 0.0.
  a.CondQuant2 = FQuantity2->Number().value_or(0.0);
  a.CondFuncN1 = FFuncN1->value();
  a.CondFuncN2 = FFuncN2->value();
  a.StageAbund = TStageAbund(FStageAbund->currentIndex());
  a.PopAbund = TPopAbund(FPopAbund->currentIndex());
  a.Active = !FIgnore->isChecked();
  // The ranges are checked in this order, each paired with its tab: populations, stages, time
  // steps.
  const std::pair<TManagementRange, int> ranges[] = {
      {TManagementRange::Populations, 0}, {TManagementRange::Stages, 1}, {TManagementRange::TimeSteps, 2}};
  // Each check runs only while nothing has been refused, and `page` follows the check that ran. If
  // stages fail, the second pass sets page to tab 1 and the third pass stops.
  for (const auto& [range, pageIndex] : ranges) {
    if (!refusal.empty()) break;
    refusal = FEdit.CheckRange(index, range);
    page = FPages->widget(pageIndex);
  }
  if (refusal.empty()) return true;
  // The failing tab comes to the front before the message.
  FPages->setCurrentWidget(page);
  ErrorMsg(refusal);
  return false;
}

bool TManagementDialog::AcceptEdits() {
  // The shown action is stored first, so Ok also judges the edits not yet saved.
  if (!StoreControls()) return false;
  int failed = 0;
  const std::string refusal = FEdit.Ok(FChanged, failed);
  if (refusal.empty()) return true;
  // `failed` is the index of the refused action; Select shows it and reloads its controls from
  // FEdit.
  Select(failed);
  ErrorMsg(refusal);
  return false;
}

}  // namespace vostrel
