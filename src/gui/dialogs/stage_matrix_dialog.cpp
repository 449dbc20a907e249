/*
 * The stage-matrix dialog edits a TStageMatrixEdit copy of the model's stage matrices. The base
 * TMatrixListDialog shows the list and the grid. LoadExtra and StoreExtra move the two coefficient
 * fields in and out of the selected item of the copy. Auto Fill and OK both store the selected
 * matrix first; then, when the edit asks for it, they put the constraints question, whose Edit
 * answer opens TConstraintsDialog on the same copy. Only OK writes the copy into the model, and
 * Changed reports what Apply returned.
 */
#include "gui/dialogs/stage_matrix_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs/common/number_field.h"
#include "gui/dialogs/common/number_grid.h"
#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {

TStageMatrixDialog::TStageMatrixDialog(QWidget* parent, TVostrel& model)
    : TMatrixListDialog(parent, "Stage Matrix", "stage-matrix", model),
      FModel(model),
      FEdit(std::make_unique<TStageMatrixEdit>(model)) {
  FFecundity = new TNumberField(this);
  // Each field takes 0 to 999999; CheckFields is run before any Number() is read.
  FFecundity->SetRange(0, 999999, CheckMatrixCoefficient(-1.0));
  FSurvival = new TNumberField(this);
  FSurvival->SetRange(0, 999999, CheckMatrixCoefficient(-1.0));
  Fields()->addRow("Fe&cundity coeff:", FFecundity);
  Fields()->addRow("&Survival coeff:", FSurvival);
  // Each cell is judged by CheckStageMatrixCell alone; its row and column are ignored.
  Grid()->SetCellCheck([](int, int, TTypedNumber v) { return CheckStageMatrixCell(v); });
  FAutoFill = AddButton("Auto &Fill");
  // Auto Fill is enabled once, here, from CanAutoFill, before Populate runs.
  FAutoFill->setEnabled(FEdit->CanAutoFill());
  FConstraints = AddButton("Constrain&ts");
  connect(FAutoFill, &QPushButton::clicked, this, &TStageMatrixDialog::OnAutoFill);
  connect(FConstraints, &QPushButton::clicked, this, &TStageMatrixDialog::OnConstraints);
  Populate();
}

TStageMatrixDialog::~TStageMatrixDialog() = default;

// The coefficients come from the edit copy at the item index the base dialog passes, not from the
// model.
void TStageMatrixDialog::LoadExtra(int index) {
  FFecundity->SetNumber(FEdit->Item(index).FecundityCoeff());
  FSurvival->SetNumber(FEdit->Item(index).SurvivalCoeff());
}

// The base dialog calls this for the item being stored; the float cast narrows the double typed
// in.
void TStageMatrixDialog::StoreExtra(int index) {
  // Refused coefficients are kept out of the copy; OK names them.
  if (FFecundity->Check().empty()) FEdit->Item(index).SetFecundityCoeff(float(*FFecundity->Number()));
  if (FSurvival->Check().empty()) FEdit->Item(index).SetSurvivalCoeff(float(*FSurvival->Number()));
}

// Nothing happens with no selection (index 0), with a refused coefficient or when the selected
// matrix cannot be stored, so Auto Fill works on the copy as the user sees it.
void TStageMatrixDialog::OnAutoFill() {
  if (Selected() <= 0 || !CheckFields({FFecundity, FSurvival}) || !StoreSelected()) return;
  // With all constraints 0 every element would count as a fecundity: settle them first.
  if (FEdit->NeedsConstraintsQuestion()) {
    switch (AskConstraintsQuestion(this)) {
      case TConstraintsAnswer::Edit:
        OnConstraints();
        // Auto Fill stops if the constraints dialog was closed with the constraints still needing
        // the question.
        if (FEdit->NeedsConstraintsQuestion()) return;
        break;
      case TConstraintsAnswer::FillDefaults:
        FEdit->FillDefaultConstraints();
        break;
      case TConstraintsAnswer::Cancel:
        return;
      // LeaveZero goes on with the constraints as they are.
      case TConstraintsAnswer::LeaveZero:
        break;
    }
  }
  // Number() is read only after CheckFields accepted both fields above.
  const double fec = *FFecundity->Number(), surv = *FSurvival->Number();
  // The question defaults to No; any answer but Yes leaves the matrices untouched.
  if (AskYesNo(FEdit->AutoFillQuestion(NameField()->text().toStdString(), fec, surv), TAnswer::No) !=
      TAnswer::Yes)
    return;
  FEdit->AutoFill(Selected(), fec, surv);
  // The selected matrix is reloaded so the grid and fields show the filled values.
  Show(Selected());
}

