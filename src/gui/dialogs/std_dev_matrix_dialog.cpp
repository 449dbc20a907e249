/*
 * The standard-deviation dialog edits a TStdDevMatrixEdit copy through the base TMatrixListDialog.
 * Its Auto Fill opens TFillStdDevDialog on the selected matrix of that same copy. The fill dialog
 * writes into the copy only on its OK after a Yes, and the list then reshows the matrix; only this
 * dialog's OK applies the copy to the model.
 */
#include "gui/dialogs/std_dev_matrix_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs/common/number_field.h"
#include "gui/dialogs/common/number_grid.h"
#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {

TStdDevMatrixDialog::TStdDevMatrixDialog(QWidget* parent, TVostrel& model)
    : TMatrixListDialog(parent, "Standard Deviation Matrix", "standard-deviation-matrix", model),
      FModel(model),
      FEdit(std::make_unique<TStdDevMatrixEdit>(model)) {
  Grid()->SetCellCheck([](int, int, TTypedNumber v) { return CheckStdDevCell(v); });
  FAutoFill = AddButton("Auto &Fill");
  connect(FAutoFill, &QPushButton::clicked, this, [this] {
    // Auto Fill stops when nothing is selected or the selected matrix cannot be stored.
    if (Selected() <= 0 || !StoreSelected()) return;
    TFillStdDevDialog fill(this, *FEdit, Selected());
    if (fill.exec() == QDialog::Accepted) Show(Selected());
  });
  Populate();
}

TStdDevMatrixDialog::~TStdDevMatrixDialog() = default;

bool TStdDevMatrixDialog::AcceptEdits() {
  if (!StoreSelected()) return false;
  FChanged = FEdit->Apply(FModel);
  return true;
}

TFillStdDevDialog::TFillStdDevDialog(QWidget* parent, TStdDevMatrixEdit& edit, int matrix)
    : TModelDialog(parent, "Fill Standard Deviations Matrix", "fill-standard-deviations-matrix"),
      FEdit(edit),
      FMatrix(matrix) {
  setWindowTitle(QString::fromStdString(edit.FillTitle(matrix)));
  auto* form = new QFormLayout;
  FStageMatrix = new QComboBox(this);
  for (const std::string& name : edit.Model().GetStageMatrixNames()) FStageMatrix->addItem(QString::fromStdString(name));
  FFecundity = new TNumberField(this);
  FSurvival = new TNumberField(this);
  for (TNumberField* f : {FFecundity, FSurvival}) {
    // Both coefficients of variation take 0 to 99999 and start at 0.1.
    f->SetRange(0, 99999, CheckCoefficientOfVariation(-1.0));
    f->SetNumber(0.1);
  }
  form->addRow("&Stage matrix with the average values:", FStageMatrix);
  form->addRow("CV for a &fecundity:", FFecundity);
  form->addRow("CV for a &survival or mortality, whichever is smaller:", FSurvival);
  Body()->addLayout(form);
}

bool TFillStdDevDialog::AcceptEdits() {
  if (!CheckFields({FFecundity, FSurvival})) return false;
  // The combo lists the stage matrices in order, so its 0-based index plus 1 is the matrix number:
  // the second entry is matrix 2.
  const int stageMatrix = FStageMatrix->currentIndex() + 1;
  // Any answer but Yes keeps the fill dialog open with nothing written.
  if (AskYesNo(FEdit.FillQuestion(FMatrix, stageMatrix), TAnswer::No) != TAnswer::Yes) return false;
  FEdit.Fill(FMatrix, stageMatrix, *FFecundity->Number(), *FSurvival->Number());
  return true;
}

}  // namespace vostrel
