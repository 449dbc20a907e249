#include "batch/batch_failure_notice.h"

namespace vostrel {

std::string BatchFailureLine(int exitCode, const std::string& recordFilename) {
  if (exitCode == 0 || recordFilename.empty()) return {};
  return "vostrel: the batch failed with exit code " + std::to_string(exitCode) + "; its record is " + recordFilename;
}

void ReportBatchFailure(int exitCode, const std::string& recordFilename, std::FILE* out, bool terminal) {
  const std::string line = BatchFailureLine(exitCode, recordFilename);
  if (!terminal || line.empty()) return;
  std::fprintf(out, "%s\n", line.c_str());
  std::fflush(out);
}

}  // namespace vostrel
