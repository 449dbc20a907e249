/*
 * Tells whether a model's stored results predate a change to its input, and supplies the texts
 * that say so.
 */
#include "gui/results/results_out_of_date.h"

#include <QString>

#include "model/vostrel.h"

namespace vostrel {

// Both conditions must hold, so a changed model that holds no run results does not count as out of
// date.
bool ResultsOutOfDate(const TVostrel& model) { return model.State == StateType::SimResult && model.InputChanged; }

QString OutOfDateBanner() {
  return "These results are out of date: the model has changed since it was run. Run the simulation again "
         "to bring them up to date.";
}

QString OutOfDateMenuTitle() { return "&Results (out of date)"; }

QString OutOfDateMenuNotice() { return "The model changed after its run: run it again"; }

}  // namespace vostrel
