#include "batch/batch_failure_notice.h"

#include "util/file_safety.h"

namespace vostrel {

std::string BatchFailureLine(int exitCode, const std::string& recordFilename, const std::string& reason) {
  if (exitCode == 0 || recordFilename.empty()) return {};
  std::string text =
      "vostrel: the batch failed with exit code " + std::to_string(exitCode) + "; its record is " + recordFilename;
  // The reason stays on one line of its own, whatever line breaks a message holds.
  if (!reason.empty()) text += "\nvostrel: " + EscapeControlCharacters(reason);
  return text;
}

void ReportBatchFailure(int exitCode, const std::string& recordFilename, const std::string& reason, std::FILE* out,
                        bool terminal) {
  const std::string text = BatchFailureLine(exitCode, recordFilename, reason);
  if (!terminal || text.empty()) return;
  std::fprintf(out, "%s\n", text.c_str());
  std::fflush(out);
}

}  // namespace vostrel
