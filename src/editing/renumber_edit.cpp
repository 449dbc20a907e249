/*
 * Renumbers a document's populations along space when the user asks. It warns and stops when
 * RenumberDocumentProblem names something that cannot follow, says so when the spatial order is
 * already the present one, and asks before changing anything. Only after a Yes does it renumber
 * and prepare the model again.
 */
#include "editing/renumber_edit.h"

#include <numeric>
#include <string>
#include <vector>

#include "editing/dialog_preparation.h"
#include "model/population_renumber.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/document_renumber.h"
#include "util/output.h"

namespace vostrel {

bool RenumberPopulationsOnRequest(TDocument& document) {
  TVostrel& model = document.Model();
  if (const std::string problem = RenumberDocumentProblem(document); !problem.empty()) {
    WarningMsg(problem);
    return false;
  }
  // order lists, for each new position, the old number of the population that takes it, so
  // order.front() becomes population 1.
  const std::vector<int> order = SpatialPopulationOrder(model);
  std::vector<int> same(order.size());
  std::iota(same.begin(), same.end(), 1);
  // An order equal to 1, 2, ..., N moves no population, so nothing is asked.
  if (order == same) {
    InfoMsg("The populations are already numbered along space.");
    return false;
  }
  const std::string first = model.PopList.Item(order.front()).Name.str();
  if (AskYesNo("Number the populations along space (a Hilbert curve over their coordinates)? Population 1 will be " +
                   first + " (now number " + std::to_string(order.front()) +
                   "). Everything that refers to a population follows it. A run then gives each population other "
                   "random numbers, so its results differ from a run of the present order with the same seed, and "
                   "the results the model holds are dropped.",
               TAnswer::No) != TAnswer::Yes)
    return false;
  RenumberPopulations(model, order);
  PrepareAfterEdit(model);
  return true;
}

}  // namespace vostrel
