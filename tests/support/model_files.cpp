#include "support/model_files.h"

#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"

namespace vostrel::test {

int ReadModelFile(TVostrel& model, const std::string& path, bool versionWarn) {
  TDocument document(model);
  return Input_Data(document, path, false, std::string(), versionWarn);
}

int SaveModelFile(TVostrel& model, const std::string& path, TYesNoPrompt saveResults, bool callConvert) {
  TDocument document(model);
  return Output_Data(document, path, saveResults, callConvert);
}

}  // namespace vostrel::test
