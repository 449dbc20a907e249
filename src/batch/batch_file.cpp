#include "batch/batch_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "batch/program_version.h"
#include "config/config.h"
#include "util/date_time.h"
#include "util/errors.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/lock_file.h"
#include "util/output.h"
#include "util/textfile.h"
#include "util/trace.h"

namespace vostrel {

namespace {

const char* const kWriteAccessHint = "\r\n\r\nPlease ensure you have write access to the folder.";


void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A record line keeps the line breaks of the program's own messages (CR LF) and escapes every
// other control character, so that nothing written into it (a lone CR, an escape sequence)
// can make it look different from what it holds.
std::string PrintableLine(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') {
      out += "\r\n";
      ++i;
    } else if (c == '\t' || static_cast<unsigned char>(c) >= 32) {
      out += c;
    } else {
      out += EscapeControlCharacters(std::string(1, c));
    }
  }
  return out;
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


bool TBatchFile::Fail(const std::string& message) {
  CloseFd(resultFd_);
  CloseFd(fd_);
  if (!lockFilename_.empty()) ::unlink(lockFilename_.c_str());
  CloseFd(lockFd_);
  batchFilename_.clear();
  lockFilename_.clear();
  resultFilename_.clear();
  BatchAbort(message);
  return false;
}

bool TBatchFile::Open(const std::string& dataPath, const std::string& baseFilename) {
  if (!batchFilename_.empty()) return true;
  bool tookOver = false;
  for (int n = 0; n < kBatchCandidates; ++n) {
    const std::string lockName =
        MergeDirAndFilename(dataPath, baseFilename + (n == 0 ? std::string() : std::to_string(n)) + ".LCK");
    const std::string recordName = ChangeFileExt(lockName, ".REC");
    std::string error;
    int claimed = ClaimLockFile(lockName, Utf8ToCp1252(recordName + " is in use") + "\r\n", lockFd_, error, tookOver);
    if (claimed == 0) continue;
    if (claimed < 0)
      return Fail(SafeFormat("Couldn't open \"%s\" for writing (%s)", {lockName, error}) + kWriteAccessHint);
    lockFilename_ = lockName;
    batchFilename_ = recordName;
    // Never through a symbolic link planted in a shared data folder.
    fd_ = OpenOutputFile(recordName, true, error);
    if (fd_ < 0)
      return Fail(SafeFormat("Couldn't open \"%s\" for writing (%s)", {recordName, error}) + kWriteAccessHint);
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
  if (tookOver)
    Record("The lock file " + EscapeControlCharacters(lockFilename_) +
           " was left behind by a batch that ended without releasing it; this batch took it over");
  return true;
}

void TBatchFile::OpenResultsFile() {
  if (batchFilename_.empty()) throw Exception("OpenResultsFile: BatchFilename is empty");
  CloseFd(resultFd_);
  resultFilename_ = ChangeFileExt(batchFilename_, ".RES");
  std::string error;
  resultFd_ = OpenOutputFile(resultFilename_, false, error);  // never through a symbolic link
  if (resultFd_ < 0) {
    resultFilename_.clear();
    throw EInOutError(error);
  }
}

void TBatchFile::WriteLine(const std::string& line) {
  if (fd_ >= 0) WriteFully(fd_, Utf8ToCp1252(PrintableLine(line)) + "\r\n");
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
  CloseFd(lockFd_);  // releases the lock; the name went first, so nobody takes a dead file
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
