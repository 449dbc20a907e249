#include "gui/dialogs/model_settings_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/dialogs/common/number_field.h"
#include "model/vostrel.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

template <std::size_t N>
QComboBox* Choices(QWidget* parent, const char* const (&names)[N], int current) {
  auto* box = new QComboBox(parent);
  for (const char* name : names) box->addItem(name);
  box->setCurrentIndex(current);
  return box;
}

template <class E, std::size_t N>
QComboBox* Choices(QWidget* parent, const EnumTexts<E, N>& names, E current) {
  auto* box = new QComboBox(parent);
  for (std::size_t i = 0; i + 1 < N; ++i) box->addItem(names.texts[i]);  // the last is the null value
  box->setCurrentIndex(int(current));
  return box;
}

QRadioButton* Radio(QButtonGroup* group, QVBoxLayout* layout, const QString& text, int id) {
  auto* radio = new QRadioButton(text);
  group->addButton(radio, id);
  layout->addWidget(radio);
  return radio;
}

}  // namespace

// ---- Density Dependence ----

TDensityDependenceDialog::TDensityDependenceDialog(QWidget* parent, TVostrel& model)
    : TModelDialog(parent, "Density Dependence", "density-dependence"), FModel(model) {
  const TDensityDependenceEdit e = TDensityDependenceEdit::Load(model);
  auto* layout = Body();
  FPopSpecific = new QRadioButton("Density dependence type is &population-specific", this);
  FSameForAll = new QRadioButton("All populations have the same density dependence &type:", this);
  FType = Choices(this, kDensityDependenceTypeNames, int(e.DDforAllPop));
  (e.PopSpecificDD ? FPopSpecific : FSameForAll)->setChecked(true);
  layout->addWidget(FPopSpecific);
  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(FSameForAll);
  typeRow->addWidget(FType);
  typeRow->addStretch(1);
  layout->addLayout(typeRow);

  FLibraryRow = new QWidget(this);
  auto* libraryLayout = new QVBoxLayout(FLibraryRow);
  libraryLayout->setContentsMargins(20, 0, 0, 0);
  auto* libraryLabel = new QLabel("&Filename for user-defined density dependence function:", FLibraryRow);
  FLibrary = new QLineEdit(QString::fromStdString(e.UserDllFilename), FLibraryRow);
  libraryLabel->setBuddy(FLibrary);
  auto* browse = new QPushButton("&Browse...", FLibraryRow);
  browse->setAutoDefault(false);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FLibrary, 1);
  fileRow->addWidget(browse);
  libraryLayout->addWidget(libraryLabel);
  libraryLayout->addLayout(fileRow);
  layout->addWidget(FLibraryRow);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, "User-defined density dependence",
                                                      QFileInfo(FLibrary->text()).path(),
                                                      "Shared libraries (*.so);;All files (*)");
    if (!file.isEmpty()) FLibrary->setText(file);
  });

  auto* form = new QFormLayout;
  FActing = Choices(this, kDensityDependenceActingNames, int(e.DDacting));
  form->addRow("Density dependence &affects:", FActing);
  FBasis = Choices(this, kDensityDependenceBasisNames, int(e.DDBasis));
  auto* basisLabel = new QLabel("Density dependence (and carrying capacity) is based on the abundance &of:", this);
  basisLabel->setBuddy(FBasis);
  layout->addLayout(form);
  layout->addWidget(basisLabel);
  layout->addWidget(FBasis);

  connect(FPopSpecific, &QRadioButton::toggled, this, &TDensityDependenceDialog::UpdateEnabled);
  connect(FType, &QComboBox::currentIndexChanged, this, &TDensityDependenceDialog::UpdateEnabled);
  UpdateEnabled();
}

void TDensityDependenceDialog::UpdateEnabled() {
  FType->setEnabled(FSameForAll->isChecked());
  FLibraryRow->setEnabled(FSameForAll->isChecked() && FType->currentIndex() == int(DDType::UserDefined));
}

bool TDensityDependenceDialog::AcceptEdits() {
  TDensityDependenceEdit e;
  e.PopSpecificDD = FPopSpecific->isChecked();
  e.DDforAllPop = DDType(FType->currentIndex());
  e.DDacting = DDactionType(FActing->currentIndex());
  e.UserDllFilename = Trim(FLibrary->text().toStdString());
  e.DDBasis = DDBasisType(FBasis->currentIndex());
  FChanged = e.Apply(FModel);
  return true;
}

// ---- Sex Structure ----

