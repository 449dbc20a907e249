#pragma once
// TPopulationDisplayForm: the "Population Display" window: a button for each display of a
// population, in the order Previous and Next walk them. The stage-matrix displays need more
// than one stage; the density-dependence displays need a population whose density dependence
// is not user-defined. A button opens its display and closes this window.

#include <QDialog>

#include "results/plot_kind.h"

class QPushButton;

namespace vostrel {

class TDocument;

class TPopulationDisplayForm : public QDialog {
  Q_OBJECT
 public:
  TPopulationDisplayForm(TDocument& document, int population, QWidget* parent = nullptr);

  QPushButton* Button(PlotKind kind) const;

 private:
  TDocument& FDocument;
  int FPopulation;
};

// The display can be opened for this model.
bool DisplayEnabled(TDocument& document, PlotKind kind);

}  // namespace vostrel
