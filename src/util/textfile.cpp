#include "util/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>

#include "util/errors.h"
#include "util/file_safety.h"
#include "util/filenames.h"

namespace vostrel {

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; the five undefined bytes map to the
// C1 control of the same value so that they survive a round trip.
const char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

char EncodeCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == cp) return char(0x80 + i);
  return '?';
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (b < 0x80) out += char(b);
    else if (b < 0xA0) AppendUtf8(out, kCp1252High[b - 0x80]);
    else AppendUtf8(out, b);
  }
  return out;
}

std::string Utf8ToCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += char(b);
      ++i;
      continue;
    }
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // A stray byte that is not valid UTF-8 is kept: it most likely already is Windows-1252.
    if (extra < 0 || i + std::size_t(extra) >= utf8.size()) {
      out += char(b);
      ++i;
      continue;
    }
    char32_t cp = b & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char c = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid) {
      out += char(b);
      ++i;
      continue;
    }
    out += EncodeCodePoint(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

std::vector<std::string> ReadTextLines(const std::string& path, bool decodeCp1252) {
  // Only a regular file: a FIFO or a device named in a model or planted beside it must not
  // hang or flood the program.
  std::string bytes, problem;
  if (!ReadRegularFile(path, bytes, problem)) throw EInOutError("Cannot open file \"" + path + "\" (" + problem + ")");
  return SplitTextLines(bytes, decodeCp1252);
}

std::vector<std::string> SplitTextLines(const std::string& bytes, bool decodeCp1252) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    std::size_t end = nl == std::string::npos ? bytes.size() : nl;
    std::size_t lineEnd = end;
    if (lineEnd > start && bytes[lineEnd - 1] == '\r') --lineEnd;
    std::string line = bytes.substr(start, lineEnd - start);
    lines.push_back(decodeCp1252 ? Cp1252ToUtf8(line) : line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

TextLineReader::TextLineReader(const std::string& path, bool decodeCp1252)
    : path_(path), lines_(ReadTextLines(path, decodeCp1252)) {}

std::string TextLineReader::ReadLine() {
  if (next_ >= lines_.size()) return {};
  return lines_[next_++];
}

namespace {

// The file a save really replaces: symbolic links are followed (a relative one from its own
// folder), so that a link stays a link and the file it points to gets the new content.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {  // a longer chain is a loop: the rename reports it
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[4096];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n <= 0 || std::size_t(n) >= sizeof target) break;
    const std::string to(target, std::size_t(n));
    current = to[0] == '/' ? to : ExtractFilePath(current) + to;
  }
  return current;
}

// The new file takes the group (where the user may give it) and the permissions of the file
// it replaces; a new file keeps the usual mode of new files.
void KeepOwnershipAndMode(int tmpFd, const struct stat& st) {
  if (::fchown(tmpFd, uid_t(-1), st.st_gid) != 0) {
    // Not a member of the file's group: the save goes on with the user's group.
  }
  ::fchmod(tmpFd, st.st_mode & 07777);
}

}  // namespace

namespace {

FileWriteProc& WriteProc() {
  static FileWriteProc proc;
  return proc;
}

FileSyncProc& SyncProc() {
  static FileSyncProc proc;
  return proc;
}

int Sync(int fd) { return SyncProc() ? SyncProc()(fd) : ::fsync(fd); }

// The bytes reached the disk, or the file system has no such flush (some network and FUSE
// file systems): then the save goes on as before.
bool Synced(int fd) { return Sync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS; }

// Writes all bytes, retrying after interruptions and short writes. False on the first
// failure (a full disk, a file-size limit, an input/output error).
bool WriteAllBytes(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = WriteProc() ? WriteProc()(fd, bytes.data() + done, bytes.size() - done)
                               : long(::write(fd, bytes.data() + done, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

void SetFileWriteProc(FileWriteProc proc) { WriteProc() = std::move(proc); }
void SetFileSyncProc(FileSyncProc proc) { SyncProc() = std::move(proc); }

void SafeWriteFile(const std::string& requested, const std::string& bytes, TLinkAtTarget links) {
  const std::string path = links == TLinkAtTarget::Follow ? FollowLinks(requested) : requested;
  const std::string dir = ExtractFilePath(path);
  const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) throw EInOutError("Cannot create file \"" + requested + "\"");
  try {
    SafeWriteFileAt(dirFd, ExtractFileName(path), bytes, requested);
  } catch (...) {
    ::close(dirFd);
    throw;
  }
  ::close(dirFd);
}

void SafeWriteFileAt(int dirFd, const std::string& name, const std::string& bytes, const std::string& shownName) {
  struct stat old {};
  const bool exists = ::fstatat(dirFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISLNK(old.st_mode))
    throw EInOutError("Cannot write file \"" + shownName + "\": it is a symbolic link, which the program does not "
                      "write through");
  std::string tmp;
  const int fd = CreateExclusiveFileAt(dirFd, "." + name + ".tmp-", tmp);
  if (fd < 0) throw EInOutError("Cannot create file \"" + shownName + "\"");
  if (exists) KeepOwnershipAndMode(fd, old);
  const bool written = WriteAllBytes(fd, bytes) && Synced(fd);
  // close reports what a delayed write (a network file system, a quota) could not store.
  if (::close(fd) != 0 || !written) {
    ::unlinkat(dirFd, tmp.c_str(), 0);
    throw EInOutError("Cannot write file \"" + shownName + "\"");
  }
  // rename never writes through a link at the target's name: a link planted there after the
  // check above is replaced, its target stays as it was.
  if (::renameat(dirFd, tmp.c_str(), dirFd, name.c_str()) != 0) {
    ::unlinkat(dirFd, tmp.c_str(), 0);
    throw EInOutError("Cannot write file \"" + shownName + "\"");
  }
  Sync(dirFd);  // flushes the rename; some file systems cannot, which is ignored
}

void TextFileWriter::Commit(const std::string& path, bool encodeCp1252, TLinkAtTarget links) const {
  SafeWriteFile(path, encodeCp1252 ? Utf8ToCp1252(buffer_) : buffer_, links);
}

}  // namespace vostrel
