#include "scripting/script_renumber.h"

#include "model/population_renumber.h"
#include "modelfile/document_renumber.h"
#include "scripting/script_error.h"
#include "scripting/script_model.h"

namespace vostrel {

std::vector<int> ScriptRenumber(TScriptModel& model, const std::string& order) {
  model.RefuseWhileRunning("changed");
  if (order != "spatial")
    throw EScriptError(TScriptErrorKind::Value,
                       "renumber: the order \"" + order + "\" is not known; \"spatial\" numbers the populations along space");
  if (const std::string problem = RenumberDocumentProblem(model.Document()); !problem.empty())
    throw EScriptError(TScriptErrorKind::Value, problem);
  const std::vector<int> spatial = SpatialPopulationOrder(model.Model());
  std::vector<int> back(spatial.size());
  for (std::size_t k = 0; k < spatial.size(); ++k) back[std::size_t(spatial[k] - 1)] = int(k) + 1;
  model.Change([&] { RenumberPopulations(model.Model(), spatial); },
               [&] { RenumberPopulations(model.Model(), back); });
  return spatial;
}

}  // namespace vostrel
