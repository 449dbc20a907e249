#pragma once
// TCatastrophesDialog: "Catastrophes", one page per catastrophe (name, extent, probability,
// what it affects, the stage multipliers of abundances and vital rates) and "Ad&vanced...",
// which opens TAdvancedCatastropheDialog ("Advanced Catastrophe Settings") and from there
// TProbabilityDistanceDialog ("Probability-distance Function"). The logic is
// TCatastrophesEdit's.

#include <array>

#include "editing/catastrophe_edit.h"
#include "gui/dialogs/common/model_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace vostrel {

class TDocument;
class TVostrel;
class TNumberField;
class TNumberGrid;
class TDistanceFunctionFields;

class TCatastrophesDialog : public TModelDialog {
  Q_OBJECT

 public:
  // `page` 1 or 2 opens on that catastrophe's page.
  TCatastrophesDialog(QWidget* parent, TDocument& document, int page);
  bool Changed() const { return FChanged; }

  struct TPage {
    QLineEdit* name;
    QComboBox* extent;
    QLineEdit* probability;
    std::array<QCheckBox*, 4> effects;
    TNumberGrid* abundances;
    TNumberGrid* vitalRates;
  };
  const TPage& Page(int which) const { return FPages[std::size_t(which - 1)]; }
  QTabWidget* Tabs() const { return FTabs; }

 protected:
  bool AcceptEdits() override;

 private:
  QWidget* MakePage(int which);
  // Stores the page's fields into the catastrophe's copy; false after showing a refusal.
  bool StorePage(int which);
  void OpenAdvanced();

  TDocument& FDocument;
  TVostrel& FModel;
  TCatastrophesEdit FEdit;
  QTabWidget* FTabs;
  std::array<TPage, 2> FPages{};
  bool FChanged = false;
};

// "Advanced Catastrophe Settings" of one catastrophe: what a trend file does after a
// catastrophe, and how the catastrophe spreads.
class TAdvancedCatastropheDialog : public TModelDialog {
  Q_OBJECT

 public:
  TAdvancedCatastropheDialog(QWidget* parent, TDocument& document, TCatastrophesEdit& edit, int which);

  QRadioButton* SpreadButton(TCatSpread spread) const { return FSpread[std::size_t(spread)]; }
  TNumberField* InfectionField() const { return FInfection; }

 protected:
  bool AcceptEdits() override;

 private:
  TDocument& FDocument;
  TCatastrophesEdit& FEdit;
  int FWhich;
  QRadioButton *FContinueFile, *FResetFile;
  std::array<QRadioButton*, 3> FSpread{};
  TNumberField* FInfection;
  TDistanceFunctionEdit FVector;
};

// "Probability-distance Function": the vector's function a, b, c, Dmax.
class TProbabilityDistanceDialog : public TModelDialog {
  Q_OBJECT

 public:
  // `which` is the catastrophe whose function it is (for View Function).
  TProbabilityDistanceDialog(QWidget* parent, TDocument& document, int which, TDistanceFunctionEdit& function);
  TDistanceFunctionFields* Fields() const { return FFields; }

 protected:
  bool AcceptEdits() override;

 private:
  TDocument& FDocument;
  int FWhich;
  TDistanceFunctionEdit& FFunction;
  TDistanceFunctionFields* FFields;
};

}  // namespace vostrel
