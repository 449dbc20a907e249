#include "landscape/vsi_door.h"

#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <fcntl.h>
#include <gdal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "landscape/landscape_error.h"
#include "util/file_safety.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

constexpr const char* kPrefix = "/vsivostrel/";

// One open file: its descriptors and the position GDAL reads and writes at (pread and pwrite
// keep no shared offset). A file opened for writing has a second descriptor for reading back,
// since the output opener opens write-only.
struct TDoorFile {
  int fd = -1;       // reading
  int writeFd = -1;  // -1 when read-only
  vsi_l_offset position = 0;
  vsi_l_offset size = 0;
  bool atEnd = false;
  bool failed = false;  // a write or truncation failed: the close reports it
};

// The files GDAL may write, by their local path (the door name without the prefix).
struct TGrant {
  int folderFd = -1;
  std::string name;
  std::string problem;
  bool opened = false;
};

std::mutex grantsMutex;
std::map<std::string, TGrant>& Grants() {
  static std::map<std::string, TGrant> grants;
  return grants;
}

// GDAL hands the callbacks the name with or without the prefix, depending on the call.
std::string LocalPath(const char* name) {
  std::string path(name);
  const std::string prefix(kPrefix);
  if (path.compare(0, prefix.size(), prefix) == 0) path.erase(0, prefix.size());
  if (path.empty() || path[0] != '/') path.insert(0, "/");
  return path;
}

// The grant of `path` copied out under the lock, or false.
bool FindGrant(const std::string& path, TGrant& grant) {
  std::lock_guard<std::mutex> lock(grantsMutex);
  const auto it = Grants().find(path);
  if (it == Grants().end()) return false;
  grant = it->second;
  return true;
}

void RecordOpen(const std::string& path, bool opened, const std::string& problem) {
  std::lock_guard<std::mutex> lock(grantsMutex);
  const auto it = Grants().find(path);
  if (it == Grants().end()) return;
  it->second.problem = opened ? std::string() : problem;
  it->second.opened = it->second.opened || opened;
}

int DoorStat(void*, const char* name, VSIStatBufL* buffer, int) {
  const std::string path = LocalPath(name);
  TGrant grant;
  struct stat st {};
  const int result = FindGrant(path, grant) ? ::fstatat(grant.folderFd, grant.name.c_str(), &st, AT_SYMLINK_NOFOLLOW)
                                            : ::stat(path.c_str(), &st);
  if (result != 0) return -1;
  std::memset(buffer, 0, sizeof(*buffer));
  buffer->st_mode = st.st_mode;
  buffer->st_size = st.st_size;
  buffer->st_mtime = st.st_mtime;
  return 0;
}

TDoorFile* NewDoorFile(int fd, int writeFd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    if (writeFd >= 0) ::close(writeFd);
    return nullptr;
  }
  auto* file = new TDoorFile;
  file->fd = fd;
  file->writeFd = writeFd;
  file->size = static_cast<vsi_l_offset>(st.st_size);
  return file;
}

