#pragma once
// Opens the result windows: the one a Results menu item names, a model display of a
// population (from the population dialog's displays or a function's View button), and the
// "Population Display" window whose buttons open the displays.

#include "results/plot_kind.h"

class QString;
class QWidget;

namespace vostrel {

class TDocument;

// `title` is the menu item's text without the accelerator ("Trajectory summary"). Previous
// and Next walk the result windows.
void OpenResultWindow(QWidget* parent, TDocument& document, const QString& title);

// Shows display `kind` of population `population` (1-based; 0 keeps the population chosen
// last) modally. The population displays step through one another with Previous and Next;
// a distance function (pMigDist, pCorDist, pCat1ProbDist, pCat2ProbDist) is shown alone.
void OpenModelDisplay(QWidget* parent, TDocument& document, PlotKind kind, int population);

// The "Population Display" window of population `population`: one button per display,
// enabled as the model allows.
void OpenPopulationDisplays(QWidget* parent, TDocument& document, int population);

}  // namespace vostrel
