/*
 * Decides whether a document's populations may be renumbered in place. It checks the model's own
 * problem from RenumberProblem first, then whether the document's landscape map fills polygons by
 * population number. The first problem found is returned as a sentence, and an empty text means
 * renumbering may go ahead.
 */
#include "modelfile/document_renumber.h"

#include "model/population_renumber.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/map/landscape_map.h"

namespace vostrel {

namespace {

bool MapFilledByPopulation(const TDocument& document) {
  const std::string path = MapFilePath(document, document.Model().Filename());
  TLandscapeMap map;
  // A map that is unnamed, absent or fails to read counts as not filled by population, so it never
  // blocks renumbering.
  if (path.empty() || !ReadLandscapeMapFile(path, map)) return false;
  for (const TLandscapePolygon& polygon : map.polygons)
    if (polygon.fillByPopulation > 0) return true;
  return false;
}

}  // namespace

std::string RenumberDocumentProblem(const TDocument& document) {
  if (const std::string problem = RenumberProblem(document.Model()); !problem.empty())
    return "The populations cannot be renumbered: " + problem + ".";
  if (MapFilledByPopulation(document))
    return "The map file " + document.MapFile() +
           " fills its polygons by population number, and the numbers would no longer match. Renumber the "
           "populations with the command line, which writes the map file renumbered beside the new model: "
           "vostrel MODEL.mp --save-as OUT.mp --order spatial";
  return {};
}

}  // namespace vostrel
