#pragma once
// TBatchRunReporter: the reporter of the runs of a batch. Every run warning and message of a
// run becomes a line of the batch record (six blanks and the text), as the reporting routines
// write them in a batch; status texts go to the status line; a batch never asks, so every
// question takes its default answer.

#include "util/run_reporter.h"

namespace vostrel {

class TBatchFile;

class TBatchRunReporter final : public TRunReporter {
 public:
  explicit TBatchRunReporter(TBatchFile& batch) : batch_(batch) {}  // not owned

  void Status(const std::string& text) override;
  void RunWarning(const std::string& text) override;
  void Message(TRunMessage kind, const std::string& text) override;
  TAnswer Ask(const std::string& text, TAnswer def) override { return def; }
  // The first error of the run, the likely reason when it did not complete; empty if none.
  const std::string& FirstError() const { return firstError_; }

 private:
  TBatchFile& batch_;
  std::string firstError_;
};

}  // namespace vostrel
