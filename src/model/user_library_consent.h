#pragma once
// Whether a user library may be loaded. Loading a shared library runs its code, so a library
// named by a model is loaded only when it is trusted or the user agrees: a library is trusted
// when it lies beside the program, or when the user chose to trust this very file before (its
// full path and the SHA-256 of its contents are kept in the program settings, so a changed
// file is asked about again). Who asks is the caller's: the desktop program shows a dialog,
// the command line answers from its options; without an asker an untrusted library is not
// loaded.

#include <cstdint>
#include <functional>
#include <string>

namespace vostrel {

class ProgramSettings;

// What the user is shown of a library file before deciding.
struct TUserLibraryFacts {
  std::string Path;      // absolute
  uint64_t Size = 0;     // bytes
  std::string Modified;  // local time, "YYYY-MM-DD HH:MM:SS"
  std::string Sha256;    // lower-case hex
};
// False when the file cannot be read.
bool ReadUserLibraryFacts(const std::string& path, TUserLibraryFacts& facts);
// The facts of a file opened for loading: the path and the date of the open file `file` (the
// path the descriptor refers to), the size and the SHA-256 of `bytes`, its sealed copy, which
// is what is loaded; so a file swapped in or rewritten after the check never runs under the
// old file's trust.
bool ReadUserLibraryFacts(int file, int bytes, TUserLibraryFacts& facts);

// The trust list in the program settings.
bool IsUserLibraryTrusted(const TUserLibraryFacts& facts, ProgramSettings& settings);
// Adds the file, replacing an earlier entry for the same path.
void TrustUserLibrary(const TUserLibraryFacts& facts, ProgramSettings& settings);

// The user's answer for an untrusted library.
enum class TUserLibraryChoice { LoadOnce, AlwaysTrust, DoNotLoad };
using UserLibraryAsker = std::function<TUserLibraryChoice(const TUserLibraryFacts& facts)>;
// Installs the asker (empty: nobody is asked and untrusted libraries stay unloaded).
void SetUserLibraryAsker(UserLibraryAsker asker);
// A standing permission to load untrusted libraries without asking: a batch run (the user's
// explicit request to run the model) and the tools' --allow-library.
void SetUntrustedUserLibrariesAllowed(bool allowed);
bool UntrustedUserLibrariesAllowed();

// The standing permission for as long as it lives (a load the user asked for by name).
class TUntrustedUserLibrariesAllowed {
 public:
  TUntrustedUserLibrariesAllowed() : before_(UntrustedUserLibrariesAllowed()) {
    SetUntrustedUserLibrariesAllowed(true);
  }
  ~TUntrustedUserLibrariesAllowed() { SetUntrustedUserLibrariesAllowed(before_); }
  TUntrustedUserLibrariesAllowed(const TUntrustedUserLibrariesAllowed&) = delete;
  TUntrustedUserLibrariesAllowed& operator=(const TUntrustedUserLibrariesAllowed&) = delete;

 private:
  bool before_;
};

// The decision before a library file is loaded: true for a trusted file or with the standing
// permission; otherwise the asker decides (AlwaysTrust adds the file to the trust list). A
// file whose facts cannot be read is left to the loader's own message.
bool ConsentToLoadUserLibrary(const std::string& path);
// The same decision on facts read through the descriptor that is loaded (LoadDll).
bool ConsentToLoadUserLibrary(const TUserLibraryFacts& facts);
// True when the file is trusted or the standing permission is given, without asking anybody.
bool UserLibraryMayLoadWithoutAsking(const std::string& path);

}  // namespace vostrel
