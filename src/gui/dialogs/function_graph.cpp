/*
 * Puts the edited function into the model through `set`, opens the modal model display of `kind`,
 * reports a std::exception as an error naming `what`, and then puts the saved function back.
 */
#include "gui/dialogs/function_graph.h"

#include <exception>
#include <typeinfo>

#include "gui/results/result_windows.h"
#include "util/output.h"

namespace vostrel {

void ShowFunctionGraph(QWidget* parent, TDocument& document, PlotKind kind, const char* what, const TriFunctionType& own,
                       const TriFunctionType& edited, const std::function<void(const TriFunctionType&)>& set) {
  // The copy is taken first because `own` is the model's function, which the next call overwrites.
  const TriFunctionType saved = own;
  set(edited);
  try {
    OpenModelDisplay(parent, document, kind, 0);
  } catch (const std::exception& e) {
    ErrorMsg(std::string("Could not display ") + what + " window because: " + e.what() + " (" + typeid(e).name() + ")");
  }
  set(saved);
}

}  // namespace vostrel
