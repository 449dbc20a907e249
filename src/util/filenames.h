#pragma once
// File-name routines. The folder separator is "/" everywhere.

#include <cstdint>
#include <string>

namespace vostrel {

inline constexpr char kDirSep = '/';

std::string MergeDirAndFilename(const std::string& dir, const std::string& name);
std::string MergePath(const std::string& drive, const std::string& dir, const std::string& name,
                      const std::string& ext);
std::string AddDirectorySeparator(const std::string& path);
struct SplitPathResult {
  std::string Drive, Dir, Name, Ext;  // Dir ends with "/" when not empty; Ext starts with "."
};
SplitPathResult SplitPath(const std::string& path);
std::string ExtractFilePath(const std::string& path);   // folder with trailing "/", or empty
std::string ExtractFileName(const std::string& path);   // name with extension
std::string ExtractFileExt(const std::string& path);    // ".ext" or empty
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string ExpandFileName(const std::string& path);    // absolute, normalised, no symlink resolution
bool HasAbsolutePath(const std::string& name);
bool HasRelativePath(const std::string& name);
bool FileExists(const std::string& name);
bool DirectoryExists(const std::string& name);
bool ForceDirectories(const std::string& dir);
// File time stamp (nanoseconds since the epoch); raises EInOutError
// "Could not get timestamp for "%s"" when it cannot be read.
int64_t MyFileAge(const std::string& name);
int64_t MyFileSize(const std::string& name);  // -1 when it cannot be read
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& dir);
// Folder of the running program file, with a trailing "/".
std::string ProgramDir();
void SetProgramDirForTesting(const std::string& dir);
std::string MakePathnameInAppDir(const std::string& name);
// $XDG_DOCUMENTS_DIR, else `xdg-user-dir DOCUMENTS`, else $HOME/Documents; with a trailing "/".
std::string GetDocumentFolder();

}  // namespace vostrel
