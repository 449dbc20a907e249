/*
 * Builds a document around a model with the configured map file and scale, and turns the
 * document's map file name into a path relative to its model file.
 */
#include "modelfile/document.h"

#include "config/config.h"
#include "modelfile/header.h"
#include "util/filenames.h"

namespace vostrel {

TDocument::TDocument(TVostrel& model)
    : FModel(model), FMapFile(Config().Cfg.MapFile), FMapScale(Config().Cfg.Scale) {}

std::string MapFilePath(const TDocument& document, const std::string& modelFile) {
  const std::string& map = document.MapFile();
  if (map.empty() || map == kNoMapFile) return {};
  // An absolute name, or any name holding "/", is returned unchanged; only a bare name is joined
  // to the model file's folder.
  if (HasAbsolutePath(map) || map.find('/') != std::string::npos) return map;
  return ExtractFilePath(ExpandFileName(modelFile)) + map;
}

}  // namespace vostrel
