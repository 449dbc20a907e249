#include "gui/dialogs/populations_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/common/problem_collector.h"
#include "gui/results/result_windows.h"
#include "gui/dialogs/common/item_list_panel.h"
#include "gui/dialogs/common/number_field.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

using F = TPopulationField;

const QString kTrendFiles = "All deterministic change files (*.?CH *.?ch);;All files (*)";

QComboBox* NamesBox(QWidget* parent, const std::vector<std::string>& names) {
  auto* box = new QComboBox(parent);
  for (const std::string& name : names) box->addItem(QString::fromStdString(name));
  return box;
}

}  // namespace

TPopulationsDialog::TPopulationsDialog(QWidget* parent, TDocument& document)
    : TModelDialog(parent, "Populations", "populations"),
      FDocument(document),
      FModel(document.Model()),
      FEdit(document.Model()) {
  auto* row = new QHBoxLayout;
  const TItemListPanel panel = MakeItemListPanel(this, 180);
  FList = panel.List;
  FAdd = panel.Add;
  FDelete = panel.Delete;
  FUp = panel.Up;
  FDown = panel.Down;
  FDuplicate = panel.Duplicate;
  QVBoxLayout* left = panel.Layout;
  row->addLayout(left);

  FPages = new QTabWidget(this);
  // Every page's tab in view: the dialog is as wide as they need, rather than scrolling them.
  FPages->setUsesScrollButtons(false);
  FPages->addTab(MakeGeneralPage(), "General");
  FPages->addTab(MakeDensityPage(), "Density Dep.");
  FPages->addTab(MakeStdDevPage(), "Std Dev");
  FPages->addTab(MakeCatastrophePage(), "Catastrophes");
  FPages->addTab(MakeUserPage(), "User-defined");
  row->addWidget(FPages, 1);
  Body()->addLayout(row, 1);
  FCapacityNote = new QLabel(this);
  FCapacityNote->setWordWrap(true);
  FCapacityNote->hide();
  Body()->addWidget(FCapacityNote);

  FApply = AddButton("A&pply");
  FDisplay = AddButton("Displa&y...");

  ConnectItemList(this, panel, FEdit, FShown, FLoading, [this] { return StoreControls(); },
                  [this](int item) { Select(item); });
  connect(FApply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(FDisplay, &QPushButton::clicked, this, &TPopulationsDialog::ShowDisplays);
  // The pages' pop-up menu opens the displays too.
  FPages->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* display = new QAction("Displa&y...", FPages);
  connect(display, &QAction::triggered, this, &TPopulationsDialog::ShowDisplays);
  FPages->addAction(display);
  Select(std::clamp(FModel.PopIndex, 1, FEdit.Count()));
  resize(760, 520);
}

QLineEdit* TPopulationsDialog::AddField(QWidget* page, QFormLayout* form, const QString& label, TPopulationField field,
                                        bool allowNegative, const QString& fileFilter) {
  QLineEdit* edit;
  if (fileFilter.isEmpty()) {
    auto* number = new TNumberField(page);
    number->SetAllowNegative(allowNegative);
    edit = number;
  } else {
    edit = new QLineEdit(page);
    edit->setToolTip("A number, or the name of a data file");
  }
  edit->setMinimumWidth(140);
  if (fileFilter.isEmpty()) {
    form->addRow(label, edit);
  } else {
    auto* line = new QHBoxLayout;
    auto* browse = new QPushButton("...", page);
    browse->setAutoDefault(false);
    browse->setMaximumWidth(32);
    line->addWidget(edit, 1);
    line->addWidget(browse);
    auto* caption = new QLabel(label, page);
    caption->setBuddy(edit);
    form->addRow(caption, line);
    connect(browse, &QPushButton::clicked, this, [this, edit, fileFilter] {
      const QString folder = QFileInfo(QString::fromStdString(FModel.Filename())).absolutePath();
      const QString file = QFileDialog::getOpenFileName(this, "Data file", folder, fileFilter);
      if (!file.isEmpty()) edit->setText(QFileInfo(file).fileName());
    });
  }
  FFields.push_back({field, edit, page});
  return edit;
}

QWidget* TPopulationsDialog::MakeGeneralPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  auto* name = new QLineEdit(page);
  name->setMaxLength(16);
  form->addRow("&Name:", name);
  FFields.push_back({F::Name, name, page});
  AddField(page, form, "&X coordinate:", F::XCoord, true);
  AddField(page, form, "Y coo&rdinate:", F::YCoord, true);
  AddField(page, form, "&Initial abundance:", F::InitAbund)
      ->setToolTip("The number of individuals at the start. A run scales the population's stage abundances "
                   "(Model > Initial Abundances) to sum to it; typing them there sets it to their sum.");
  FMatrix = NamesBox(page, FModel.GetStageMatrixNames());
  form->addRow("Stage &matrix:", FMatrix);
  AddField(page, form, "Relative &fecundity:", F::RelFec, false, "Fecundity change (*.FCH *.fch);;" + kTrendFiles);
  AddField(page, form, "Relative &survival:", F::RelSur, false, "Survival change (*.SCH *.sch);;" + kTrendFiles);
  AddField(page, form, "Local t&hreshold:", F::LocalThr);
  AddField(page, form, "Relative &dispersal:", F::RelDisp, false, "Dispersal change (*.DCH *.dch);;" + kTrendFiles);
  FSum = new QCheckBox("Include in summati&on", page);
  form->addRow(FSum);
  return page;
}