// Opens a granted file to write: "w" creates or empties it, "r+" keeps its bytes. The reading
// descriptor must be the very file the writing one opened.
TDoorFile* OpenForWriting(const TGrant& grant, bool keep, std::string& problem) {
  if (keep && ::faccessat(grant.folderFd, grant.name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  const int writeFd = OpenOutputFileAt(grant.folderFd, grant.name, keep, problem);
  if (writeFd < 0) return nullptr;
  // Kept bytes are opened as for appending; GDAL writes anywhere in them.
  if (keep && ::fcntl(writeFd, F_SETFL, ::fcntl(writeFd, F_GETFL) & ~O_APPEND) != 0) {
    problem = std::strerror(errno);
    ::close(writeFd);
    return nullptr;
  }
  const int fd = OpenRegularFileAt(grant.folderFd, grant.name, true, problem);
  struct stat written {}, read {};
  if (fd < 0 || ::fstat(writeFd, &written) != 0 || ::fstat(fd, &read) != 0 || written.st_dev != read.st_dev ||
      written.st_ino != read.st_ino) {
    if (fd >= 0) {
      ::close(fd);
      problem = "it was replaced while it was being opened";
    }
    ::close(writeFd);
    return nullptr;
  }
  return NewDoorFile(fd, writeFd);
}

void* DoorOpen(void*, const char* name, const char* access) {
  if (access == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  const std::string path = LocalPath(name);
  TGrant grant;
  const bool granted = FindGrant(path, grant);
  const bool writing = std::strpbrk(access, "wa+") != nullptr;
  std::string problem;
  if (writing) {
    // Only the files handed out, and never appended to: nothing GDAL writes needs it.
    if (!granted || std::strchr(access, 'a') != nullptr) {
      errno = EACCES;
      return nullptr;
    }
    TDoorFile* file = OpenForWriting(grant, access[0] == 'r', problem);
    RecordOpen(path, file != nullptr, problem.empty() ? std::string(std::strerror(errno)) : problem);
    if (file == nullptr && errno == 0) errno = EACCES;
    return file;
  }
  // A granted file is read back through its folder, never through a link.
  const int fd = granted ? OpenRegularFileAt(grant.folderFd, grant.name, true, problem)
                         : OpenRegularFile(path, problem);
  if (fd < 0) {
    if (errno == 0) errno = ENOENT;
    return nullptr;
  }
  return NewDoorFile(fd, -1);
}

vsi_l_offset DoorTell(void* handle) { return static_cast<TDoorFile*>(handle)->position; }

int DoorSeek(void* handle, vsi_l_offset offset, int whence) {
  auto* file = static_cast<TDoorFile*>(handle);
  if (whence == SEEK_SET)
    file->position = offset;
  else if (whence == SEEK_CUR)
    file->position += offset;
  else if (whence == SEEK_END)
    file->position = file->size + offset;
  else
    return -1;
  file->atEnd = false;
  return 0;
}

size_t DoorRead(void* handle, void* buffer, size_t size, size_t count) {
  auto* file = static_cast<TDoorFile*>(handle);
  if (size == 0 || count == 0) return 0;
  const size_t wanted = size * count;
  size_t done = 0;
  while (done < wanted) {
    const ssize_t got = ::pread(file->fd, static_cast<char*>(buffer) + done, wanted - done,
                                static_cast<off_t>(file->position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  file->position += done;
  if (done < wanted) file->atEnd = true;
  return done / size;
}

size_t DoorWrite(void* handle, const void* buffer, size_t size, size_t count) {
  auto* file = static_cast<TDoorFile*>(handle);
  if (file->writeFd < 0) {
    errno = EBADF;
    return 0;
  }
  if (size == 0 || count == 0) return 0;
  const size_t wanted = size * count;
  size_t done = 0;
  while (done < wanted) {
    const ssize_t put = ::pwrite(file->writeFd, static_cast<const char*>(buffer) + done, wanted - done,
                                 static_cast<off_t>(file->position + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  file->position += done;
  if (file->position > file->size) file->size = file->position;
  if (done < wanted) file->failed = true;
  return done / size;
}

int DoorTruncate(void* handle, vsi_l_offset size) {
  auto* file = static_cast<TDoorFile*>(handle);
  if (file->writeFd < 0 || ::ftruncate(file->writeFd, static_cast<off_t>(size)) != 0) {
    file->failed = true;
    return -1;
  }
  file->size = size;
  return 0;
}

// Every write went to the system already (pwrite keeps no buffer).
int DoorFlush(void*) { return 0; }

int DoorEof(void* handle) { return static_cast<TDoorFile*>(handle)->atEnd ? 1 : 0; }

int DoorClose(void* handle) {
  auto* file = static_cast<TDoorFile*>(handle);
  int result = ::close(file->fd);
  if (file->writeFd >= 0 && ::close(file->writeFd) != 0) result = -1;
  if (file->failed) result = -1;
  delete file;
  return result;
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

void InstallGdalFileDoor() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Persistent auxiliary metadata would be written beside the raster as .aux.xml.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    GDALAllRegister();
    VSIFilesystemPluginCallbacksStruct* callbacks = VSIAllocFilesystemPluginCallbacksStruct();
    callbacks->stat = DoorStat;
    callbacks->open = DoorOpen;
    callbacks->tell = DoorTell;
    callbacks->seek = DoorSeek;
    callbacks->read = DoorRead;
    callbacks->write = DoorWrite;
    callbacks->truncate = DoorTruncate;
    callbacks->flush = DoorFlush;
    callbacks->eof = DoorEof;
    callbacks->close = DoorClose;
    VSIInstallPluginHandler(kPrefix, callbacks);
    VSIFreeFilesystemPluginCallbacksStruct(callbacks);
  });
}

std::string GdalFileDoorName(const std::string& path) {
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) absolute = path;
  return std::string(kPrefix) + (absolute.empty() || absolute[0] != '/' ? absolute : absolute.substr(1));
}

TGdalOutputFile::TGdalOutputFile(const TOutputFolder& folder, const std::string& name)
    : doorName_(GdalFileDoorName(folder.File(name))), path_(folder.File(name)) {
  if (!PlainName(name))
    throw ELandscapeError("Cannot write the file " + path_ + ": a file of this folder must be named without a folder");
  InstallGdalFileDoor();
  TGrant grant;
  grant.folderFd = folder.Fd();
  grant.name = name;
  std::lock_guard<std::mutex> lock(grantsMutex);
  if (!Grants().emplace(LocalPath(doorName_.c_str()), grant).second)
    throw ELandscapeError("Cannot write the file " + path_ + ": it is being written already");
}

TGdalOutputFile::~TGdalOutputFile() {
  std::lock_guard<std::mutex> lock(grantsMutex);
  Grants().erase(LocalPath(doorName_.c_str()));
}

std::string TGdalOutputFile::Problem() const {
  TGrant grant;
  return FindGrant(LocalPath(doorName_.c_str()), grant) ? grant.problem : std::string();
}

bool TGdalOutputFile::Opened() const {
  TGrant grant;
  return FindGrant(LocalPath(doorName_.c_str()), grant) && grant.opened;
}

}  // namespace vostrel
