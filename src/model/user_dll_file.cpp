#include "model/user_dll_file.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cfenv>
#include <utility>
#include <vector>

#include "model/user_library_consent.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/floating_point.h"
#include "util/output.h"
#include "util/shared_library.h"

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

// The ELF class of an open file: 1, 2, or 0 when it is no ELF file.
int ElfClassOfDescriptor(int fd) {
  unsigned char ident[5] = {};
  if (::pread(fd, ident, sizeof ident, 0) != ssize_t(sizeof ident)) return 0;
  if (ident[0] != 0x7f || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F') return 0;
  return ident[4] == 1 || ident[4] == 2 ? ident[4] : 0;
}

// Closes the descriptor when it goes.
struct TDescriptor {
  const int fd;
  ~TDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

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
  std::string problem;
  const int fd = OpenRegularFile(path, problem);
  if (fd < 0) return 0;
  const int elfClass = ElfClassOfDescriptor(fd);
  ::close(fd);
  return elfClass;
}

namespace {

// Loads the sealed copy `fd`; null after the loader's message.
void* LoadSealedCopy(int fd, const std::string& filename, TRunReporter& reporter) {
  std::string error;
  void* handle = LoadLibraryFromDescriptor(fd, filename, error);
  if (!handle)
    reporter.Error("Could not load specified DLL because " + EscapeControlCharacters(ReplaceAll(error, "%1", filename)));
  ResetFloatingPointAfterLibrary();
  return handle;
}

}  // namespace

void* LoadDll(const std::string& filename, TRunReporter& reporter, const TUserLibraryGate& gate,
              TUserLibraryFacts* loaded) {
  if (filename.find('$') != std::string::npos) {
    reporter.Error("Could not load specified DLL because its name \"" + EscapeControlCharacters(filename) +
                   "\" holds \"$\", which the dynamic loader would expand ($ORIGIN, $LIB, $PLATFORM)");
    return nullptr;
  }
  auto cannot = [&](const std::string& reason) -> void* {
    reporter.Error("Could not load specified DLL because " + EscapeControlCharacters(filename) + ": " + reason);
    return nullptr;
  };
  std::string problem;
  const TDescriptor file{OpenRegularFile(filename, problem)};
  if (file.fd < 0) return cannot(problem);
  // The loader maps what it loads and goes on reading it: a file rewritten in place would run
  // bytes nobody checked. So the bytes are copied once into a sealed memory file, and that copy
  // is hashed, decided on and loaded.
  const TDescriptor sealed{SealedCopyOfFile(file.fd, problem, kMaxUserLibraryBytes)};
  if (sealed.fd < 0) return cannot(problem);
  const int elfClass = ElfClassOfDescriptor(sealed.fd);
  if (elfClass != 0 && elfClass != kNativeElfClass) {
    const char* sizes = kNativeElfClass == 2 ? "64-bit Vostrel cannot load 32-bit libraries."
                                             : "32-bit Vostrel cannot load 64-bit libraries.";
    reporter.Error("Could not load \"" + EscapeControlCharacters(filename) + "\".  " + sizes);
    return nullptr;
  }
  TUserLibraryFacts facts;
  const bool known = ReadUserLibraryFacts(file.fd, sealed.fd, facts);
  if (gate && !(known && gate(facts))) return known ? nullptr : cannot("it cannot be read");
  // The mapping keeps the sealed copy alive once the descriptor is closed.
  void* handle = LoadSealedCopy(sealed.fd, filename, reporter);
  if (handle && loaded) *loaded = facts;
  return handle;
}

std::shared_ptr<TUserLibrary> LoadUserLibrary(const std::string& filename, TRunReporter& reporter,
                                              const TUserLibraryGate& gate) {
  TUserLibraryFacts facts;
  void* handle = LoadDll(filename, reporter, gate, &facts);
  if (!handle) return nullptr;
  return std::make_shared<TUserLibrary>(handle, std::move(facts));
}

TUserLibrary::~TUserLibrary() { FreeDll(handle_); }

void FreeDll(void* handle) {
  if (handle) dlclose(handle);
  ResetFloatingPointAfterLibrary();
}

void* DllFunction(void* handle, const char* name) { return handle ? dlsym(handle, name) : nullptr; }

void ResetFloatingPointAfterLibrary() { ResetFloatingPoint(); }

}  // namespace vostrel