QWidget* TPopulationsDialog::MakeDensityPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  FDensDep = new QComboBox(page);
  for (int t = 0; t <= int(DDType::UserDefined); ++t) FDensDep->addItem(NameDDType[DDType(t)]);
  if (!FModel.PopSpecificDD())
    FDensDep->setToolTip("All populations have the same type; see Model > Density Dependence");
  form->addRow("&Density dependence type:", FDensDep);
  AddField(page, form, "&Rmax:", F::MaxR);
  AddField(page, form, "&Carrying capacity (K):", F::K);
  AddField(page, form, "&Standard deviation of K:", F::KSD);
  AddField(page, form, "Temporal trend in &K:", F::KChange, true, "Carrying capacity change (*.KCH *.kch);;" + kTrendFiles);
  AddField(page, form, "All&ee parameter:", F::Allee);
  auto* dispersal = new QLabel("<b>Density-dependent dispersal</b>", page);
  form->addRow(dispersal);
  AddField(page, form, "Sl&ope:", F::DDMigr, true);
  AddField(page, form, "Target population t&hreshold K:", F::TargetPopK);
  return page;
}

QWidget* TPopulationsDialog::MakeStdDevPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  FSDMatrix = NamesBox(page, FModel.GetStdDevMatrixNames());
  form->addRow("Standard deviation &matrix:", FSDMatrix);
  AddField(page, form, "Relative variability of &fecundity:", F::RelVarFec, false,
           "Variability change (*.VCH *.vch);;" + kTrendFiles);
  AddField(page, form, "Relative variability of &survival:", F::RelVarSur, false,
           "Variability change (*.VCH *.vch);;" + kTrendFiles);
  return page;
}

QWidget* TPopulationsDialog::MakeCatastrophePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  const F fields[2][3] = {{F::Cat1Prob, F::Cat1Mult, F::Cat1TimeSinceLast}, {F::Cat2Prob, F::Cat2Mult, F::Cat2TimeSinceLast}};
  for (int k = 1; k <= 2; ++k) {
    const std::string& name = FModel.Catastrophes(k).Name();
    auto* box = new QGroupBox(QString("Catastrophe %1%2").arg(k).arg(name.empty() ? "" : ": " + QString::fromStdString(name)), page);
    auto* form = new QFormLayout(box);
    const bool first = k == 1;
    AddField(page, form, first ? "P&robability:" : "Pro&bability:", fields[k - 1][0], false,
             "Change in probability (*.PCH *.pch);;" + kTrendFiles);
    AddField(page, form, first ? "&Multiplier:" : "Multipli&er:", fields[k - 1][1], false,
             "Multiplier change (*.MCH *.mch);;" + kTrendFiles);
    AddField(page, form, first ? "Time steps s&ince last:" : "Time steps si&nce last:", fields[k - 1][2]);
    layout->addWidget(box);
  }
  layout->addStretch(1);
  return page;
}

