#pragma once
// The lines a failed batch leaves on the terminal. A batch writes every message into its
// record file; a user who started it at a terminal would otherwise see nothing at all when it
// fails. So when standard error is a terminal, a failed batch also says there that it failed,
// with its exit code, the record's path and, on a second line, why (the first failure the
// batch met, which may say what to do). Elsewhere (scripts, cluster nodes) it stays quiet.

#include <cstdio>
#include <string>

namespace vostrel {

// "vostrel: the batch failed with exit code N; its record is PATH", followed by a line
// "vostrel: REASON" when there is a reason; empty for exit code 0 or without a record file.
std::string BatchFailureLine(int exitCode, const std::string& recordFilename, const std::string& reason = {});

// Writes the text, followed by a line end, to `out` when `terminal` and there is one.
void ReportBatchFailure(int exitCode, const std::string& recordFilename, const std::string& reason, std::FILE* out,
                        bool terminal);

}  // namespace vostrel