TSexStructureDialog::TSexStructureDialog(QWidget* parent, TVostrel& model)
    : TModelDialog(parent, "Sex Structure", "sex-structure"), FModel(model) {
  const TSexStructureEdit e = TSexStructureEdit::Load(model);
  auto* structureBox = new QGroupBox("Sex structure", this);
  auto* structure = new QVBoxLayout(structureBox);
  FStructure = new QButtonGroup(this);
  Radio(FStructure, structure, "Only &females", int(SexStructureType::OnlyFemale));
  Radio(FStructure, structure, "Only &males", int(SexStructureType::OnlyMale));
  Radio(FStructure, structure, "&All individuals (mixed)", int(SexStructureType::AllIndividuals));
  Radio(FStructure, structure,
        "&Both males and females, in separate stages; female stages are first (to top and left the matrix)",
        int(SexStructureType::TwoSexes));
  FStructure->button(int(e.SexStructure))->setChecked(true);
  Body()->addWidget(structureBox);

  FTwoSexes = new QWidget(this);
  auto* two = new QVBoxLayout(FTwoSexes);
  two->setContentsMargins(0, 0, 0, 0);
  auto* femaleRow = new QHBoxLayout;
  FFemaleStages = new TNumberField(FTwoSexes);
  FFemaleStages->setText(QString::number(e.FemaleStages));
  FFemaleStages->setMaximumWidth(70);
  auto* femaleLabel = new QLabel("Number of f&emale stages:", FTwoSexes);
  femaleLabel->setBuddy(FFemaleStages);
  femaleRow->addWidget(femaleLabel);
  femaleRow->addWidget(FFemaleStages);
  femaleRow->addStretch(1);
  two->addLayout(femaleRow);

  auto* matingBox = new QGroupBox("Mating system", FTwoSexes);
  auto* mating = new QVBoxLayout(matingBox);
  FMating = new QButtonGroup(this);
  Radio(FMating, mating, "Mo&nogamous; fecundity based on minimum of males and females",
        int(MatingSystemType::Monogamous));
  auto mateRow = [&](const QString& text, int id, float value, TNumberField*& field) {
    auto* row = new QHBoxLayout;
    auto* radio = new QRadioButton(text, matingBox);
    FMating->addButton(radio, id);
    field = new TNumberField(matingBox);
    field->SetAllowNegative(true);  // a negative count means unlimited
    field->setText(QString::fromStdString(MatesText(value)));
    field->setMaximumWidth(90);
    field->setToolTip("A number of mates, or \"unlimited\"");
    row->addWidget(radio);
    row->addWidget(field);
    row->addWidget(new QLabel(id == int(MatingSystemType::Polygynous) ? "females" : "males", matingBox));
    row->addStretch(1);
    mating->addLayout(row);
  };
  mateRow("Poly&gynous; each male can mate with up to", int(MatingSystemType::Polygynous), e.FemalesPerMale,
          FFemalesPerMale);
  mateRow("Pol&yandrous; each female can mate with up to", int(MatingSystemType::Polyandrous), e.MalesPerFemale,
          FMalesPerFemale);
  FMating->button(int(e.MatingSystem))->setChecked(true);
  two->addWidget(matingBox);
  Body()->addWidget(FTwoSexes);

  connect(FStructure, &QButtonGroup::idToggled, this, &TSexStructureDialog::UpdateEnabled);
  connect(FMating, &QButtonGroup::idToggled, this, &TSexStructureDialog::UpdateEnabled);
  UpdateEnabled();
}

void TSexStructureDialog::UpdateEnabled() {
  FTwoSexes->setEnabled(FStructure->checkedId() == int(SexStructureType::TwoSexes));
  FFemalesPerMale->setEnabled(FMating->checkedId() == int(MatingSystemType::Polygynous));
  FMalesPerFemale->setEnabled(FMating->checkedId() == int(MatingSystemType::Polyandrous));
}

bool TSexStructureDialog::AcceptEdits() {
  TSexStructureEdit e = TSexStructureEdit::Load(FModel);
  e.SexStructure = SexStructureType(FStructure->checkedId());
  if (e.SexStructure == SexStructureType::TwoSexes) {
    const std::string refusal = CheckFemaleStages(FFemaleStages->Number(), FModel.Stages());
    if (!refusal.empty()) {
      ErrorMsg(refusal);
      FFemaleStages->setFocus();
      return false;
    }
    for (TNumberField* field : {FFemalesPerMale, FMalesPerFemale}) {
      if (!field->isEnabled()) continue;
      if (const std::string r = CheckMates(field->text().toStdString()); !r.empty()) {
        ErrorMsg(r);
        field->setFocus();
        return false;
      }
    }
    e.FemaleStages = uint32_t(*FFemaleStages->Number());
    e.MatingSystem = MatingSystemType(FMating->checkedId());
    if (FFemalesPerMale->isEnabled()) e.FemalesPerMale = MatesValue(FFemalesPerMale->text().toStdString());
    if (FMalesPerFemale->isEnabled()) e.MalesPerFemale = MatesValue(FMalesPerFemale->text().toStdString());
  }
  FChanged = e.Apply(FModel);
  return true;
}

// ---- Stochasticity ----

