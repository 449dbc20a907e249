#pragma once
// The file side of a user density-dependence library: where a library named without a folder
// is looked for, the open-file dialog that asks for one that cannot be found, and the loading
// of the file with the program's messages for files that cannot be loaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/user_library_consent.h"
#include "util/run_reporter.h"

namespace vostrel {

// The path to try for a library name: the name itself when it has a folder part; otherwise
// the model file's folder joined with the name, else the program's folder joined with it,
// whichever holds the file, else the bare name.
std::string UserDllSearchPath(const std::string& name, const std::string& modelFilename);
// The paths UserDllSearchPath tries, in its order (the bare name last, in the current folder).
std::vector<std::string> UserDllPlacesTried(const std::string& name, const std::string& modelFilename);
// "Cannot find user dll "PATH"", followed by the places looked in when the name was searched
// for, e.g. " (looked for "/models/ricker.so", "/usr/bin/ricker.so" and "/home/me/ricker.so")".
std::string UserDllNotFoundText(const std::string& name, const std::string& modelFilename);

// The open-file dialog that asks for a library file that does not exist. The desktop program
// installs a presenter; without one, and always in a batch run, nobody is asked.
struct TUserDllDialog {
  std::string Title = "Please Locate User Dll";
  std::string DefaultExt = "so";
  std::string Filter = "Shared libraries (*.so);;All files (*)";
  std::string FileName;  // preset
};
// Returns true with `chosen` set to an existing file, false when the user cancelled.
using UserDllLocator = std::function<bool(const TUserDllDialog& dialog, std::string& chosen)>;
void SetUserDllLocator(UserDllLocator locator);  // empty: nobody is asked
bool LocateUserDll(const std::string& preset, std::string& chosen);

// ELF class of a file: 1 (32-bit), 2 (64-bit), or 0 when it is no ELF file or cannot be read.
int ElfClassOfFile(const std::string& path);

// Decides on the facts of the file about to be loaded (user_library_consent.h); false: do not
// load it (the gate gives its own message, if any).
using TUserLibraryGate = std::function<bool(const TUserLibraryFacts& facts)>;

// The largest library file that is loaded.
inline constexpr uint64_t kMaxUserLibraryBytes = uint64_t(1) << 30;

// Loads the library file; the module handle, or null after the error message
// "Could not load "PATH".  64-bit Vostrel cannot load 32-bit libraries." (a file of the other
// word size) or "Could not load specified DLL because " and the system's text, given to the
// reporter. The file is opened once and its bytes are copied into a sealed memory file
// (SealedCopyOfFile): the facts (the path and date of the file, the size and SHA-256 of the
// copy) are read, `gate` decides on them, and the dynamic loader loads that copy
// (/proc/self/fd/N), so the bytes that were hashed are the bytes that run, even when the file
// is swapped or rewritten in place after the check. A name holding "$" is refused: the loader
// would expand $ORIGIN, $LIB or $PLATFORM in it, which the check does not. `loaded` receives
// the facts of what was loaded.
void* LoadDll(const std::string& filename, TRunReporter& reporter = DefaultRunReporter(),
              const TUserLibraryGate& gate = nullptr, TUserLibraryFacts* loaded = nullptr);
void FreeDll(void* handle);
void* DllFunction(void* handle, const char* name);  // null when not exported

// A loaded library and the facts of what was loaded. A model and the copies a script makes of
// it share one: a copy calls the very library its original checked and loaded, never the file
// as it is now. The library is released when the last holder lets it go.
class TUserLibrary {
 public:
  TUserLibrary(void* handle, TUserLibraryFacts facts) : handle_(handle), facts_(std::move(facts)) {}
  ~TUserLibrary();
  TUserLibrary(const TUserLibrary&) = delete;
  TUserLibrary& operator=(const TUserLibrary&) = delete;
  void* Handle() const { return handle_; }
  const TUserLibraryFacts& Facts() const { return facts_; }

 private:
  void* handle_;
  TUserLibraryFacts facts_;
};

// LoadDll, for sharing; null after LoadDll's messages.
std::shared_ptr<TUserLibrary> LoadUserLibrary(const std::string& filename, TRunReporter& reporter,
                                              const TUserLibraryGate& gate);

// Clears pending floating-point exceptions and restores the default environment; a library
// may change it when it is loaded or called.
void ResetFloatingPointAfterLibrary();

}  // namespace vostrel
