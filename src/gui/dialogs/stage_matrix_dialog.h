#pragma once
// TStageMatrixDialog: the "Stage Matrix" dialog: the stage matrices with their names and
// fecundity and survival coefficients, Auto Fill from the first matrix, and "Constraints",
// which opens the constraints dialog on the dialog's copy of the constraints matrix. OK asks
// the constraints question when constraints are in use and all zero, then writes the copies
// back. TConstraintsDialog edits the constraints copy; AskConstraintsQuestion is the question.

#include <memory>

#include "editing/stage_matrix_edit.h"
#include "gui/dialogs/matrix_list_dialog.h"

namespace vostrel {

class TNumberField;

class TStageMatrixDialog : public TMatrixListDialog {
  Q_OBJECT

 public:
  TStageMatrixDialog(QWidget* parent, TVostrel& model);
  ~TStageMatrixDialog() override;

  TStageMatrixEdit& Edit() { return *FEdit; }
  TNumberField* FecundityField() const { return FFecundity; }
  TNumberField* SurvivalField() const { return FSurvival; }
  QPushButton* AutoFillButton() const { return FAutoFill; }
  QPushButton* ConstraintsButton() const { return FConstraints; }
  bool Changed() const { return FChanged; }

 protected:
  int MatrixCount() const override { return FEdit->Count(); }
  std::string MatrixName(int index) const override { return FEdit->Item(index).Name(); }
  void SetMatrixName(int index, const std::string& name) override { FEdit->Item(index).SetName(name); }
  TMatrix& MatrixOf(int index) override { return FEdit->Item(index).Matrix(); }
  bool CanAddMatrix() const override { return FEdit->CanAdd(); }
  int AddMatrix() override { return FEdit->Add(); }
  std::string DeleteRefusal(int index) const override { return FEdit->DeleteRefusal(index); }
  void DeleteMatrix(int index) override { FEdit->Delete(index); }
  void LoadExtra(int index) override;
  void StoreExtra(int index) override;
  bool AcceptEdits() override;

 private:
  void OnAutoFill();
  void OnConstraints();

  TVostrel& FModel;
  std::unique_ptr<TStageMatrixEdit> FEdit;
  TNumberField* FFecundity;
  TNumberField* FSurvival;
  QPushButton* FAutoFill;
  QPushButton* FConstraints;
  bool FChanged = false;
};

class TConstraintsDialog : public TModelDialog {
  Q_OBJECT

 public:
  TConstraintsDialog(QWidget* parent, TStageMatrixEdit& edit);
  TNumberGrid* Grid() const { return FGrid; }

 protected:
  bool AcceptEdits() override;

 private:
  void Load();

  TStageMatrixEdit& FEdit;
  TNumberGrid* FGrid;
};

// The answers of the constraints question.
enum class TConstraintsAnswer { Edit, FillDefaults, LeaveZero, Cancel };
TConstraintsAnswer AskConstraintsQuestion(QWidget* parent);

}  // namespace vostrel