QWidget* TPopulationsDialog::MakeUserPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  if (!FModel.HasUserDefinedParameters()) {
    auto* text = new QLabel("The model has no user-defined parameters: they come with a user library for "
                            "density dependence (Model > Density Dependence).",
                            page);
    text->setWordWrap(true);
    form->addRow(text);
    return page;
  }
  for (int i = 0; i < FModel.UserParameterCount(); ++i) {
    auto* field = new TNumberField(page);
    field->SetAllowNegative(FModel.UserParameterInfo(i).Minimum < 0.0);
    form->addRow(QString::fromStdString(FModel.UserParameterInfo(i).Name) + ":", field);
    FUserFields.push_back(field);
  }
  return page;
}

QLineEdit* TPopulationsDialog::Field(TPopulationField field) const {
  for (const TFieldControl& c : FFields)
    if (c.field == field) return c.edit;
  return nullptr;
}

void TPopulationsDialog::RefreshList() {
  FLoading = true;
  // Lines are rewritten only where a name or the order changed: with thousands of populations,
  // building the list anew on every click would be felt.
  while (FList->count() > FEdit.Count()) delete FList->takeItem(FList->count() - 1);
  for (int p = 1; p <= FEdit.Count(); ++p) {
    const QString line = QString::number(p) + ": " + QString::fromStdString(FEdit.Item(p).Name.str());
    if (p > FList->count())
      FList->addItem(line);
    else if (FList->item(p - 1)->text() != line)
      FList->item(p - 1)->setText(line);
  }
  FLoading = false;
}

void TPopulationsDialog::Select(int pop) {
  RefreshList();
  FShown = pop;
  FLoading = true;
  FList->setCurrentRow(pop - 1);
  FLoading = false;
  LoadControls();
}

void TPopulationsDialog::LoadControls() {
  FLoading = true;
  const TPopulation& p = FEdit.Item(FShown);
  for (const TFieldControl& c : FFields) c.edit->setText(QString::fromStdString(FEdit.FieldText(FShown, c.field)));
  FMatrix->setCurrentIndex(p.Matrix - 1);
  FSDMatrix->setCurrentIndex(p.SDMatrix - 1);
  // Without population-specific types the model's one type holds, shown but not editable.
  FDensDep->setEnabled(FModel.PopSpecificDD());
  FDensDep->setCurrentIndex(int(FModel.PopSpecificDD() ? p.DensDep : FModel.DDforAllPop()));
  FSum->setChecked(p.Sum);
  EnableCatastropheFields();
  for (std::size_t i = 0; i < FUserFields.size(); ++i)
    FUserFields[i]->setText(QString::fromStdString(FEdit.UserParameterText(FShown, int(i))));
  FLoading = false;
  EnableButtons();
}

void TPopulationsDialog::EnableCatastropheFields() {
  // A catastrophe that affects nothing, or a deterministic run, has nothing to set here; a
  // regional catastrophe has its one probability in the catastrophes dialog.
  const F fields[2][3] = {{F::Cat1Prob, F::Cat1Mult, F::Cat1TimeSinceLast}, {F::Cat2Prob, F::Cat2Mult, F::Cat2TimeSinceLast}};
  for (int k = 1; k <= 2; ++k) {
    const TCatastrophe& cat = FModel.Catastrophes(k);
    const bool used = !cat.Effect().Empty() && !FModel.Deterministic();
    const QString why = cat.Effect().Empty() ? "The catastrophe affects nothing (Model > Catastrophes)" : QString();
    for (F f : fields[k - 1]) {
      QLineEdit* edit = Field(f);
      const bool regional = f == fields[k - 1][0] && cat.CatType() == CatKind::Whole;
      // The one probability of a regional catastrophe is shown, not the population's unused one.
      if (regional) edit->setText(QString::fromStdString(FloatStrToSystemDecimalSeparatorStr(cat.ProbStr())));
      edit->setEnabled(used && !regional);
      edit->setToolTip(regional ? "A regional catastrophe has one probability (Model > Catastrophes)" : why);
    }
  }
}

