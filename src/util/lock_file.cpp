#include "util/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/file_safety.h"
#include "util/filenames.h"

namespace vostrel {

int ClaimLockFile(const std::string& lockName, const std::string& content, int& lockFd, std::string& error,
                  bool& tookOver) {
  tookOver = false;
  bool hardLinks = true;  // the file system links files; otherwise O_EXCL creates the lock file
  for (int attempt = 0; attempt < 16; ++attempt) {
    int fd = -1;
    if (hardLinks) {
      // A new lock file appears under its name already locked and written: it is made under a
      // name of its own, then linked to the lock's name, which fails when that name exists. So
      // a lock file found unlocked was left behind by a batch that died, never one being made.
      std::string made;
      fd = CreateExclusiveFile(ExtractFilePath(lockName) + "." + ExtractFileName(lockName) + ".new-", made);
      if (fd < 0) {
        error = std::strerror(errno);
        return -1;
      }
      ::flock(fd, LOCK_EX | LOCK_NB);  // nobody else knows the file yet
      WriteFully(fd, content);
      const int linked = ::link(made.c_str(), lockName.c_str());
      const int linkError = errno;
      ::unlink(made.c_str());
      if (linked == 0) {
        lockFd = fd;
        return 1;
      }
      ::close(fd);
      fd = -1;
      if (linkError != EEXIST) hardLinks = false;  // try again without links
      if (!hardLinks) continue;
    } else {
      fd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd >= 0) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
          ::close(fd);  // a process that found it in the instant between: it holds it now
          return 0;
        }
        WriteFully(fd, content);
        lockFd = fd;
        return 1;
      }
      if (errno != EEXIST) {
        error = std::strerror(errno);
        return -1;
      }
    }
    // A lock file is there: it is held while its batch lives. One nobody holds was left by a
    // batch that died (killed, or a rank of an MPI job ended) and is taken over.
    fd = ::open(lockName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) continue;  // released in the meantime: try again
    if (fd < 0) return 0;                     // a link, or somebody else's file: not ours
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return 0;  // held by a running batch
    }
    // The holder that just released the lock may have removed the name (and another process
    // made it again): the lock counts only when it is still the file of that name.
    if (::lstat(lockName.c_str(), &named) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
      ::close(fd);
      continue;
    }
    if (::ftruncate(fd, 0) == 0) WriteFully(fd, content);
    lockFd = fd;
    tookOver = true;
    return 1;
  }
  return 0;
}

}  // namespace vostrel
