#include "util/shared_library.h"

#include <dlfcn.h>

#include <atomic>

namespace vostrel {

namespace {

// A name for the descriptor that no earlier load used: "./" and "fd/../" steps (the bits of a
// counter), which all lead to the same place.
std::string DescriptorPath(int fd) {
  static std::atomic<unsigned long> loads{0};
  std::string path = "/proc/self/";
  for (unsigned long n = ++loads; n != 0; n >>= 1) path += (n & 1) ? "fd/../" : "./";
  return path + "fd/" + std::to_string(fd);
}

}  // namespace

void* LoadLibraryFromDescriptor(int fd, const std::string& name, std::string& error) {
  const std::string path = DescriptorPath(fd);
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* text = dlerror();
    error = text ? text : "of an unknown error";
    for (std::size_t at = error.find(path); at != std::string::npos; at = error.find(path, at + name.size()))
      error.replace(at, path.size(), name);
  }
  return handle;
}

}  // namespace vostrel
