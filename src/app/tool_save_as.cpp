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
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

// The data files of the model that are not beside `outFile` (none when it stays in its folder).
// A name counts as there when anything (a symbolic link too) has that name.
std::vector<std::string> MissingDataFiles(const TVostrel& model, const std::string& outFile) {
  const std::string from = ExtractFilePath(ExpandFileName(model.Filename()));
  const std::string to = ExtractFilePath(ExpandFileName(outFile));
  std::vector<std::string> missing;
  if (from == to) return missing;
  for (const std::string& name : LocalFilesReferenced(model)) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(to + name, error))) missing.push_back(name);
  }
  return missing;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + EscapeControlCharacters(name);
  return text;
}

// The names that would not land inside the folder of `outFile`: after "." and ".." are
// resolved (a name such as "../../.ssh/authorized_keys"), or after the symbolic links of the
// folders that exist there are followed.
std::vector<std::string> NamesLeavingTheFolder(const std::string& outFile, const std::vector<std::string>& names) {
  const std::string to = ExtractFilePath(ExpandFileName(outFile));
  std::vector<std::string> leaving;
  for (const std::string& name : names)
    if (!StaysInsideFolder(to, name)) leaving.push_back(name);
  return leaving;
}

// Copies the files from the model's folder to the folder of `outFile`; false after reporting
// the first that cannot be copied. A copy is written as a save is (never through a symbolic
// link, through a temporary file), keeping the permissions of the original.
bool CopyDataFiles(const TVostrel& model, const std::string& outFile, const std::vector<std::string>& names) {
  namespace fs = std::filesystem;
  const std::string from = ExtractFilePath(ExpandFileName(model.Filename()));
  const std::string to = ExtractFilePath(ExpandFileName(outFile));
  for (const std::string& name : names) {
    std::string bytes, problem;
    std::error_code error;
    fs::create_directories(fs::path(to + name).parent_path(), error);
    if (!error && !ReadRegularFile(from + name, bytes, problem)) error = std::make_error_code(std::errc::io_error);
    if (!error) {
      try {
        SafeWriteFile(to + name, bytes);
        fs::permissions(to + name, fs::status(from + name).permissions() & fs::perms::all, error);
      } catch (const std::exception& e) {
        problem = e.what();
        error = std::make_error_code(std::errc::io_error);
      }
    }
    if (error) {
      ErrorMsg("Not saved: cannot copy " + EscapeControlCharacters(from + name) + " to " + to + " (" +
               (problem.empty() ? error.message() : problem) + ")");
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
  // A name from the model must never make the copy write outside the new model's folder.
  const std::vector<std::string> leaving = NamesLeavingTheFolder(outFile, missing);
  if (!leaving.empty()) {
    ErrorMsg("Not saved: these data file names of the model lead outside the folder of " + outFile + ": " +
             Joined(leaving) + ".  Nothing was copied.");
    return kSaveAsDataFilesMissing;
  }
  if (!missing.empty() && !CopyDataFiles(*model, outFile, missing)) return kSaveAsDataFilesMissing;
  // Results read with the model are kept, and so are its map file and chart settings.
  return Output_Data(document, outFile, TYesNoPrompt::tyYes, true);
}

}  // namespace vostrel
