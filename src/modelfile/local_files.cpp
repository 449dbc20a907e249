#include "modelfile/local_files.h"

#include <algorithm>
#include <filesystem>

#include "model/vostrel.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output_folder.h"
#include "util/strutil.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

// The largest data file a copy reads.
constexpr uint64_t kMaxDataFileBytes = uint64_t(1) << 30;

// A text that is neither empty nor a number names a file.
bool NamesFile(const std::string& text) { return !Trim(text).empty() && !IsInternalNumber(text); }

bool CatastropheNamesFile(const TCatastrophe& cat) { return NamesFile(cat.ProbStr()) || NamesFile(cat.MultiplierStr()); }

bool PopulationNamesFile(const TPopulation& p) {
  for (const std::string* text : {&p.KChangeSt, &p.RelFecStr, &p.RelSurStr, &p.RelVarFecStr, &p.RelVarSurStr})
    if (NamesFile(*text)) return true;
  return NamesFile(p.RelDispStr()) || CatastropheNamesFile(p.Cat1()) || CatastropheNamesFile(p.Cat2());
}

// The absolute folder of a file name; a name without one is in the current folder.
std::string FolderOf(const std::string& name) { return ExtractFilePath(ExpandFileName(name)); }

}  // namespace

bool AnyLocalFilesReferenced(const TVostrel& model) {
  if (NamesFile(model.Cat1().ProbStr()) || NamesFile(model.Cat2().ProbStr())) return true;
  const int pops = std::min(model.Pops, model.PopList.Count());
  for (int p = 1; p <= pops; ++p)
    if (PopulationNamesFile(model.PopList.Item(p))) return true;
  return false;
}

std::vector<std::string> FileNamingTexts(const TVostrel& model) {
  std::vector<std::string> texts;
  auto catastrophe = [&texts](const TCatastrophe& c) {
    texts.push_back(c.ProbStr());
    texts.push_back(c.MultiplierStr());
  };
  catastrophe(model.Cat1());
  catastrophe(model.Cat2());
  const int pops = std::min(model.Pops, model.PopList.Count());
  for (int p = 1; p <= pops; ++p) {
    const TPopulation& pop = model.PopList.Item(p);
    texts.insert(texts.end(),
                 {pop.KChangeSt, pop.RelFecStr, pop.RelSurStr, pop.RelVarFecStr, pop.RelVarSurStr, pop.RelDispStr()});
    catastrophe(pop.Cat1());
    catastrophe(pop.Cat2());
  }
  texts.push_back(model.UserDllFilename());
  return texts;
}

std::vector<std::string> LocalFilesReferenced(const TVostrel& model) {
  std::vector<std::string> names;
  for (const std::string& text : FileNamingTexts(model)) {
    const std::string name = Trim(text);
    if (NamesFile(name) && !HasAbsolutePath(name) && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

bool SaveAsNeedsReferenceQuestion(const TVostrel& model, const std::string& oldName, const std::string& newName) {
  return FolderOf(oldName) != FolderOf(newName) && AnyLocalFilesReferenced(model);
}

std::vector<std::string> MissingDataFiles(const TVostrel& model, const std::string& outFile) {
  const std::string from = FolderOf(model.Filename());
  const std::string to = FolderOf(outFile);
  std::vector<std::string> missing;
  if (from == to) return missing;
  // A name counts as there when anything (a symbolic link too) has that name.
  for (const std::string& name : LocalFilesReferenced(model)) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(to + name, error))) missing.push_back(name);
  }
  return missing;
}

bool CopyDataFiles(const TVostrel& model, const std::string& outFile, const std::vector<std::string>& names,
                   std::string& error) {
  namespace fs = std::filesystem;
  const std::string from = FolderOf(model.Filename());
  const std::string to = FolderOf(outFile);
  // A name from the model must never make the copy write outside the new model's folder: not
  // after "." and ".." are resolved ("../../.ssh/authorized_keys"), nor after the symbolic links
  // of the folders that exist there are followed. Nothing is copied when one would.
  std::string leaving;
  for (const std::string& name : names)
    if (!StaysInsideFolder(to, name)) leaving += (leaving.empty() ? "" : ", ") + EscapeControlCharacters(name);
  if (!leaving.empty()) {
    error = "Not saved: these data file names of the model lead outside the folder of " + outFile + ": " + leaving +
            ".  Nothing was copied.";
    return false;
  }
  // Only regular files inside the model's folder are copied, read without following a link
  // anywhere below that folder: a data file that is a link (or lies behind one) could bring
  // along any file the user may read. Every file is read before anything is written.
  std::vector<std::string> contents(names.size());
  std::string refused;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string problem;
    if (!ReadRegularFileBeneath(from, from + names[i], contents[i], problem, kMaxDataFileBytes))
      refused += (refused.empty() ? "" : ", ") + EscapeControlCharacters(names[i]) + " (" + problem + ")";
  }
  if (!refused.empty()) {
    error = "Not saved: only regular files inside the folder of " + model.Filename() +
            " are copied, and these data files are not: " + refused + ".  Nothing was copied.";
    return false;
  }
  // A copy is written as a save is (never through a symbolic link, through a temporary file),
  // keeping the permissions of the original.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    std::string problem;
    std::error_code e;
    fs::create_directories(fs::path(to + name).parent_path(), e);
    if (!e) {
      try {
        SafeWriteFile(to + name, contents[i]);
        fs::permissions(to + name, fs::status(from + name).permissions() & fs::perms::all, e);
      } catch (const std::exception& x) {
        problem = x.what();
        e = std::make_error_code(std::errc::io_error);
      }
    }
    if (e) {
      error = "Not saved: cannot copy " + EscapeControlCharacters(from + name) + " to " + to + " (" +
              (problem.empty() ? e.message() : problem) + ")";
      return false;
    }
  }
  return true;
}

std::string MissingDataFilesMessage(const std::string& outFile, const std::vector<std::string>& names,
                                    const std::string& remedy) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + EscapeControlCharacters(name);
  return "Not saved: " + outFile + " would not find these data files beside it: " + list + ".  " + remedy;
}

}  // namespace vostrel
