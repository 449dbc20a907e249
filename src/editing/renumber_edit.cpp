#include "editing/renumber_edit.h"

#include <numeric>
#include <string>
#include <vector>

#include "editing/dialog_preparation.h"
#include "model/population_renumber.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/header.h"
#include "report/map/landscape_map.h"
#include "util/filenames.h"
#include "util/output.h"

namespace vostrel {

namespace {

// The map file's polygons filled by population number would no longer match; the command
// line writes the map renumbered beside a new model.
bool MapFilledByPopulation(const TDocument& document) {
  const std::string& name = document.MapFile();
  if (name.empty() || name == kNoMapFile) return false;
  TLandscapeMap map;
  if (!ReadLandscapeMapFile(ExpandFileName(ExtractFilePath(document.Filename()) + name), map)) return false;
  for (const TLandscapePolygon& polygon : map.polygons)
    if (polygon.fillByPopulation > 0) return true;
  return false;
}

}  // namespace

bool RenumberPopulationsOnRequest(TDocument& document) {
  TVostrel& model = document.Model();
  if (const std::string problem = RenumberProblem(model); !problem.empty()) {
    WarningMsg("The populations cannot be renumbered: " + problem + ".");
    return false;
  }
  if (MapFilledByPopulation(document)) {
    WarningMsg("The map file " + document.MapFile() +
               " fills its polygons by population number, and the numbers would no longer match. Renumber the "
               "populations with the command line, which writes the map file renumbered beside the new model: "
               "vostrel MODEL.mp --save-as OUT.mp --order spatial");
    return false;
  }
  const std::vector<int> order = SpatialPopulationOrder(model);
  std::vector<int> same(order.size());
  std::iota(same.begin(), same.end(), 1);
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
