#include "model/user_dll_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfenv>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "model/user_library_consent.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/floating_point.h"

namespace vostrel {

namespace {

UserDllLocator& Locator() {
  static UserDllLocator locator;
  return locator;
}

constexpr int kNativeElfClass = sizeof(void*) == 8 ? 2 : 1;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

}  // namespace

std::vector<std::string> UserDllPlacesTried(const std::string& name, const std::string& modelFilename) {
  if (name.empty() || !ExtractFilePath(name).empty()) return {name};
  std::vector<std::string> places;
  for (const std::string& dir : {ExtractFilePath(modelFilename), ProgramDir()})
    if (!dir.empty()) places.push_back(MergeDirAndFilename(dir, name));
  places.push_back(name);
  return places;
}

std::string UserDllSearchPath(const std::string& name, const std::string& modelFilename) {
  const std::vector<std::string> places = UserDllPlacesTried(name, modelFilename);
  for (std::size_t i = 0; i + 1 < places.size(); ++i)
    if (FileExists(places[i])) return places[i];
  return places.back();
}

std::string UserDllNotFoundText(const std::string& name, const std::string& modelFilename) {
  std::string text = "Cannot find user dll \"" + EscapeControlCharacters(UserDllSearchPath(name, modelFilename)) + "\"";
  // A relative name is looked for in the current folder too: every place is shown as a full
  // path, so that the user sees where to put the file.
  const std::vector<std::string> places = UserDllPlacesTried(name, modelFilename);
  if (places.size() == 1 && ExpandFileName(places[0]) == places[0]) return text;
  text += " (looked for ";
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0) text += i + 1 == places.size() ? " and " : ", ";
    text += "\"" + EscapeControlCharacters(ExpandFileName(places[i])) + "\"";
  }
  return text + ")";
}

void SetUserDllLocator(UserDllLocator locator) { Locator() = std::move(locator); }

bool LocateUserDll(const std::string& preset, std::string& chosen) {
  if (RunningBatch || !Locator()) return false;
  TUserDllDialog dialog;
  dialog.FileName = preset;
  std::string path;
  if (!Locator()(dialog, path) || !FileExists(path)) return false;
  chosen = path;
  return true;
}

int ElfClassOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char ident[5] = {};
  if (!in.read(reinterpret_cast<char*>(ident), sizeof ident)) return 0;
  if (ident[0] != 0x7f || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F') return 0;
  return ident[4] == 1 || ident[4] == 2 ? ident[4] : 0;
}

namespace {

// The ELF class of an open file: 1, 2, or 0 when it is no ELF file.
int ElfClassOfDescriptor(int fd) {
  unsigned char ident[5] = {};
  if (::pread(fd, ident, sizeof ident, 0) != ssize_t(sizeof ident)) return 0;
  if (ident[0] != 0x7f || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F') return 0;
  return ident[4] == 1 || ident[4] == 2 ? ident[4] : 0;
}

// The name under which the dynamic loader opens a descriptor. The loader knows a library by
// that name and hands out a library already loaded under it again, while descriptor numbers
// are reused for other files: so every load gets a name of its own, made unique by "./" and
// "fd/../" steps (the bits of a counter) that all lead to the same place.
std::string DescriptorPath(int fd) {
  static std::atomic<unsigned long> loads{0};
  std::string path = "/proc/self/";
  for (unsigned long n = ++loads; n != 0; n >>= 1) path += (n & 1) ? "fd/../" : "./";
  return path + "fd/" + std::to_string(fd);
}

// Closes the descriptor when it goes.
struct TDescriptor {
  int fd;
  ~TDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void* LoadDll(const std::string& filename, TRunReporter& reporter, const TUserLibraryGate& gate,
              TUserLibraryFacts* loaded) {
  if (filename.find('$') != std::string::npos) {
    reporter.Error("Could not load specified DLL because its name \"" + EscapeControlCharacters(filename) +
                   "\" holds \"$\", which the dynamic loader would expand ($ORIGIN, $LIB, $PLATFORM)");
    return nullptr;
  }
  const TDescriptor file{::open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string reason = file.fd < 0 ? std::strerror(errno) : "not a regular file";
    reporter.Error("Could not load specified DLL because " + EscapeControlCharacters(filename) + ": " + reason);
    return nullptr;
  }
  const int elfClass = ElfClassOfDescriptor(file.fd);
  if (elfClass != 0 && elfClass != kNativeElfClass) {
    const char* sizes = kNativeElfClass == 2 ? "64-bit Vostrel cannot load 32-bit libraries."
                                             : "32-bit Vostrel cannot load 64-bit libraries.";
    reporter.Error("Could not load \"" + EscapeControlCharacters(filename) + "\".  " + sizes);
    return nullptr;
  }
  TUserLibraryFacts facts;
  const bool known = ReadUserLibraryFacts(file.fd, facts);
  if (gate && !(known && gate(facts))) {
    if (!known) {
      reporter.Error("Could not load specified DLL because " + EscapeControlCharacters(filename) +
                     ": it cannot be read");
    }
    return nullptr;
  }
  // The loader opens the descriptor that was checked: never the name again.
  const std::string descriptorPath = DescriptorPath(file.fd);
  dlerror();
  void* handle = dlopen(descriptorPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    std::string text = error ? error : "of an unknown error";
    text = ReplaceAll(text, descriptorPath, filename);
    reporter.Error("Could not load specified DLL because " +
                   EscapeControlCharacters(ReplaceAll(text, "%1", filename)));
  } else if (loaded) {
    *loaded = facts;
  }
  ResetFloatingPointAfterLibrary();
  return handle;
}

void FreeDll(void* handle) {
  if (handle) dlclose(handle);
  ResetFloatingPointAfterLibrary();
}

void* DllFunction(void* handle, const char* name) { return handle ? dlsym(handle, name) : nullptr; }

void ResetFloatingPointAfterLibrary() { ResetFloatingPoint(); }

}  // namespace vostrel
