#include "modelfile/document.h"

#include "config/config.h"

namespace vostrel {

TDocument::TDocument(TVostrel& model)
    : FModel(model), FMapFile(Config().Cfg.MapFile), FMapScale(Config().Cfg.Scale) {}

}  // namespace vostrel
