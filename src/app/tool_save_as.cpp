/*
 * Reads a model into a fresh model and document, makes sure the data files it names will be found
 * beside the new file, and writes the model in the current format. When asked, the missing data
 * files are copied along first, and the populations are renumbered along space. The document
 * carries the map file name and chart settings from the read to the write. A renumbered map is
 * therefore pointed at in the document before Output_Data saves. The map bytes are written before
 * the model, so a failed map write leaves no model saved.
 */
#include "app/tool_save_as.h"

#include <exception>
#include <memory>
#include <vector>

#include "config/capacity.h"
#include "model/population_renumber.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/local_files.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "report/map/landscape_map_renumber.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

// Numbers the populations along space. A map file whose polygons are filled by population
// follows as OUT.map beside the new model. False after the message when it cannot be done.
bool RenumberAlongSpace(TDocument& document, const std::string& outFile, std::string& mapBytes, std::string& mapFile) {
  TVostrel& model = document.Model();
  if (const std::string problem = RenumberProblem(model); !problem.empty()) {
    ErrorMsg("Not saved: the populations of " + model.Filename() + " cannot be renumbered: " + problem + ".");
    return false;
  }
  // newPos maps an old population number to its new 1-based place; slot 0 is left 0. For example,
  // an order of {3,1,2} gives newPos[3]=1, newPos[1]=2 and newPos[2]=3.
  const std::vector<int> order = SpatialPopulationOrder(model);
  std::vector<int> newPos(order.size() + 1, 0);
  for (std::size_t k = 0; k < order.size(); ++k) newPos[std::size_t(order[k])] = int(k) + 1;
  // A map that cannot be read, or whose fills do not change, leaves `changed` false. The document
  // then keeps naming the old map, and no map is written.
  if (const std::string map = MapFilePath(document, model.Filename()); !map.empty()) {
    const std::string from = ExpandFileName(map);
    std::string bytes, problem;
    bool changed = false;
    if (ReadRegularFile(from, bytes, problem)) bytes = RenumberPolygonFills(bytes, newPos, changed);
    if (changed) {
      mapFile = ExpandFileName(ChangeFileExt(outFile, ".map"));
      // Saving beside the model under the same stem would overwrite the map the source model
      // reads, so it is refused.
      if (mapFile == from) {
        ErrorMsg("Not saved: the renumbered map file would replace " + from + ", which the model reads.");
        return false;
      }
      mapBytes = bytes;
      document.SetMapFile(ExtractFileName(mapFile));
    }
  }
  // The model is renumbered only after every check that can refuse has passed.
  RenumberPopulations(model, order);
  return true;
}

}  // namespace

int SaveAsTool(const std::string& modelFile, const std::string& outFile, bool copyData, bool spatialOrder) {
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TDocument document(*model);
  int code = kReadOk;
  try {
    code = Input_Data(document, modelFile, false, std::string(), true);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return kReadModelError;
  }
  if (code != kReadOk) return code;
  // Missing files are judged against the folder of the output file, not the folder of the model.
  const std::vector<std::string> missing = MissingDataFiles(*model, outFile);
  if (!missing.empty() && !copyData) {
    ErrorMsg(MissingDataFilesMessage(outFile, missing, "Copy them into its folder, or save with --copy-data."));
    return kSaveAsDataFilesMissing;
  }
  std::string error;
  if (!missing.empty() && !CopyDataFiles(*model, outFile, missing, error)) {
    ErrorMsg(error);
    return kSaveAsDataFilesMissing;
  }
  std::string mapBytes, mapFile;
  // A refused renumbering returns 1 and writes nothing.
  if (spatialOrder && !RenumberAlongSpace(document, outFile, mapBytes, mapFile)) return 1;
  if (!mapFile.empty()) {
    try {
      SafeWriteFile(mapFile, mapBytes);
    } catch (const std::exception& e) {
      ErrorMsg(e.what());
      return 1;
    }
  }
  // Results read with the model are kept (unless renumbered), and so are its map file and chart
  // settings.
  return Output_Data(document, outFile, TYesNoPrompt::tyYes, true);
}

}  // namespace vostrel
