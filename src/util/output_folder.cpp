#include "util/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "util/errors.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/textfile.h"

namespace vostrel {

namespace fs = std::filesystem;

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string Reason(int error) {
  return error == ELOOP || error == ENOTDIR ? "it is a symbolic link or not a folder, which the program does not write "
                                              "through"
                                            : std::strerror(error);
}

// The folder `name` below the open folder `parent`, created when missing and `create`; never
// through a link. The descriptor, or -1 with errno set.
int OpenChildFolder(int parent, const std::string& name, bool create) {
  if (name.empty() || name == "." || name == "..") {
    errno = EINVAL;
    return -1;
  }
  int fd = ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT && create) {
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    fd = ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
  }
  return fd;
}

// Walks `relative` below the open folder `fd` (which it takes over), component by component
// without following links. The last descriptor, or -1 with errno set.
int WalkBelow(int fd, const fs::path& relative, bool create) {
  for (const fs::path& part : relative) {
    if (part.empty() || part == ".") continue;
    const int next = OpenChildFolder(fd, part.string(), create);
    const int error = errno;
    ::close(fd);
    if (next < 0) {
      errno = error;
      return -1;
    }
    fd = next;
  }
  return fd;
}

[[noreturn]] void Refuse(const std::string& folder, int error) {
  throw EInOutError("Cannot use folder \"" + EscapeControlCharacters(folder) + "\": " + Reason(error));
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void CheckPlainName(const TOutputFolder& folder, const std::string& name) {
  if (!PlainName(name))
    throw EInOutError("Cannot write file \"" + EscapeControlCharacters(folder.File(name)) +
                      "\": a file of this folder must be named without a folder");
}

}  // namespace

TOutputFolder::~TOutputFolder() {
  if (fd_ >= 0) ::close(fd_);
}

TOutputFolder::TOutputFolder(TOutputFolder&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

TOutputFolder& TOutputFolder::operator=(TOutputFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

TOutputFolder TOutputFolder::Open(const std::string& path, bool create) {
  const fs::path full = fs::path(ExpandFileName(path)).lexically_normal();
  fs::path parent = full.parent_path(), leaf = full.filename();
  if (leaf.empty()) {  // "dir/": the name before the separator
    leaf = parent.filename();
    parent = parent.parent_path();
  }
  if (create) {
    std::error_code ec;
    fs::create_directories(parent, ec);
  }
  const int parentFd = ::open(parent.empty() ? "/" : parent.c_str(), kFolderFlags);
  if (parentFd < 0) Refuse(path, errno);
  TOutputFolder folder;
  folder.fd_ = leaf.empty() ? parentFd : WalkBelow(parentFd, leaf, create);
  if (folder.fd_ < 0) Refuse(path, errno);
  folder.path_ = AddDirectorySeparator(path);
  return folder;
}

TOutputFolder TOutputFolder::OpenBeneath(const std::string& base, const std::string& relative, bool create) {
  const fs::path rel = fs::path(relative).lexically_normal();
  const std::string shown = MergeDirAndFilename(base, relative);
  if (rel.is_absolute() || (!rel.empty() && *rel.begin() == "..")) Refuse(shown, EINVAL);
  const int baseFd = ::open(base.empty() ? "." : base.c_str(), kFolderFlags);
  if (baseFd < 0) Refuse(base, errno);
  TOutputFolder folder;
  folder.fd_ = WalkBelow(baseFd, rel, create);
  if (folder.fd_ < 0) Refuse(shown, errno);
  folder.path_ = AddDirectorySeparator(shown);
  return folder;
}

void TOutputFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  CheckPlainName(*this, name);
  SafeWriteFileAt(fd_, name, bytes, File(name));
}

int TOutputFolder::OpenFile(const std::string& name, bool append, std::string& problem) const {
  if (!PlainName(name)) {
    problem = "a file of this folder must be named without a folder";
    return -1;
  }
  return OpenOutputFileAt(fd_, name, append, problem);
}

bool TOutputFolder::ReadFile(const std::string& name, std::string& bytes, std::string& problem, uint64_t maxBytes,
                             bool* missing) const {
  if (missing) *missing = false;
  if (!PlainName(name)) {
    problem = "a file of this folder must be named without a folder";
    return false;
  }
  const bool ok = ReadRegularFileAt(fd_, name, true, bytes, problem, maxBytes);
  if (!ok && missing) *missing = ::faccessat(fd_, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
  return ok;
}

bool TOutputFolder::Exists(const std::string& name) const {
  struct stat st {};
  return PlainName(name) && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void TOutputFolder::RemoveFile(const std::string& name) const {
  if (PlainName(name)) ::unlinkat(fd_, name.c_str(), 0);
}

std::vector<std::string> TOutputFolder::Names(const std::string& prefix) const {
  std::vector<std::string> names;
  // fdopendir takes over the descriptor it is given: a copy, so the folder stays open.
  const int copy = ::openat(fd_, ".", kFolderFlags);
  DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
  if (!dir) {
    if (copy >= 0) ::close(copy);
    return names;
  }
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (PlainName(name) && name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Calls use(folder, leaf) with the folder of the file `name` opened below `base` without
// following a link on the way; `failed` when `name` lies outside `base` or a folder on the way
// cannot be opened, with `problem` set.
template <class Result, class Use>
Result Beneath(const std::string& base, const std::string& name, std::string& problem, Result failed, Use use) {
  const fs::path baseFull = fs::path(ExpandFileName(base)).lexically_normal();
  const fs::path rel = fs::path(ExpandFileName(name)).lexically_normal().lexically_relative(baseFull);
  if (rel.empty() || rel == "." || *rel.begin() == ".." || !rel.has_filename()) {
    problem = "it does not lie in the folder " + baseFull.string();
    return failed;
  }
  try {
    const TOutputFolder folder = TOutputFolder::OpenBeneath(baseFull.string(), rel.parent_path().string(), false);
    return use(folder, rel.filename().string());
  } catch (const EInOutError& e) {
    problem = e.what();
    return failed;
  }
}

}  // namespace

int OpenOutputFileBeneath(const std::string& base, const std::string& name, bool append, std::string& problem) {
  return Beneath(base, name, problem, -1, [&](const TOutputFolder& folder, const std::string& leaf) {
    return folder.OpenFile(leaf, append, problem);
  });
}

bool ReadRegularFileBeneath(const std::string& base, const std::string& name, std::string& bytes,
                            std::string& problem, uint64_t maxBytes) {
  return Beneath(base, name, problem, false, [&](const TOutputFolder& folder, const std::string& leaf) {
    return folder.ReadFile(leaf, bytes, problem, maxBytes);
  });
}

}  // namespace vostrel
