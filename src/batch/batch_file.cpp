#include "batch/batch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "batch/program_version.h"
#include "config/config.h"
#include "util/date_time.h"
#include "util/errors.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/textfile.h"
#include "util/trace.h"

namespace vostrel {

namespace {

const char* const kWriteAccessHint = "\r\n\r\nPlease ensure you have write access to the folder.";

// Writes all bytes, retrying after interruptions. A record that cannot be written has nowhere
// to report to, so failures are dropped.
void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += std::size_t(n);
  }
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool& TerminateRequested() {
  static bool requested = false;
  return requested;
}

// ---- lock file removal when the process is ended by a signal ----
// Without it, every batch interrupted at the terminal would block its record number forever.
char SignalLockPath[4096];
volatile std::sig_atomic_t SignalLockSet = 0;

extern "C" void RemoveLockAndDie(int sig) {
  if (SignalLockSet) ::unlink(SignalLockPath);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void WatchSignals(const std::string& lockFilename) {
  if (lockFilename.size() >= sizeof SignalLockPath) return;
  SignalLockSet = 0;
  std::memcpy(SignalLockPath, lockFilename.c_str(), lockFilename.size() + 1);
  SignalLockSet = 1;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = RemoveLockAndDie;
    sigemptyset(&act.sa_mask);
    ::sigaction(sig, &act, nullptr);
  }
}

// Called before the lock file is deleted: from then on the name may be another process's.
void UnwatchSignals(const std::string& lockFilename) {
  if (SignalLockSet && lockFilename == SignalLockPath) SignalLockSet = 0;
}

}  // namespace

TBatchFile::~TBatchFile() { Close(); }

int TBatchFile::CreateLockFile(const std::string& lockName, const std::string& recordName, std::string& error) {
  int fd = ::open(lockName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return 0;
    error = std::strerror(errno);
    return -1;
  }
  WriteAll(fd, Utf8ToCp1252(recordName + " is in use") + "\r\n");
  ::close(fd);
  return 1;
}

bool TBatchFile::Fail(const std::string& message) {
  CloseFd(resultFd_);
  CloseFd(fd_);
  if (!lockFilename_.empty()) ::unlink(lockFilename_.c_str());
  batchFilename_.clear();
  lockFilename_.clear();
  resultFilename_.clear();
  BatchAbort(message);
  return false;
}

bool TBatchFile::Open(const std::string& dataPath, const std::string& baseFilename) {
  if (!batchFilename_.empty()) return true;
  for (int n = 0; n < kBatchCandidates; ++n) {
    const std::string lockName =
        MergeDirAndFilename(dataPath, baseFilename + (n == 0 ? std::string() : std::to_string(n)) + ".LCK");
    const std::string recordName = ChangeFileExt(lockName, ".REC");
    std::string error;
    int claimed = CreateLockFile(lockName, recordName, error);
    if (claimed == 0) continue;
    if (claimed < 0)
      return Fail(SafeFormat("Couldn't open \"%s\" for writing (%s)", {lockName, error}) + kWriteAccessHint);
    lockFilename_ = lockName;
    batchFilename_ = recordName;
    fd_ = ::open(recordName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0)
      return Fail(SafeFormat("Couldn't open \"%s\" for writing (%s)", {recordName, std::strerror(errno)}) +
                  kWriteAccessHint);
    break;
  }
  if (batchFilename_.empty()) {
    RunningBatch = false;
    BatchAbort("ERROR: Too many locked %s.REC files in the data directory (%s)", {baseFilename, dataPath});
    return false;
  }
  try {
    OpenResultsFile();
  } catch (const std::exception& e) {
    return Fail(SafeFormat("Couldn't create results file \"%s\" for writing (%s)",
                           {ChangeFileExt(batchFilename_, ".RES"), e.what()}) +
                kWriteAccessHint);
  }
  RecordRaw(ProgramVersionLine());
  RecordRaw("START: " + BatchDateTimeStr());
  return true;
}

void TBatchFile::OpenResultsFile() {
  if (batchFilename_.empty()) throw Exception("OpenResultsFile: BatchFilename is empty");
  CloseFd(resultFd_);
  resultFilename_ = ChangeFileExt(batchFilename_, ".RES");
  resultFd_ = ::open(resultFilename_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (resultFd_ < 0) {
    std::string error = std::strerror(errno);
    resultFilename_.clear();
    throw EInOutError(error);
  }
}

void TBatchFile::WriteLine(const std::string& line) {
  if (fd_ >= 0) WriteAll(fd_, Utf8ToCp1252(line) + "\r\n");
}

void TBatchFile::Record(const std::string& text) { WriteLine("      " + text); }

void TBatchFile::Record(const std::string& format, FmtArgs args) { Record(SafeFormat(format, args)); }

void TBatchFile::RecordRaw(const std::string& text) {
  ODS("Writing \"" + text + "\" to batch file \"" + batchFilename_ + "\"");
  WriteLine(text);
}

void TBatchFile::RecordHeader(const std::string& text) { WriteLine(text); }

void TBatchFile::RecordEmptyLine() { WriteLine(std::string()); }

void TBatchFile::Close() {
  if (fd_ < 0) return;
  RecordRaw("STOP: " + BatchDateTimeStr());
  RecordEmptyLine();
  CloseFd(resultFd_);
  CloseFd(fd_);
  UnwatchSignals(lockFilename_);
  ::unlink(lockFilename_.c_str());
}

// ---- the program's batch unit ----

TBatchFile& ProgramBatchFile() {
  static TBatchFile file;
  return file;
}

bool OpenBatchFile(const std::string& dataPath, const std::string& baseFilename) {
  TBatchFile& file = ProgramBatchFile();
  if (!file.Filename().empty()) return true;
  if (!file.Open(dataPath, baseFilename)) return false;
  SetBatchRecordWriter([&file](const std::string& line) { file.RecordHeader(line); });
  SetAbortHandler([] { CloseBatchFile(); });
  WatchSignals(file.LockFilename());
  return true;
}

void OpenResultsFile() {
  if (RunningBatch) ProgramBatchFile().OpenResultsFile();
}

void CloseBatchFile() {
  TBatchFile& file = ProgramBatchFile();
  if (file.Filename().empty()) return;  // never claimed: the routing is not ours
  file.Close();
  SetBatchRecordWriter(nullptr);
  SetAbortHandler(nullptr);
}

void BatchRecord(const std::string& text) { ProgramBatchFile().Record(text); }
void BatchRecord(const std::string& format, FmtArgs args) { ProgramBatchFile().Record(format, args); }
void BatchRecordRaw(const std::string& text) { ProgramBatchFile().RecordRaw(text); }
void BatchRecordHeader(const std::string& text) { ProgramBatchFile().RecordHeader(text); }
void BatchRecordEmptyLine() { ProgramBatchFile().RecordEmptyLine(); }
std::string GetBatchFilename() { return ProgramBatchFile().Filename(); }

void BatchAbort(const std::string& text) {
  ShowMessageBox(MessageKind::Error, text);
  TerminateRequested() = true;
}

void BatchAbort(const std::string& format, FmtArgs args) { BatchAbort(SafeFormat(format, args)); }

bool BatchTerminateRequested() { return TerminateRequested(); }

std::string BatchDateTimeStr() { return ShortDateWithYear4() + " " + TimeOfDayStr(); }

}  // namespace vostrel
