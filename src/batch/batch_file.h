#pragma once
// The batch unit: the record file of a batch run, the lock file that claims it and the
// results file beside it. Several processes may run batches in one data folder; each claims
// the first record file "VostBat" + n + ".REC" (n empty, then 1..255) whose lock file it can
// lock. The lock is an flock(2) lock on the lock file, held for the life of the batch; a new
// lock file is made locked under a name of its own and then linked to its name, so it never
// appears unlocked. Two processes starting together never claim the same number, and the
// system releases the lock when its holder dies, so a lock file left behind by a killed batch
// is taken over (with a record line that says so) instead of blocking its number for ever.
// The record and results files are never opened through a symbolic link. Every record line is
// written with one system call as soon as it is produced, so the record is complete up to the
// last line even when the process dies; control characters in it, other than the CR LF of the
// program's own messages, are written escaped (\r, \n, \xHH).
//
// TBatchFile is the file set itself (tests create their own). The program keeps one
// (ProgramBatchFile()); OpenBatchFile makes it the destination of every report of a batch run
// (SetBatchRecordWriter), closes it before MAbort ends the program, and removes its lock file
// when the process is ended by a signal.

#include <string>

#include "util/strutil.h"

namespace vostrel {

inline constexpr const char* kBatchBaseFilename = "VostBat";
inline constexpr int kBatchCandidates = 256;  // n empty, then 1..255

class TBatchFile {
 public:
  TBatchFile() = default;
  ~TBatchFile();
  TBatchFile(const TBatchFile&) = delete;
  TBatchFile& operator=(const TBatchFile&) = delete;

  // Claims a record file in `dataPath` (base name without folder), creates the results file
  // and writes the version and "START: " lines. On failure shows the error box (BatchAbort),
  // leaves no lock file behind and returns false; with all candidates locked it also clears
  // RunningBatch.
  bool Open(const std::string& dataPath, const std::string& baseFilename);
  // Creates (truncates) the results file beside the record file. Raises
  // "OpenResultsFile: BatchFilename is empty" without a record file.
  void OpenResultsFile();

  void Record(const std::string& text);  // six blanks, then the text
  void Record(const std::string& format, FmtArgs args);
  void RecordRaw(const std::string& text);  // the text from the first column (traced)
  void RecordHeader(const std::string& text);
  void RecordEmptyLine();

  // Writes "STOP: " with the date and time and an empty line, closes the results and record
  // files and deletes the lock file. Does nothing when the record file is not open.
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Filename() const { return batchFilename_; }  // the record file, or empty
  const std::string& LockFilename() const { return lockFilename_; }
  const std::string& ResultFilename() const { return resultFilename_; }

 private:
  bool Fail(const std::string& message);  // undoes a partial claim, shows the message
  void WriteLine(const std::string& line);

  int fd_ = -1;         // the record file
  int resultFd_ = -1;   // the results file
  int lockFd_ = -1;     // the lock file, locked while the batch owns the record
  std::string batchFilename_, lockFilename_, resultFilename_;
};

// The program's batch unit.
TBatchFile& ProgramBatchFile();
// Claims the program's record file (nothing when one is claimed already) and routes every
// report of the batch run into it. False when the program must end without running.
bool OpenBatchFile(const std::string& dataPath, const std::string& baseFilename = kBatchBaseFilename);
void OpenResultsFile();
void CloseBatchFile();
void BatchRecord(const std::string& text);
void BatchRecord(const std::string& format, FmtArgs args);
void BatchRecordRaw(const std::string& text);
void BatchRecordHeader(const std::string& text);
void BatchRecordEmptyLine();
std::string GetBatchFilename();

// Shows an error box with the text, even in a batch run, and asks the program to end
// (BatchTerminateRequested()).
void BatchAbort(const std::string& text);
void BatchAbort(const std::string& format, FmtArgs args);
bool BatchTerminateRequested();

// The current date and time in the user's locale format, as on the START and STOP lines.
std::string BatchDateTimeStr();

}  // namespace vostrel
