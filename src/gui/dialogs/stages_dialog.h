#pragma once
// TStagesDialog: the "Stages" dialog: a grid of the stages and their properties (name,
// relative dispersal, average weight, exclude, basis for density dependence, breeding) with
// Add (below the selected row), Delete, Move Up and Move Down. A refused number is announced
// in an information box and the cell gets its previous value back. OK applies the edited
// list, which renumbers every stage-indexed part of the model.

#include <memory>

#include "editing/stages_edit.h"
#include "gui/dialogs/common/model_dialog.h"

class QTableWidget;
class QTableWidgetItem;

namespace vostrel {

class TVostrel;

class TStagesDialog : public TModelDialog {
  Q_OBJECT

 public:
  TStagesDialog(QWidget* parent, TVostrel& model);
  ~TStagesDialog() override;

  TStagesEdit& Edit() { return *FEdit; }
  QTableWidget* Grid() const { return FGrid; }
  QPushButton* AddStageButton() const { return FAdd; }
  QPushButton* DeleteStageButton() const { return FDelete; }
  QPushButton* MoveUpButton() const { return FUp; }
  QPushButton* MoveDownButton() const { return FDown; }
  bool Changed() const { return FChanged; }

  enum Column { ColName, ColDispersal, ColWeight, ColExclude, ColBasisForDD, ColBreeding, ColumnCount };

 protected:
  bool AcceptEdits() override;

 private:
  void Load(int select);
  void OnItemChanged(QTableWidgetItem* item);
  void UpdateButtons();
  int SelectedStage() const;

  TVostrel& FModel;
  std::unique_ptr<TStagesEdit> FEdit;
  QTableWidget* FGrid;
  QPushButton *FAdd, *FDelete, *FUp, *FDown;
  bool FLoading = false;
  bool FChanged = false;
};

}  // namespace vostrel
