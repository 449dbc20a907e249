#pragma once
// TRawDataWriter: the raw data file of a run, one line per population and time step of every
// replication (replication, time step, population, total, stage abundances, summed flag),
// after nine header lines. A write failure is reported once (to the run's reporter) and ends
// the output.

#include <cstdio>
#include <string>

namespace vostrel {

class TVostrel;
class TSimWorker;
class TRunReporter;

class TRawDataWriter {
 public:
  explicit TRawDataWriter(TRunReporter& reporter) : reporter_(reporter) {}
  ~TRawDataWriter() { Close(); }
  TRawDataWriter(const TRawDataWriter&) = delete;
  TRawDataWriter& operator=(const TRawDataWriter&) = delete;

  // Creates the file and writes its header; when `confinement` is not empty, the file lies below
  // that folder and no folder on the way may be a link. False (after the message "Cannot open
  // file for raw data output", naming the file and why) when it cannot be created.
  bool Open(const std::string& filename, const std::string& confinement, const TVostrel& model);
  // The lines of the time step just finished (called at the start of the time-step summary).
  void WriteTimeStep(const TSimWorker& worker);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // A write failed: the output stopped and the program must not write raw data again.
  bool Failed() const { return failed_; }

 private:
  void WriteLine(const std::string& text);
  TRunReporter& reporter_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string line_;  // reused for every line
};

}  // namespace vostrel
