#include "landscape/vsi_door.h"

#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "util/file_safety.h"

namespace vostrel {
namespace {

constexpr const char* kPrefix = "/vsivostrel/";

// One open file: its descriptor and the position GDAL reads from (pread keeps no shared offset).
struct TDoorFile {
  int fd = -1;
  vsi_l_offset position = 0;
  vsi_l_offset size = 0;
  bool atEnd = false;
};

// GDAL hands the callbacks the name with or without the prefix, depending on the call.
std::string LocalPath(const char* name) {
  std::string path(name);
  const std::string prefix(kPrefix);
  if (path.compare(0, prefix.size(), prefix) == 0) path.erase(0, prefix.size());
  if (path.empty() || path[0] != '/') path.insert(0, "/");
  return path;
}

int DoorStat(void*, const char* name, VSIStatBufL* buffer, int) {
  struct stat st {};
  if (::stat(LocalPath(name).c_str(), &st) != 0) return -1;
  std::memset(buffer, 0, sizeof(*buffer));
  buffer->st_mode = st.st_mode;
  buffer->st_size = st.st_size;
  buffer->st_mtime = st.st_mtime;
  return 0;
}

void* DoorOpen(void*, const char* name, const char* access) {
  // Reading only: nothing in the program writes a raster yet.
  if (access == nullptr || std::strpbrk(access, "wa+") != nullptr) {
    errno = EACCES;
    return nullptr;
  }
  std::string problem;
  const int fd = OpenRegularFile(LocalPath(name), problem);
  if (fd < 0) {
    if (errno == 0) errno = ENOENT;
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  auto* file = new TDoorFile;
  file->fd = fd;
  file->size = static_cast<vsi_l_offset>(st.st_size);
  return file;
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

int DoorEof(void* handle) { return static_cast<TDoorFile*>(handle)->atEnd ? 1 : 0; }

int DoorClose(void* handle) {
  auto* file = static_cast<TDoorFile*>(handle);
  const int result = ::close(file->fd);
  delete file;
  return result;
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

}  // namespace vostrel
