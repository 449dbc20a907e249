#include "model/user_dll_file.h"

#include <dlfcn.h>

#include <cfenv>
#include <fstream>
#include <utility>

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

std::string UserDllSearchPath(const std::string& name, const std::string& modelFilename) {
  if (name.empty() || !ExtractFilePath(name).empty()) return name;
  for (const std::string& dir : {ExtractFilePath(modelFilename), ProgramDir()}) {
    if (dir.empty()) continue;
    std::string path = MergeDirAndFilename(dir, name);
    if (FileExists(path)) return path;
  }
  return name;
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

void* LoadDll(const std::string& filename, TRunReporter& reporter) {
  const int elfClass = ElfClassOfFile(filename);
  if (elfClass != 0 && elfClass != kNativeElfClass) {
    const char* sizes = kNativeElfClass == 2 ? "64-bit Vostrel cannot load 32-bit libraries."
                                             : "32-bit Vostrel cannot load 64-bit libraries.";
    reporter.Error("Could not load \"" + filename + "\".  " + sizes);
    return nullptr;
  }
  // dlopen searches the system's library folders for a name without "/"; the file meant here
  // is the one the name refers to from the current folder.
  const std::string path = filename.find(kDirSep) == std::string::npos ? "./" + filename : filename;
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    reporter.Error("Could not load specified DLL because " +
             ReplaceAll(error ? error : "of an unknown error", "%1", filename));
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
