#pragma once
// Faults for the saves: a disk that fills up after a number of bytes (through the save's
// write seam), a file-size limit, and a process killed in the middle of a save. The limit
// and the kill happen in a child process (fork), so the test program itself goes on.

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace vostrel::test {

// While it lives, every save fails with `error` (errno) once `budget` bytes have been
// written in total; writes before that may be short, as a real disk's may be.
class FullDisk {
 public:
  explicit FullDisk(std::size_t budget, int error = 28 /* ENOSPC */);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  std::size_t Written() const { return written_; }

 private:
  std::size_t budget_;
  std::size_t written_ = 0;
};

// Runs `work` in a child process whose files may not grow beyond `limitBytes` (the signal
// of the limit ignored, as the program ignores it, so the writes fail instead). Returns the
// child's exit code: what `work` returned, or 128 + the signal that ended it.
int InChildWithFileSizeLimit(off_t limitBytes, const std::function<int()>& work);

// Runs `work` in a child process that is killed (SIGKILL) once `bytes` bytes of its saves
// have been written. True when the child was killed there (false: it ended before).
bool KilledDuringSave(std::size_t bytes, const std::function<void()>& work);

}  // namespace vostrel::test
