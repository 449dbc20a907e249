#pragma once
// Reading and writing files in folders that other people may write (a model folder received
// from someone else, a data folder shared by a group, cluster scratch space). A file the
// program reads must be a regular file of a sensible size, so that a FIFO or a device planted
// under a name the program looks for never hangs or floods it; a file the program writes in
// place is never opened through a symbolic link; a temporary file is created exclusively under
// a name nobody can predict; and a file name taken from a model stays inside the folder it is
// meant for. SECURITY.md says what these defences are for.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vostrel {

// Reads a whole regular file (never waiting on a FIFO, never reading a device). False with
// `problem` set ("it is not a regular file", "it is larger than N bytes", or the system's
// reason) when it cannot be read.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& problem,
                     uint64_t maxBytes = UINT64_MAX);

// The same for the file `name` relative to the folder descriptor `dirFd` (AT_FDCWD: the current
// folder); `noFollow` refuses a symbolic link at the name.
bool ReadRegularFileAt(int dirFd, const std::string& name, bool noFollow, std::string& bytes, std::string& problem,
                       uint64_t maxBytes = UINT64_MAX);

// Opens a regular file for reading, as ReadRegularFile reads it: the descriptor (close-on-exec,
// blocking), or -1 with `problem` set.
int OpenRegularFile(const std::string& path, std::string& problem);
int OpenRegularFileAt(int dirFd, const std::string& name, bool noFollow, std::string& problem);

// A private copy of the bytes of the open file `fd` (from its start, at most `maxBytes`) in a
// memory file sealed against every change (writes, growing, shrinking, new seals): whatever
// later happens to the original, even a rewrite in place, reading or mapping the copy gives the
// bytes that were copied. The copy's descriptor (close-on-exec), or -1 with `problem` set.
int SealedCopyOfFile(int fd, std::string& problem, uint64_t maxBytes = UINT64_MAX);

// Reads a regular file line by line without holding it whole (a raw data file may be hundreds
// of megabytes). A line may be at most `maxLineBytes` long; its end ("\n", "\r\n") is left off.
class TRegularFileLines {
 public:
  TRegularFileLines(const std::string& path, uint64_t maxLineBytes);
  ~TRegularFileLines();
  TRegularFileLines(const TRegularFileLines&) = delete;
  TRegularFileLines& operator=(const TRegularFileLines&) = delete;

  // False when the file could not be opened (Problem() says why).
  bool IsOpen() const { return fd_ >= 0; }
  // The next line; false at the end of the file, or on an error or an overlong line, which
  // Problem() then names.
  bool Next(std::string& line);
  const std::string& Problem() const { return problem_; }

 private:
  bool Fill();

  std::string problem_;  // first: the opening sets it
  int fd_ = -1;
  uint64_t maxLine_;
  std::string buffer_;
  std::size_t start_ = 0;
  bool ended_ = false;
};

// Opens a file the program writes in place (the batch record, appended to; the results and
// raw data files, emptied): never through a symbolic link, only a regular file, created with
// the usual mode of new files when missing. The descriptor, or -1 with `problem` set.
int OpenOutputFile(const std::string& path, bool append, std::string& problem);
int OpenOutputFileAt(int dirFd, const std::string& name, bool append, std::string& problem);

// Creates a new empty file named `prefix` followed by characters nobody can predict, with
// O_EXCL (so an existing name, a symbolic link included, is never opened). The descriptor
// (for writing) and the name, or -1.
int CreateExclusiveFile(const std::string& prefix, std::string& name);
int CreateExclusiveFileAt(int dirFd, const std::string& prefix, std::string& name);

// True when `name`, taken relative to `folder` (or absolute), stays inside `folder` both
// lexically (after "." and ".." are resolved in the name) and physically (after the symbolic
// links of the parts that exist are resolved). The folder itself does not count as inside.
bool StaysInsideFolder(const std::string& folder, const std::string& name);

// Why a save (a temporary file beside the target, renamed over it) cannot create or replace the
// file `name`: "its folder F does not exist", "its folder F cannot be written" or "it is a
// folder"; empty when it can. Asked before work whose result would be lost.
std::string SaveTargetProblem(const std::string& name);

// Writes all bytes to a descriptor, retrying after interruptions and short writes. False on the
// first failure.
bool WriteFully(int fd, const std::string& bytes);

// True when both names exist and are the same file (the same device and inode).
bool SameExistingFile(const std::string& a, const std::string& b);

// The text with every control character (below 32, and 127) written as \r, \n, \t or \xHH,
// so that a name taken from a file or a folder can never start a line of its own in a record.
std::string EscapeControlCharacters(const std::string& text);

}  // namespace vostrel