// The result of exec is ignored; only TConstraintsDialog's own AcceptEdits writes into the copy.
void TStageMatrixDialog::OnConstraints() {
  TConstraintsDialog dialog(this, *FEdit);
  dialog.exec();
}

// Unlike Auto Fill, the Edit and Fill answers return false, so the dialog stays open and the user
// sees the new constraints before pressing OK again. Only LeaveZero, or constraints that need no
// question, reach Apply.
bool TStageMatrixDialog::AcceptEdits() {
  if (!CheckFields({FFecundity, FSurvival}) || !StoreSelected()) return false;
  if (FEdit->NeedsConstraintsQuestion()) {
    switch (AskConstraintsQuestion(this)) {
      case TConstraintsAnswer::Edit:
        OnConstraints();
        return false;
      case TConstraintsAnswer::FillDefaults:
        FEdit->FillDefaultConstraints();
        return false;
      case TConstraintsAnswer::Cancel:
        return false;
      case TConstraintsAnswer::LeaveZero:
        break;
    }
  }
  FChanged = FEdit->Apply(FModel);
  return true;
}

// Edit is the default button; any outcome other than the three added buttons, the Cancel button
// included, maps to Cancel.
TConstraintsAnswer AskConstraintsQuestion(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, "Constraints", kConstraintsQuestion, QMessageBox::NoButton, parent);
  QPushButton* edit = box.addButton("&Edit", QMessageBox::AcceptRole);
  QPushButton* fill = box.addButton("&Fill with defaults", QMessageBox::AcceptRole);
  QPushButton* leave = box.addButton("&Leave 0", QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(edit);
  box.exec();
  if (box.clickedButton() == edit) return TConstraintsAnswer::Edit;
  if (box.clickedButton() == fill) return TConstraintsAnswer::FillDefaults;
  if (box.clickedButton() == leave) return TConstraintsAnswer::LeaveZero;
  return TConstraintsAnswer::Cancel;
}

// Load runs before Auto Fill is added. Auto Fill asks first, then reloads the grid from the copy,
// so any unsaved cell edits in the grid are replaced.
TConstraintsDialog::TConstraintsDialog(QWidget* parent, TStageMatrixEdit& edit)
    : TModelDialog(parent, "Constraints Matrix", "constraints-matrix"), FEdit(edit) {
  auto* note = new QLabel(
      "For each element of the stage matrices, the part of it that is a survival (0 to 1); the rest is fecundity.",
      this);
  note->setWordWrap(true);
  Body()->addWidget(note);
  FGrid = new TNumberGrid(this);
  FGrid->SetCellCheck([](int, int, TTypedNumber v) { return CheckConstraintsCell(v); });
  WatchGrid(FGrid);
  Body()->addWidget(FGrid);
  Load();
  QPushButton* fill = AddButton("Auto &Fill");
  connect(fill, &QPushButton::clicked, this, [this] {
    if (AskYesNo(kFillConstraintsQuestion, TAnswer::No) != TAnswer::Yes) return;
    FEdit.FillDefaultConstraints();
    Load();
  });
  resize(560, 320);
}

// The grid's shape comes from the constraints matrix and its row and column headings from the
// stage names; cells are 1-based in both.
void TConstraintsDialog::Load() {
  const TCDoubleMatrix& c = FEdit.Constraints();
  QStringList names;
  for (const std::string& name : FEdit.Model().GetStageNames()) names << QString::fromStdString(name);
  FGrid->SetShape(int(c.Rows()), int(c.Columns()), names, names);
  for (int r = 1; r <= int(c.Rows()); ++r)
    for (int col = 1; col <= int(c.Columns()); ++col) FGrid->SetNumber(r, col, c.RCCells(uint32_t(r), uint32_t(col)));
}

// Refused cells stop OK before anything is written; an empty cell is stored as 0.
bool TConstraintsDialog::AcceptEdits() {
  if (!CheckGrids({FGrid})) return false;
  TCDoubleMatrix& c = FEdit.Constraints();
  for (int r = 1; r <= int(c.Rows()); ++r)
    for (int col = 1; col <= int(c.Columns()); ++col)
      c.SetRCCells(uint32_t(r), uint32_t(col), FGrid->Number(r, col).value_or(0.0));
  return true;
}

}  // namespace vostrel