TStochasticityDialog::TStochasticityDialog(QWidget* parent, TVostrel& model)
    : TModelDialog(parent, "Stochasticity", "stochasticity"), FModel(model), FEdit(TStochasticityEdit::Load(model)) {
  auto* form = new QFormLayout;
  FDemographic = new QCheckBox("&Use demographic stochasticity", this);
  FDemographic->setChecked(FEdit.Demog_Stoch);
  form->addRow(FDemographic);
  FDistribution = Choices(this, NameDistrib, FEdit.Distrib);
  form->addRow("&Distribution to use for environmental stochasticity:", FDistribution);
  FCorrWithin = Choices(this, NameCorrWithin, FEdit.CorrWithin);
  form->addRow("Within-population &correlation:", FCorrWithin);
  FWhenBelow = Choices(this, NameWhenBelow, FEdit.WhenBelow);
  form->addRow("&When below the local threshold:", FWhenBelow);
  FCatCorr = Choices(this, kCatastropheCorrelationNames, int(FEdit.CatastropheCorrelation));
  form->addRow("Correlation &between the two catastrophes:", FCatCorr);

  using N = TStochasticityNumber;
  const struct {
    N which;
    const char* label;
    double value;
  } numbers[] = {
      {N::DispCV, "CV for d&ispersal:", FEdit.DispCV},
      {N::ExtinctThr, "E&xtinction threshold:", FEdit.ExtinctThr},
      {N::ExplodeThr, "Ex&plosion threshold:", FEdit.ExplodeThr},
      {N::CVerror, "CV for &sampling error:", FEdit.CVerror},
  };
  for (const auto& n : numbers) {
    auto* field = new TNumberField(this);
    field->SetNumber(n.value);
    field->setMaximumWidth(120);
    FNumbers[int(n.which)] = field;
    form->addRow(n.label, field);
  }
  auto* riskRow = new QHBoxLayout;
  auto* risk = new TNumberField(this);
  risk->setText(QString::number(FEdit.FirstTforRisk));
  risk->setMaximumWidth(70);
  FNumbers[int(N::FirstTforRisk)] = risk;
  auto* riskLabel = new QLabel("&Exclude the initial", this);
  riskLabel->setBuddy(risk);
  riskRow->addWidget(riskLabel);
  riskRow->addWidget(risk);
  riskRow->addWidget(new QLabel("time steps from risk calculations", this));
  riskRow->addStretch(1);
  form->addRow(riskRow);
  Body()->addLayout(form);

  FAdvanced = AddButton("&Advanced...");
  connect(FAdvanced, &QPushButton::clicked, this, [this] {
    TAdvancedStochasticityDialog advanced(this, FEdit);
    advanced.exec();
  });
}

bool TStochasticityDialog::AcceptEdits() {
  for (int i = 0; i < 5; ++i) {
    const std::string refusal = CheckStochasticityNumber(TStochasticityNumber(i), FNumbers[i]->Number());
    if (refusal.empty()) continue;
    ErrorMsg(refusal);
    FNumbers[i]->setFocus();
    FNumbers[i]->selectAll();
    return false;
  }
  using N = TStochasticityNumber;
  FEdit.Demog_Stoch = FDemographic->isChecked();
  FEdit.Distrib = DistType(FDistribution->currentIndex());
  FEdit.CorrWithin = CorrWithinKind(FCorrWithin->currentIndex());
  FEdit.WhenBelow = WhenBelowKind(FWhenBelow->currentIndex());
  FEdit.CatastropheCorrelation = TCatastropheCorrelation(FCatCorr->currentIndex());
  FEdit.DispCV = *Field(N::DispCV)->Number();
  FEdit.ExtinctThr = *Field(N::ExtinctThr)->Number();
  FEdit.ExplodeThr = *Field(N::ExplodeThr)->Number();
  FEdit.CVerror = *Field(N::CVerror)->Number();
  FEdit.FirstTforRisk = int32_t(*Field(N::FirstTforRisk)->Number());
  FChanged = FEdit.Apply(FModel);
  return true;
}

TAdvancedStochasticityDialog::TAdvancedStochasticityDialog(QWidget* parent, TStochasticityEdit& edit)
    : TModelDialog(parent, "Advanced Stochasticity Settings", "advanced-stochasticity-settings"), FEdit(edit) {
  FChoice = new QButtonGroup(this);
  auto* layout = Body();
  Radio(FChoice, layout, "&None", 0);
  Radio(FChoice, layout, "&Pooled variance for survivals", 1);
  Radio(FChoice, layout, "Ne&gative correlation for largest survival", 2);
  FChoice->button(edit.PoolVar ? 1 : edit.NegSurvCorr ? 2 : 0)->setChecked(true);
}

bool TAdvancedStochasticityDialog::AcceptEdits() {
  FEdit.PoolVar = FChoice->checkedId() == 1;
  FEdit.NegSurvCorr = FChoice->checkedId() == 2;
  return true;
}

}  // namespace vostrel
