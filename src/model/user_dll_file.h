#pragma once
// The file side of a user density-dependence library: where a library named without a folder
// is looked for, the open-file dialog that asks for one that cannot be found, and the loading
// of the file with the program's messages for files that cannot be loaded.

#include <functional>
#include <string>
#include <vector>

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
struct TUserLibraryFacts;
using TUserLibraryGate = std::function<bool(const TUserLibraryFacts& facts)>;

// Loads the library file; the module handle, or null after the error message
// "Could not load "PATH".  64-bit Vostrel cannot load 32-bit libraries." (a file of the other
// word size) or "Could not load specified DLL because " and the system's text, given to the
// reporter. The file is opened once: its facts (path, SHA-256) are read through that
// descriptor, `gate` decides on them, and the dynamic loader loads that same descriptor
// (/proc/self/fd/N), so the file that was checked is the file that is loaded. A name holding
// "$" is refused: the loader would expand $ORIGIN, $LIB or $PLATFORM in it, which the check
// does not. `loaded` receives the facts of the file that was loaded.
void* LoadDll(const std::string& filename, TRunReporter& reporter = DefaultRunReporter(),
              const TUserLibraryGate& gate = nullptr, TUserLibraryFacts* loaded = nullptr);
void FreeDll(void* handle);
void* DllFunction(void* handle, const char* name);  // null when not exported

// Clears pending floating-point exceptions and restores the default environment; a library
// may change it when it is loaded or called.
void ResetFloatingPointAfterLibrary();

}  // namespace vostrel
