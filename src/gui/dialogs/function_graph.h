#pragma once
// Shows the graph of a distance function as a dialog edits it (View Function), before OK has
// written it into the model: the model's function takes the edited one while the modal graph
// is open and gets its own back afterwards.

#include <functional>

#include "model/distance_function.h"
#include "results/plot_kind.h"

class QWidget;

namespace vostrel {

class TDocument;

// `what` names the window in the failure message ("dispersal", "correlation", ...); `own` is
// the model's function and `set` stores a function into the model.
void ShowFunctionGraph(QWidget* parent, TDocument& document, PlotKind kind, const char* what, const TriFunctionType& own,
                       const TriFunctionType& edited, const std::function<void(const TriFunctionType&)>& set);

}  // namespace vostrel
