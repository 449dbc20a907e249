#pragma once
// The dialogs that edit model-wide settings: "Density Dependence", "Sex Structure",
// "Stochasticity" and its "Advanced Stochasticity Settings". Each shows a copy of its fields
// (editing/model_settings_edit.h) and writes it back on OK; Changed tells whether anything
// changed.

#include "editing/model_settings_edit.h"
#include "gui/dialogs/common/model_dialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vostrel {

class TNumberField;
class TVostrel;

class TDensityDependenceDialog : public TModelDialog {
  Q_OBJECT

 public:
  TDensityDependenceDialog(QWidget* parent, TVostrel& model);
  QRadioButton* PopulationSpecific() const { return FPopSpecific; }
  QRadioButton* SameForAll() const { return FSameForAll; }
  QComboBox* Type() const { return FType; }
  QComboBox* Acting() const { return FActing; }
  QComboBox* Basis() const { return FBasis; }
  QLineEdit* LibraryFile() const { return FLibrary; }
  bool Changed() const { return FChanged; }

 protected:
  bool AcceptEdits() override;

 private:
  void UpdateEnabled();
  TVostrel& FModel;
  QRadioButton *FPopSpecific, *FSameForAll;
  QComboBox *FType, *FActing, *FBasis;
  QLineEdit* FLibrary;
  QWidget* FLibraryRow;
  bool FChanged = false;
};

class TSexStructureDialog : public TModelDialog {
  Q_OBJECT

 public:
  TSexStructureDialog(QWidget* parent, TVostrel& model);
  QButtonGroup* Structure() const { return FStructure; }
  QButtonGroup* Mating() const { return FMating; }
  TNumberField* FemaleStages() const { return FFemaleStages; }
  TNumberField* FemalesPerMale() const { return FFemalesPerMale; }
  TNumberField* MalesPerFemale() const { return FMalesPerFemale; }
  bool Changed() const { return FChanged; }

 protected:
  bool AcceptEdits() override;

 private:
  void UpdateEnabled();
  TVostrel& FModel;
  QButtonGroup* FStructure;
  QButtonGroup* FMating;
  QWidget* FTwoSexes;
  TNumberField* FFemaleStages;
  TNumberField* FFemalesPerMale;
  TNumberField* FMalesPerFemale;
  bool FChanged = false;
};

class TStochasticityDialog : public TModelDialog {
  Q_OBJECT

 public:
  TStochasticityDialog(QWidget* parent, TVostrel& model);
  QCheckBox* Demographic() const { return FDemographic; }
  QComboBox* Distribution() const { return FDistribution; }
  QComboBox* CorrelationWithin() const { return FCorrWithin; }
  QComboBox* WhenBelow() const { return FWhenBelow; }
  QComboBox* CatastropheCorrelation() const { return FCatCorr; }
  TNumberField* Field(TStochasticityNumber which) const { return FNumbers[int(which)]; }
  QPushButton* AdvancedButton() const { return FAdvanced; }
  // The advanced settings as the Advanced dialog left them.
  TStochasticityEdit& Edit() { return FEdit; }
  bool Changed() const { return FChanged; }

 protected:
  bool AcceptEdits() override;

 private:
  TVostrel& FModel;
  TStochasticityEdit FEdit;
  QCheckBox* FDemographic;
  QComboBox *FDistribution, *FCorrWithin, *FWhenBelow, *FCatCorr;
  TNumberField* FNumbers[5];
  QPushButton* FAdvanced;
  bool FChanged = false;
};

class TAdvancedStochasticityDialog : public TModelDialog {
  Q_OBJECT

 public:
  TAdvancedStochasticityDialog(QWidget* parent, TStochasticityEdit& edit);
  QButtonGroup* Choice() const { return FChoice; }

 protected:
  bool AcceptEdits() override;

 private:
  TStochasticityEdit& FEdit;
  QButtonGroup* FChoice;
};

}  // namespace vostrel
