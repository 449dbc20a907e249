#pragma once
// Text files as the program stores them: Windows-1252 bytes with CR LF line ends. Inside the
// program text is UTF-8; a character Windows-1252 cannot hold is written as "?". Readers
// accept CR LF and LF.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vostrel {

std::string Utf8ToCp1252(const std::string& utf8);
std::string Cp1252ToUtf8(const std::string& bytes);

// Reads a whole file and splits it into lines (without their line ends). A line break at
// the very end does not start a further line. Raises EInOutError when the file cannot be read.
// `decodeCp1252`: convert the bytes to UTF-8 (model and data files); false keeps raw bytes.
std::vector<std::string> ReadTextLines(const std::string& path, bool decodeCp1252 = true);
// The lines of bytes already read, split as ReadTextLines splits a file.
std::vector<std::string> SplitTextLines(const std::string& bytes, bool decodeCp1252 = true);

// Sequential line reader with a line counter, for readers that report line numbers.
class TextLineReader {
 public:
  explicit TextLineReader(const std::string& path, bool decodeCp1252 = true);
  explicit TextLineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool Eof() const { return next_ >= lines_.size(); }
  // The next line; at the end of the file an empty line (and Eof stays true).
  std::string ReadLine();
  std::size_t LineNumber() const { return next_; }  // number of the line last read
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// What a save does when the target's name is a symbolic link. Only the model file the user
// named is written through a link (Follow: the link stays, the file it points to gets the
// bytes); every file the program names itself (records, results, charts, summaries, tables,
// scale files) refuses a link (Refuse: EInOutError naming the file, nothing written), so that
// a link planted in a folder others can write never redirects the program's output.
enum class TLinkAtTarget { Refuse, Follow };

// Collects lines and writes them as Windows-1252 with CR LF. Commit() writes to a temporary
// file beside the target and renames it over the target, so a failed save leaves the old file.
class TextFileWriter {
 public:
  TextFileWriter() = default;
  void Write(const std::string& text) { buffer_ += text; }
  void WriteLine(const std::string& text = std::string()) {
    buffer_ += text;
    buffer_ += "\r\n";
  }
  const std::string& Buffer() const { return buffer_; }
  // Raises EInOutError naming the file when it cannot be written; the target stays intact.
  void Commit(const std::string& path, bool encodeCp1252 = true, TLinkAtTarget links = TLinkAtTarget::Refuse) const;

 private:
  std::string buffer_;
};

// Writes bytes to path through a temporary file beside it and a rename. The temporary file is
// created exclusively under a name no other process can predict (never through a link), and
// the file and its folder are flushed to the disk before and after the rename, so that a
// power loss leaves the old file or the new one, never an empty one. A symbolic link at the
// target is followed or refused as `links` says; the file keeps its permissions and, where the
// user may keep it, its group. Raises EInOutError.
void SafeWriteFile(const std::string& path, const std::string& bytes, TLinkAtTarget links = TLinkAtTarget::Refuse);
// The same for the file `name` (a plain name) in the folder open as `dirFd`, refusing a link at
// the name; `shownName` names the file in messages.
void SafeWriteFileAt(int dirFd, const std::string& name, const std::string& bytes, const std::string& shownName);

// The system call that stores the bytes of a save, a seam for tests that need a disk that
// fills up: it takes (fd, data, size) and returns what write(2) returns, setting errno on
// failure. An empty function restores write(2).
using FileWriteProc = std::function<long(int fd, const char* data, std::size_t size)>;
void SetFileWriteProc(FileWriteProc proc);
// The same for the system call that flushes a save to the disk (fsync(2), called for the new
// file before the rename and for its folder after it). An empty function restores fsync(2).
using FileSyncProc = std::function<int(int fd)>;
void SetFileSyncProc(FileSyncProc proc);

}  // namespace vostrel