bool TPopulationsDialog::IsRegionalProbability(TPopulationField field) const {
  const int k = field == F::Cat1Prob ? 1 : field == F::Cat2Prob ? 2 : 0;
  return k > 0 && FModel.Catastrophes(k).CatType() == CatKind::Whole;
}

void TPopulationsDialog::EnableButtons() {
  FAdd->setEnabled(FEdit.CanAdd());
  FDuplicate->setEnabled(FEdit.CanAdd());
  // Greyed at the capacity: the buttons and a line under the pages say why.
  const QString full = QString::fromStdString(FEdit.CapacityNote());
  FAdd->setToolTip(full);
  FDuplicate->setToolTip(full);
  FCapacityNote->setText(full);
  FCapacityNote->setVisible(!full.isEmpty());
  FDelete->setEnabled(FEdit.CanDelete(FShown));
  FUp->setEnabled(FShown > 1);
  FDown->setEnabled(FShown < FEdit.Count());
}

bool TPopulationsDialog::StoreControls() {
  if (FShown < 1 || FShown > FEdit.Count()) return true;
  auto refuse = [this](QLineEdit* edit, QWidget* page, const std::string& refusal) {
    FPages->setCurrentWidget(page);
    ErrorMsg(refusal);
    edit->setFocus();
    edit->selectAll();
    return false;
  };
  for (const TFieldControl& c : FFields) {
    if (IsRegionalProbability(c.field)) continue;  // the catastrophe's, shown for information
    const std::string refusal = FEdit.SetField(FShown, c.field, c.edit->text().toStdString());
    if (!refusal.empty()) return refuse(c.edit, c.page, refusal);
  }
  for (std::size_t i = 0; i < FUserFields.size(); ++i) {
    const std::string refusal = FEdit.SetUserParameter(FShown, int(i), FUserFields[i]->text().toStdString());
    if (!refusal.empty()) return refuse(FUserFields[i], FPages->widget(4), refusal);
  }
  TPopulation& p = FEdit.Item(FShown);
  p.Matrix = FMatrix->currentIndex() + 1;
  p.SDMatrix = FSDMatrix->currentIndex() + 1;
  if (FModel.PopSpecificDD()) p.DensDep = DDType(FDensDep->currentIndex());
  p.Sum = FSum->isChecked();
  return true;
}

bool TPopulationsDialog::Apply() {
  if (!StoreControls()) return false;
  TProblemCollector problems;
  if (FEdit.Apply()) FChanged = true;
  FModel.PopIndex = FShown;
  Select(std::min(FShown, FEdit.Count()));
  // A population chosen in the problems list is shown, and the dialog stays open for it.
  const std::optional<TProblem> chosen = problems.Finish(this, &FModel, {TProblemPlace::Population});
  if (chosen && chosen->place == TProblemPlace::Population && chosen->index <= FEdit.Count()) {
    Select(chosen->index);
    FPages->setCurrentIndex(chosen->page);  // the page of the bad value
    return false;
  }
  return true;
}

void TPopulationsDialog::ShowDisplays() {
  // The displays describe the model: a population added or changed here is shown once applied.
  const int pop = int(FEdit.Item(FShown).Index());
  if (pop < 1) {
    InfoMsg("Press Apply to see the displays of a population added here.");
    return;
  }
  OpenPopulationDisplays(this, FDocument, pop);
}

bool TPopulationsDialog::AcceptEdits() { return Apply(); }

}  // namespace vostrel
