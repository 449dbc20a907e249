#pragma once
// TInitialAbundancesDialog: "Initial Abundances", a grid of populations by stages over the
// model's initial stage abundances, with Auto Fill (stable distributions) and Continue (the
// final abundances of the last simulation). The logic is TInitialAbundancesEdit's.

#include "editing/initial_abundance_edit.h"
#include "gui/dialogs/common/model_dialog.h"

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

  void reject() override;

 protected:
  bool AcceptEdits() override;

 private:
  void LoadGrid();
  void AutoFill();
  void Continue();

  TVostrel& FModel;
  TInitialAbundancesEdit FEdit;
  TNumberGrid* FGrid;
  QPushButton* FAutoFill;
  QPushButton* FContinue;
  bool FChanged = false;
};

}  // namespace vostrel
