/*
 * Collects the files a command reads, each kept with its resolved path: the model file, its scale
 * file and the data files the model names. Problem then checks a file the command is about to
 * write against that list, by resolved name or by being the same existing file. It returns a
 * message on a match and an empty string otherwise.
 */
#include "scenario/command_inputs.h"

#include <filesystem>

#include "model/data_cache.h"
#include "model/vostrel.h"
#include "modelfile/local_files.h"
#include "results/scale_file.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

namespace fs = std::filesystem;

// The name with its folders resolved as far as they exist, for files not there yet.
std::string Resolved(const std::string& name) {
  std::error_code ec;
  // weakly_canonical resolves the existing part of the path; on any error, the merely expanded
  // name is used instead.
  const fs::path full = fs::weakly_canonical(fs::path(ExpandFileName(name)), ec);
  return ec ? ExpandFileName(name) : full.lexically_normal().string();
}

}  // namespace

void TCommandInputs::AddModel(const std::string& modelFile, const TVostrel* model) {
  Add(modelFile);
  Add(ScaleFilename(modelFile));
  if (!model) return;
  for (const std::string& text : FileNamingTexts(*model)) {
    const std::string name = Trim(text);
    // Texts that are internal numbers are values, not file names; the others are passed, with the
    // model file's expanded name, to ModelDataPath.
    if (!name.empty() && !IsInternalNumber(name)) Add(ModelDataPath(name, ExpandFileName(modelFile)));
  }
}

void TCommandInputs::Add(const std::string& file) {
  if (!file.empty()) files_.push_back({file, Resolved(file)});
}

std::string TCommandInputs::Problem(const std::string& output, const std::string& what) const {
  const std::string resolved = Resolved(output);
  for (const TInput& input : files_)
    if (resolved == input.Resolved || SameExistingFile(output, input.Name))
      return "The " + what + " \"" + output + "\" is an input of this command (" + input.Name +
             "), which it would destroy; nothing was written";
  return {};
}

std::string TCommandInputs::Problem(const std::vector<std::string>& outputs, const std::string& what) const {
  for (const std::string& output : outputs)
    if (std::string problem = Problem(output, what); !problem.empty()) return problem;
  return {};
}

}  // namespace vostrel
