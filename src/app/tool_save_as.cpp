#include "app/tool_save_as.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/local_files.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "util/filenames.h"
#include "util/output.h"

namespace vostrel {

namespace {

// The data files of the model that are not beside `outFile` (none when it stays in its folder).
std::vector<std::string> MissingDataFiles(const TVostrel& model, const std::string& outFile) {
  const std::string from = ExtractFilePath(ExpandFileName(model.Filename()));
  const std::string to = ExtractFilePath(ExpandFileName(outFile));
  std::vector<std::string> missing;
  if (from == to) return missing;
  for (const std::string& name : LocalFilesReferenced(model))
    if (!FileExists(to + name)) missing.push_back(name);
  return missing;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Copies the files from the model's folder to the folder of `outFile`; false after reporting
// the first that cannot be copied.
bool CopyDataFiles(const TVostrel& model, const std::string& outFile, const std::vector<std::string>& names) {
  namespace fs = std::filesystem;
  const std::string from = ExtractFilePath(ExpandFileName(model.Filename()));
  const std::string to = ExtractFilePath(ExpandFileName(outFile));
  for (const std::string& name : names) {
    std::error_code error;
    fs::create_directories(fs::path(to + name).parent_path(), error);
    if (!error) fs::copy_file(from + name, to + name, error);
    if (error) {
      ErrorMsg("Not saved: cannot copy " + from + name + " to " + to + " (" + error.message() + ")");
      return false;
    }
  }
  return true;
}

}  // namespace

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
    ErrorMsg("Not saved: " + outFile + " would not find these data files beside it: " + Joined(missing) +
             ".  Copy them into its folder, or save with --copy-data.");
    return kSaveAsDataFilesMissing;
  }
  if (!missing.empty() && !CopyDataFiles(*model, outFile, missing)) return kSaveAsDataFilesMissing;
  // Results read with the model are kept, and so are its map file and chart settings.
  return Output_Data(document, outFile, TYesNoPrompt::tyYes, true);
}

}  // namespace vostrel
