#pragma once
// TInitialAbundancesDialog: "Initial Abundances", a grid of populations by stages over the
// model's initial stage abundances, with Auto Fill (stable distributions) and Continue (the
// final abundances of the last simulation). A last, read-only column shows each population's
// initial abundance as OK will leave it (a changed row's sum), and a line under the grid says
// how rows and totals go together and which rows a run will not use as shown. The logic is
// TInitialAbundancesEdit's.

#include "editing/initial_abundance_edit.h"
#include "gui/dialogs/common/model_dialog.h"

class QLabel;
class QPushButton;

namespace vostrel {

class TVostrel;
class TNumberGrid;

class TInitialAbundancesDialog : public TModelDialog {
  Q_OBJECT

 public:
  TInitialAbundancesDialog(QWidget* parent, TVostrel& model);
  bool Changed() const { return FChanged; }
  TNumberGrid* Grid() const { return FGrid; }
  QPushButton* AutoFillButton() const { return FAutoFill; }
  QPushButton* ContinueButton() const { return FContinue; }
  // The grid's column of the populations' initial abundances (after the stages).
  int TotalColumn() const { return FEdit.Stages() + 1; }
  QLabel* Note() const { return FNote; }

  void reject() override;

 protected:
  bool AcceptEdits() override;

 private:
  void LoadGrid();
  void ShowTotal(int pop);
  void AutoFill();
  void Continue();

  TVostrel& FModel;
  TInitialAbundancesEdit FEdit;
  TNumberGrid* FGrid;
  QPushButton* FAutoFill;
  QPushButton* FContinue;
  QLabel* FNote;
  bool FChanged = false;
};

}  // namespace vostrel
