/*
 * Fault injectors for the save tests. FullDisk swaps the file write hook through SetFileWriteProc
 * while it lives and counts bytes against a budget. The two fork helpers run the work in a child
 * process, so a file-size limit or a SIGKILL ends only the child. WaitFor turns the child's wait
 * status into one exit code for the parent to check.
 */
#include "support/write_faults.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>

#include "util/textfile.h"

namespace vostrel::test {

namespace {

// Retries while a signal interrupts the wait. A normal exit gives its own code, and a death by
// signal gives 128 plus the signal number, so SIGKILL yields 137.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

FullDisk::FullDisk(std::size_t budget, int error) : budget_(budget) {
  SetFileWriteProc([this, error](int fd, const char* data, std::size_t size) -> long {
    if (written_ >= budget_) {
      errno = error;
      return -1;
    }
    // At most half of what was asked, and never beyond the budget: short writes too.
    const std::size_t n = std::min(std::max<std::size_t>(size / 2, 1), budget_ - written_);
    const long done = long(::write(fd, data, n));
    if (done > 0) written_ += std::size_t(done);
    return done;
  });
}

FullDisk::~FullDisk() { SetFileWriteProc(nullptr); }

int InChildWithFileSizeLimit(off_t limitBytes, const std::function<int()>& work) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {rlim_t(limitBytes), rlim_t(limitBytes)};
    // 120 reports a failed setrlimit, and 121 an exception thrown by work.
    int code = 120;
    if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) {
      try {
        code = work();
      } catch (...) {
        code = 121;
      }
    }
    ::_exit(code);
  }
  return WaitFor(pid);
}

bool KilledDuringSave(std::size_t bytes, const std::function<void()>& work) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    std::size_t written = 0;
    SetFileWriteProc([&written, bytes](int fd, const char* data, std::size_t size) -> long {
      if (written + size > bytes) {
        if (written < bytes) written += std::size_t(::write(fd, data, bytes - written));
        ::kill(::getpid(), SIGKILL);
      }
      const long done = long(::write(fd, data, size));
      if (done > 0) written += std::size_t(done);
      return done;
    });
    try {
      work();
    } catch (...) {
    }
    ::_exit(0);
  }
  return WaitFor(pid) == 128 + SIGKILL;
}

}  // namespace vostrel::test
