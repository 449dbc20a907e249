#pragma once
// TStdDevMatrixDialog: the "Standard Deviation Matrix" dialog: the st.dev. matrices with their
// names, Add and Delete, and Auto Fill, which opens TFillStdDevDialog ("Fill Standard
// Deviations Matrix") to fill the selected matrix from a stage matrix and two coefficients of
// variation.

#include <memory>

#include "editing/std_dev_matrix_edit.h"
#include "gui/dialogs/matrix_list_dialog.h"

class QComboBox;

namespace vostrel {

class TNumberField;

class TStdDevMatrixDialog : public TMatrixListDialog {
  Q_OBJECT

 public:
  TStdDevMatrixDialog(QWidget* parent, TVostrel& model);
  ~TStdDevMatrixDialog() override;

  TStdDevMatrixEdit& Edit() { return *FEdit; }
  QPushButton* AutoFillButton() const { return FAutoFill; }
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
  bool AcceptEdits() override;

 private:
  TVostrel& FModel;
  std::unique_ptr<TStdDevMatrixEdit> FEdit;
  QPushButton* FAutoFill;
  bool FChanged = false;
};

class TFillStdDevDialog : public TModelDialog {
  Q_OBJECT

 public:
  TFillStdDevDialog(QWidget* parent, TStdDevMatrixEdit& edit, int matrix);
  QComboBox* StageMatrix() const { return FStageMatrix; }
  TNumberField* FecundityCV() const { return FFecundity; }
  TNumberField* SurvivalCV() const { return FSurvival; }

 protected:
  bool AcceptEdits() override;

 private:
  TStdDevMatrixEdit& FEdit;
  int FMatrix;
  QComboBox* FStageMatrix;
  TNumberField* FFecundity;
  TNumberField* FSurvival;
};

}  // namespace vostrel
