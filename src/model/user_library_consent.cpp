/*
 * Decides whether a user library may be loaded, and keeps the trust list. The facts of a file
 * (resolved path, size, local change time, SHA-256) are read either from a path or from an open
 * file and its sealed copy. IsUserLibraryTrusted checks them against the program folder and the
 * settings list, and ConsentToLoadUserLibrary then falls back to the installed asker, whose
 * AlwaysTrust answer is written back through TrustUserLibrary. The standing permission and the
 * asker are process-wide statics set through their setters; when the permission is on, both the
 * list and the asker are skipped.
 */
#include "model/user_library_consent.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <utility>

#include "util/filenames.h"
#include "util/settings.h"
#include "util/sha256.h"

namespace vostrel {

namespace {

// The trust list as a settings array ("TrustedUserLibraries\size", "...\1\Path", ...), the
// shape the desktop program's settings object reads and writes.
const std::string kList = "TrustedUserLibraries\\";

// Settings keys are 1-based: Key(2, "Path") gives "TrustedUserLibraries\2\Path".
std::string Key(int i, const char* field) { return kList + std::to_string(i) + "\\" + field; }

bool& Allowed() {
  static bool allowed = false;
  return allowed;
}

UserLibraryAsker& Asker() {
  static UserLibraryAsker asker;
  return asker;
}

std::string Canonical(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? ExpandFileName(path) : canonical.string();
}

// The path is compared as given, so it must already be resolved, as both ReadUserLibraryFacts
// overloads make it; only the immediate folder counts, not its subfolders.
bool BesideProgram(const std::string& path) {
  const std::string dir = ProgramDir();
  return !dir.empty() && std::filesystem::path(path).parent_path() == std::filesystem::path(Canonical(dir));
}

// The size and the date of last change that the consent question shows.
void SetSizeAndDate(const struct stat& info, TUserLibraryFacts& facts) {
  facts.Size = uint64_t(info.st_size);
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  facts.Modified = text;
}

}  // namespace

bool ReadUserLibraryFacts(const std::string& path, TUserLibraryFacts& facts) {
  struct stat info {};
  const std::string full = Canonical(path);
  // A path that names a folder or device, rather than a regular file, gives false before any
  // hashing.
  if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (!Sha256OfFile(full, facts.Sha256)) return false;
  facts.Path = full;
  SetSizeAndDate(info, facts);
  return true;
}

bool ReadUserLibraryFacts(int file, int bytes, TUserLibraryFacts& facts) {
  struct stat info {}, copy {};
  if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || ::fstat(bytes, &copy) != 0) return false;
  std::error_code ec;
  // The link of the open descriptor names the file that was actually opened, whatever name or
  // symlink led to it.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file), ec);
  if (ec || !Sha256OfDescriptor(bytes, facts.Sha256)) return false;
  facts.Path = path.string();
  SetSizeAndDate(info, facts);
  // The size set from the original file is replaced by the copy's size, since the copy is what was
  // hashed and is what gets loaded.
  facts.Size = uint64_t(copy.st_size);
  return true;
}

bool IsUserLibraryTrusted(const TUserLibraryFacts& facts, ProgramSettings& settings) {
  if (BesideProgram(facts.Path)) return true;
  const int count = settings.ReadInteger(kList + "size", 0);
  // The first entry with the same path decides: a stored hash that differs gives false without
  // looking at later entries.
  for (int i = 1; i <= count; ++i)
    if (settings.ReadString(Key(i, "Path"), "") == facts.Path)
      return settings.ReadString(Key(i, "SHA256"), "") == facts.Sha256;
  return false;
}

void TrustUserLibrary(const TUserLibraryFacts& facts, ProgramSettings& settings) {
  const int count = settings.ReadInteger(kList + "size", 0);
  // An existing entry for the path is overwritten in place; otherwise the entry goes to count + 1,
  // e.g. with count 3 it lands in slot 4 and size becomes 4.
  int slot = count + 1;
  for (int i = 1; i <= count; ++i)
    if (settings.ReadString(Key(i, "Path"), "") == facts.Path) slot = i;
  settings.WriteString(Key(slot, "Path"), facts.Path);
  settings.WriteString(Key(slot, "SHA256"), facts.Sha256);
  if (slot > count) settings.WriteInteger(kList + "size", slot);
}

void SetUserLibraryAsker(UserLibraryAsker asker) { Asker() = std::move(asker); }

void SetUntrustedUserLibrariesAllowed(bool allowed) { Allowed() = allowed; }
bool UntrustedUserLibrariesAllowed() { return Allowed(); }

bool ConsentToLoadUserLibrary(const std::string& path) {
  TUserLibraryFacts facts;
  // Unreadable facts give true, so that the loader reports the failure with its own message.
  if (Allowed() || !ReadUserLibraryFacts(path, facts)) return true;
  return ConsentToLoadUserLibrary(facts);
}

bool ConsentToLoadUserLibrary(const TUserLibraryFacts& facts) {
  if (Allowed() || IsUserLibraryTrusted(facts, Settings())) return true;
  if (!Asker()) return false;
  switch (Asker()(facts)) {
    case TUserLibraryChoice::AlwaysTrust:
      TrustUserLibrary(facts, Settings());
      return true;
    case TUserLibraryChoice::LoadOnce:
      return true;
    case TUserLibraryChoice::DoNotLoad:
      break;
  }
  return false;
}

bool UserLibraryMayLoadWithoutAsking(const std::string& path) {
  TUserLibraryFacts facts;
  return Allowed() || (ReadUserLibraryFacts(path, facts) && IsUserLibraryTrusted(facts, Settings()));
}

}  // namespace vostrel
