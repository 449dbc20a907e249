// A failed batch keeps its reason in the batch record; on a terminal it also says so in one
// line on standard error, with its exit code and where the record is.
#include <gtest/gtest.h>

#include <cstdio>

#include "batch/batch_failure_notice.h"
#include "batch/batch_test_support.h"

namespace vostrel::test {
namespace {

TEST(BatchFailureNotice, OnlyAFailedBatchWithARecordOnATerminalSpeaks) {
  struct Case {
    int exitCode;
    const char* record;
    bool terminal;
    const char* shown;
  } cases[] = {
      {5, "/data/VostBat3.REC", true, "vostrel: the batch failed with exit code 5; its record is /data/VostBat3.REC\n"},
      {5, "/data/VostBat3.REC", false, ""},
      {0, "/data/VostBat3.REC", true, ""},
      {14, "", true, ""},  // no record was claimed: the error box said why
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ReportBatchFailure(c.exitCode, c.record, out, c.terminal);
    std::rewind(out);
    char buf[256] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(buf, n), c.shown) << c.exitCode << " " << c.terminal;
  }
}

TEST(BatchFailureNotice, OneLineOnATerminalNothingElsewhere) {
  BatchHome home;
  ProgramStart terminal;
  terminal.terminal = true;
  const std::string line = "vostrel: the batch failed with exit code 2; its record is " + home.Data("VostBat.REC");
  ProgramResult run = home.Run({home.Model("nosuch.mp"), "-RUN=YES"}, terminal);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, line + "\r\n");
  EXPECT_NE(ReadFileBytes(home.Data("VostBat.REC")).find("Cannot open " + home.Model("nosuch.mp")), std::string::npos);

  // Standard error is a file: the record alone tells.
  run = home.Run({home.Model("nosuch.mp"), "-RUN=YES"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");

  // A batch that succeeds leaves nothing on the terminal once its progress line is cleared.
  const std::string model = home.CopyExample("single_population.mp", 3);
  run = home.Run({model, "-RUN=YES"}, terminal);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("vostrel: the batch failed"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vostrel::test
