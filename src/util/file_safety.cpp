#include "util/file_safety.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "util/filenames.h"

namespace vostrel {

namespace fs = std::filesystem;

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& problem, uint64_t maxBytes) {
  return ReadRegularFileAt(AT_FDCWD, path, false, bytes, problem, maxBytes);
}

int OpenRegularFile(const std::string& path, std::string& problem) {
  return OpenRegularFileAt(AT_FDCWD, path, false, problem);
}

int OpenRegularFileAt(int dirFd, const std::string& name, bool noFollow, std::string& problem) {
  // O_NONBLOCK: opening a FIFO that nobody writes returns at once instead of waiting for ever.
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
  if (fd < 0) {
    problem = errno == ELOOP && noFollow ? "it is a symbolic link, which the program does not follow here"
                                         : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    problem = "it is not a regular file";
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool ReadRegularFileAt(int dirFd, const std::string& name, bool noFollow, std::string& bytes, std::string& problem,
                       uint64_t maxBytes) {
  bytes.clear();
  const int fd = OpenRegularFileAt(dirFd, name, noFollow, problem);
  if (fd < 0) return false;
  struct stat st {};
  auto tooLarge = [&] {
    ::close(fd);
    bytes.clear();
    problem = "it is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  };
  if (::fstat(fd, &st) == 0 && uint64_t(st.st_size) > maxBytes) return tooLarge();
  bytes.reserve(std::size_t(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, std::size_t(n));
    if (bytes.size() > maxBytes) return tooLarge();  // it grew while it was read
  }
  ::close(fd);
  return true;
}

int SealedCopyOfFile(int fd, std::string& problem, uint64_t maxBytes) {
  const int copy = ::memfd_create("vostrel-sealed", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (copy < 0) {
    problem = std::strerror(errno);
    return -1;
  }
  auto fail = [&](const std::string& why) {
    ::close(copy);
    problem = why;
    return -1;
  };
  char buffer[65536];
  uint64_t copied = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(copied));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    copied += uint64_t(n);
    if (copied > maxBytes) return fail("it is larger than " + std::to_string(maxBytes) + " bytes");
    if (!WriteFully(copy, std::string(buffer, std::size_t(n)))) return fail(std::strerror(errno));
  }
  if (::fcntl(copy, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
    return fail(std::strerror(errno));
  return copy;
}

TRegularFileLines::TRegularFileLines(const std::string& path, uint64_t maxLineBytes)
    : fd_(OpenRegularFile(path, problem_)), maxLine_(maxLineBytes) {}

TRegularFileLines::~TRegularFileLines() {
  if (fd_ >= 0) ::close(fd_);
}

bool TRegularFileLines::Fill() {
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem_ = std::strerror(errno);
      return false;
    }
    if (n == 0) ended_ = true;
    buffer_.append(chunk, std::size_t(n));
    return n > 0;
  }
}

bool TRegularFileLines::Next(std::string& line) {
  if (fd_ < 0 || !problem_.empty()) return false;
  for (std::size_t searched = start_;;) {
    const std::size_t end = buffer_.find('\n', searched);
    const std::size_t length = (end == std::string::npos ? buffer_.size() : end) - start_;
    if (length > maxLine_) {
      problem_ = "a line is longer than " + std::to_string(maxLine_) + " bytes";
      return false;
    }
    if (end != std::string::npos || ended_) {
      if (end == std::string::npos && length == 0) return false;  // the end of the file
      line.assign(buffer_, start_, length);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      start_ = end == std::string::npos ? buffer_.size() : end + 1;
      return true;
    }
    searched = buffer_.size();
    const std::size_t before = start_;
    if (!Fill() && !ended_) return false;
    searched -= before;  // Fill moved the unread part to the front
  }
}

int OpenOutputFile(const std::string& path, bool append, std::string& problem) {
  return OpenOutputFileAt(AT_FDCWD, path, append, problem);
}

int OpenOutputFileAt(int dirFd, const std::string& name, bool append, std::string& problem) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0);
  const int fd = ::openat(dirFd, name.c_str(), flags, 0644);
  if (fd < 0) {
    problem = errno == ELOOP ? "it is a symbolic link, which the program does not write through" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    problem = "it is not a regular file";
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!append && ::ftruncate(fd, 0) != 0) {
    problem = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

int CreateExclusiveFile(const std::string& prefix, std::string& name) {
  return CreateExclusiveFileAt(AT_FDCWD, prefix, name);
}

int CreateExclusiveFileAt(int dirFd, const std::string& prefix, std::string& name) {
  static std::atomic<unsigned> counter{0};
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix = std::to_string(::getpid()) + "-";
    std::mt19937_64 mix(uint64_t(device()) << 32 ^ device() ^ counter.fetch_add(1));
    for (int i = 0; i < 12; ++i) suffix += kDigits[mix() % (sizeof kDigits - 1)];
    name = prefix + suffix;
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

namespace {

// The part of `path` below `folder`, or empty when `path` is not below it.
fs::path Below(const fs::path& folder, const fs::path& path) {
  const fs::path rel = path.lexically_relative(folder);
  if (rel.empty() || rel == "." || *rel.begin() == "..") return {};
  return rel;
}

}  // namespace

bool StaysInsideFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty()) return false;
  const fs::path base = fs::absolute(fs::path(folder)).lexically_normal();
  const fs::path full = (fs::path(name).is_absolute() ? fs::path(name) : base / name).lexically_normal();
  if (Below(base, full).empty()) return false;
  std::error_code ec;
  const fs::path physicalBase = fs::weakly_canonical(base, ec);
  if (ec) return false;
  const fs::path physical = fs::weakly_canonical(full, ec);
  return !ec && !Below(physicalBase, physical).empty();
}

bool WriteFully(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

bool SameExistingFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string EscapeControlCharacters(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127) {
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::string SaveTargetProblem(const std::string& name) {
  const std::string folder = ExtractFilePath(name).empty() ? std::string(".") : ExtractFilePath(name);
  const std::string shown = EscapeControlCharacters(ExpandFileName(folder));
  if (!DirectoryExists(folder)) return "its folder " + shown + " does not exist";
  if (::access(folder.c_str(), W_OK) != 0) return "its folder " + shown + " cannot be written";
  if (DirectoryExists(name)) return "it is a folder";
  return {};
}

}  // namespace vostrel
