/*
 * Opens each result window modally as a TResultShellForm built from a row of the window table, and
 * opens the population display form.
 */
#include "gui/results/result_windows.h"

#include <QString>

#include "gui/results/population_display_dialog.h"
#include "gui/results/result_window.h"
#include "gui/results/result_window_table.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/chart/display_series.h"

namespace vostrel {

void OpenResultWindow(QWidget* parent, TDocument& document, const QString& title) {
  // A menu text that matches no result window opens nothing.
  const TResultWindowEntry* entry = ResultWindowOfMenuItem(title.toUtf8().constData());
  if (!entry) return;
  TResultShellForm form(document, KindsOf(ResultWindowList()), entry->Kind, parent);
  form.exec();
}

void OpenModelDisplay(QWidget* parent, TDocument& document, PlotKind kind, int population) {
  if (!WindowOfKind(kind)) return;
  // Only a population from 1 to the model's Pops replaces PopIndex; 0, a negative number or any
  // number above Pops keeps the last choice.
  if (population > 0 && population <= document.Model().Pops) document.Model().PopIndex = population;
  std::vector<PlotKind> list;
  // A distance kind gets an empty list, which hides Previous and Next.
  if (!IsDistanceKind(kind)) list = KindsOf(DisplayWindowList());
  TResultShellForm form(document, std::move(list), kind, parent);
  form.exec();
}

void OpenPopulationDisplays(QWidget* parent, TDocument& document, int population) {
  TPopulationDisplayForm form(document, population, parent);
  form.exec();
}

}  // namespace vostrel
