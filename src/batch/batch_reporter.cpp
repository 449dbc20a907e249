#include "batch/batch_reporter.h"

#include "batch/batch_file.h"
#include "util/debug_log.h"

namespace vostrel {

void TBatchRunReporter::Status(const std::string& text) { Display(text); }

void TBatchRunReporter::RunWarning(const std::string& text) {
  Buzz();
  batch_.Record(text);
}

void TBatchRunReporter::Message(TRunMessage kind, const std::string& text) {
  // Errors and complaints trace themselves in the debug log, as ErrorMsg and Complain do.
  const char* routine = kind == TRunMessage::Error ? "ErrorMsg" : kind == TRunMessage::Complaint ? "Complain" : nullptr;
  if (routine) Debug().Enter(std::string(routine) + "(" + text + ")");
  if (kind == TRunMessage::Complaint) Buzz();
  if (kind == TRunMessage::Error && firstError_.empty()) firstError_ = text;
  batch_.Record(text);
  if (routine) Debug().Exit(routine);
}

}  // namespace vostrel
