/*
 * Builds and splits path strings with '/' as the only separator, and asks std::filesystem about
 * files through error codes, so a failed query gives false, -1 or a fallback; MyFileAge alone
 * throws. SplitPath is the parser behind the extract and change-extension helpers. ProgramDir and
 * GetDocumentFolder find folders from /proc/self/exe, a test override or the XDG settings, fall
 * back to the current folder, and end their result with '/'.
 */
#include "util/filenames.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "util/errors.h"
#include "util/strutil.h"

namespace fs = std::filesystem;

namespace vostrel {

// An empty dir leaves the name relative, and a dir that already ends in '/' does not get a second
// one.
std::string MergeDirAndFilename(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == kDirSep) return dir + name;
  return dir + kDirSep + name;
}

std::string MergePath(const std::string& drive, const std::string& dir, const std::string& name,
                      const std::string& ext) {
  std::string result = drive + dir;
  // Adding a separator to an empty result would turn a relative name into an absolute one.
  if (!result.empty() && result.back() != kDirSep) result += kDirSep;
  result += name;
  if (!ext.empty()) {
    // A dot is added only when neither side has one: "a" with "txt" or ".txt", and "a." with
    // "txt", all give "a.txt".
    if (ext.front() != '.' && (result.empty() || result.back() != '.')) result += '.';
    result += ext;
  }
  return result;
}

std::string AddDirectorySeparator(const std::string& path) {
  if (!path.empty() && path.back() == kDirSep) return path;
  return path + kDirSep;
}

SplitPathResult SplitPath(const std::string& path) {
  SplitPathResult r;
  std::size_t slash = path.rfind(kDirSep);
  std::string name = path;
  if (slash != std::string::npos) {
    r.Dir = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
  // Only the part after the last '/' is searched, and a dot at position 0 is no extension:
  // ".bashrc" stays the Name, while "a.tar.gz" gives Name "a.tar" and Ext ".gz".
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    r.Name = name.substr(0, dot);
    r.Ext = name.substr(dot);
  } else {
    r.Name = name;
  }
  return r;
}

std::string ExtractFilePath(const std::string& path) { return SplitPath(path).Dir; }

std::string ExtractFileName(const std::string& path) {
  std::size_t slash = path.rfind(kDirSep);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path) { return SplitPath(path).Ext; }

// Only the last extension is replaced, and `ext` must bring its own dot: "a.b.c" with ".x" gives
// "a.b.x".
std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  SplitPathResult p = SplitPath(path);
  return p.Drive + p.Dir + p.Name + ext;
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return GetCurrentDir();
  fs::path p(path);
  if (p.is_relative()) p = fs::path(GetCurrentDir()) / p;
  std::string s = p.lexically_normal().string();
  // lexically_normal turns "dir/." into "dir/"; that trailing '/' is dropped unless the input
  // ended in one, and a lone "/" is kept.
  if (s.size() > 1 && s.back() == kDirSep && !(path.back() == kDirSep)) s.pop_back();
  return s;
}

bool HasAbsolutePath(const std::string& name) { return !name.empty() && name.front() == kDirSep; }
bool HasRelativePath(const std::string& name) { return !HasAbsolutePath(name); }

bool FileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(name, ec);
}

bool DirectoryExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_directory(name, ec);
}

bool ForceDirectories(const std::string& dir) {
  std::error_code ec;
  // Success is judged by checking the folder again, not by the error code.
  if (DirectoryExists(dir)) return true;
  fs::create_directories(dir, ec);
  return DirectoryExists(dir);
}

int64_t MyFileAge(const std::string& name) {
  std::error_code ec;
  auto t = fs::last_write_time(name, ec);
  if (ec) throw EInOutError("Could not get timestamp for \"" + name + "\"");
  return int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
}

int64_t MyFileSize(const std::string& name) {
  std::error_code ec;
  auto size = fs::file_size(name, ec);
  return ec ? -1 : int64_t(size);
}

std::string GetCurrentDir() {
  std::error_code ec;
  auto p = fs::current_path(ec);
  return ec ? std::string(".") : p.string();
}

bool SetCurrentDir(const std::string& dir) {
  std::error_code ec;
  fs::current_path(dir, ec);
  return !ec;
}

namespace {
std::string& ProgramDirOverride() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string ProgramDir() {
  if (!ProgramDirOverride().empty()) return ProgramDirOverride();
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return AddDirectorySeparator(GetCurrentDir());
  return AddDirectorySeparator(exe.parent_path().string());
}

void SetProgramDirForTesting(const std::string& dir) {
  // An empty dir clears the override instead of becoming "/".
  ProgramDirOverride() = dir.empty() ? dir : AddDirectorySeparator(dir);
}

// Any folder in `name` is dropped: "x/y.ini" becomes ProgramDir() + "y.ini".
std::string MakePathnameInAppDir(const std::string& name) { return ProgramDir() + ExtractFileName(name); }

namespace {

// The documents entry of the XDG user-dirs file: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string DocumentsFromUserDirs(const std::string& home) {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string file = (configHome && *configHome ? std::string(configHome) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (!PartialCompare(line, "XDG_DOCUMENTS_DIR=")) continue;
    // 18 is the length of "XDG_DOCUMENTS_DIR=". Quotes around the value are removed, and a leading
    // "$HOME" (5 characters) is replaced, so "$HOME/Docs" with home "/u" gives "/u/Docs".
    std::string value = line.substr(18);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (PartialCompare(value, "$HOME")) value = home + value.substr(5);
    // An entry that is still not absolute is skipped, and later lines are still tried.
    if (!value.empty() && value.front() == kDirSep) return value;
  }
  return {};
}

}  // namespace

std::string GetDocumentFolder() {
  const char* docs = std::getenv("XDG_DOCUMENTS_DIR");
  if (docs && *docs) return AddDirectorySeparator(docs);
  const char* homeEnv = std::getenv("HOME");
  // Without HOME, the current folder stands in as home for both the settings file and the
  // fallback.
  std::string home = homeEnv && *homeEnv ? homeEnv : GetCurrentDir();
  std::string fromFile = DocumentsFromUserDirs(home);
  if (!fromFile.empty()) return AddDirectorySeparator(fromFile);
  return AddDirectorySeparator(home + "/Documents");
}

}  // namespace vostrel
