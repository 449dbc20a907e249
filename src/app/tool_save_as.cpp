#include "app/tool_save_as.h"

#include <exception>
#include <memory>
#include <vector>

#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/local_files.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "util/output.h"

namespace vostrel {

int SaveAsTool(const std::string& modelFile, const std::string& outFile, bool copyData) {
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
  // Results read with the model are kept, and so are its map file and chart settings.
  return Output_Data(document, outFile, TYesNoPrompt::tyYes, true);
}

}  // namespace vostrel
