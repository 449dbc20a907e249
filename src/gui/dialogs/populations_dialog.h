#pragma once
// TPopulationsDialog: "Populations": the list of populations with Add, Delete, Move Up, Move
// Down and Duplicate, the pages General, Density Dep., Std Dev, Catastrophes and User-defined
// of the selected population, Apply and Display. The controls are stored into the selected
// population's copy whenever the selection moves, and on Apply and OK. The logic is
// TPopulationsEdit's.

#include <vector>

#include "editing/population_edit.h"
#include "gui/dialogs/common/model_dialog.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace vostrel {

class TDocument;
class TVostrel;

class TPopulationsDialog : public TModelDialog {
  Q_OBJECT

 public:
  TPopulationsDialog(QWidget* parent, TDocument& document);
  bool Changed() const { return FChanged; }

  QListWidget* List() const { return FList; }
  QTabWidget* Pages() const { return FPages; }
  QLineEdit* Field(TPopulationField field) const;
  QComboBox* MatrixBox() const { return FMatrix; }
  QComboBox* DensityDependenceBox() const { return FDensDep; }
  QCheckBox* SumBox() const { return FSum; }
  QPushButton* AddPopulationButton() const { return FAdd; }
  QPushButton* DuplicateButton() const { return FDuplicate; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* ApplyButton() const { return FApply; }
  QPushButton* DisplayButton() const { return FDisplay; }
  // The line that says why Add and Duplicate are greyed at the population capacity.
  QLabel* CapacityNote() const { return FCapacityNote; }

 protected:
  bool AcceptEdits() override;

 private:
  QWidget* MakeGeneralPage();
  QWidget* MakeDensityPage();
  QWidget* MakeStdDevPage();
  QWidget* MakeCatastrophePage();
  QWidget* MakeUserPage();
  // A field of a page; `file` adds a browse button for a data file with these filters.
  QLineEdit* AddField(QWidget* page, QFormLayout* form, const QString& label, TPopulationField field,
                      bool allowNegative = false, const QString& fileFilter = {});
  void RefreshList();
  void Select(int pop);
  void LoadControls();
  // Stores the controls into the selected population; false after showing a refusal.
  bool StoreControls();
  void EnableButtons();
  void EnableCatastropheFields();
  // The field shows the probability of a regional catastrophe, which the population does not hold.
  bool IsRegionalProbability(TPopulationField field) const;
  bool Apply();
  void ShowDisplays();

  TDocument& FDocument;
  TVostrel& FModel;
  TPopulationsEdit FEdit;
  int FShown = 0;
  bool FLoading = false;
  bool FChanged = false;

  QListWidget* FList;
  QPushButton *FAdd, *FDelete, *FUp, *FDown, *FDuplicate, *FApply, *FDisplay;
  QTabWidget* FPages;
  struct TFieldControl {
    TPopulationField field;
    QLineEdit* edit;
    QWidget* page;
  };
  std::vector<TFieldControl> FFields;
  std::vector<QLineEdit*> FUserFields;
  QComboBox *FMatrix, *FSDMatrix, *FDensDep;
  QCheckBox* FSum;
  QLabel* FCapacityNote;
};

}  // namespace vostrel
