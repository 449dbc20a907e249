#pragma once
// TPairMatrixDialog: "Dispersal" or "Correlation": the distance function, the matrix of
// rates (or correlations) between populations, Auto Fill from the function and View
// Function. Beyond 500 populations the grid gives way to a text. The logic is
// TPairMatrixEdit's.

#include "editing/pair_matrix_edit.h"
#include "gui/dialogs/common/model_dialog.h"

class QCheckBox;
class QPushButton;

namespace vostrel {

class TDocument;
class TNumberGrid;
class TDistanceFunctionFields;

class TPairMatrixDialog : public TModelDialog {
  Q_OBJECT

 public:
  TPairMatrixDialog(QWidget* parent, TDocument& document, TPairMatrixKind kind);
  bool Changed() const { return FChanged; }
  TNumberGrid* Grid() const { return FGrid; }  // nullptr beyond 500 populations
  TDistanceFunctionFields* FunctionFields() const { return FFunction; }
  QCheckBox* TargetKBox() const { return FTargetK; }
  QPushButton* AutoFillButton() const { return FAutoFill; }

 protected:
  bool AcceptEdits() override;

 private:
  void LoadGrid();
  void AutoFill();
  void ViewFunction();

  TDocument& FDocument;
  TPairMatrixEdit FEdit;
  TDistanceFunctionFields* FFunction;
  TNumberGrid* FGrid = nullptr;
  QCheckBox* FTargetK = nullptr;
  QPushButton* FAutoFill;
  bool FChanged = false;
};

}  // namespace vostrel
