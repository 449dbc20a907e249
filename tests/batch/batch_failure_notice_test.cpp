// A failed batch keeps its reason in the batch record; on a terminal it also says so on
// standard error, with its exit code, where the record is and, on a line of its own, why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "batch/batch_failure_notice.h"
#include "batch/batch_test_support.h"
#include "util/file_safety.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// The line of the terminal that says why, without its line end; empty when there is none.
std::string ReasonLine(const std::string& output) {
  const std::string mark = "\r\nvostrel: ";
  const std::size_t at = output.find(mark);
  if (at == std::string::npos) return {};
  const std::size_t from = at + mark.size();
  return output.substr(from, output.find("\r\n", from) - from);
}

TEST(BatchFailureNotice, OnlyAFailedBatchWithARecordOnATerminalSpeaks) {
  struct Case {
    int exitCode;
    const char* record;
    const char* reason;
    bool terminal;
    const char* shown;
  } cases[] = {
      {5, "/data/VostBat3.REC", "", true,
       "vostrel: the batch failed with exit code 5; its record is /data/VostBat3.REC\n"},
      {2, "/data/VostBat3.REC", "Cannot open /m.mp for saving", true,
       "vostrel: the batch failed with exit code 2; its record is /data/VostBat3.REC\n"
       "vostrel: Cannot open /m.mp for saving\n"},
      // A reason of several lines stays one line: the terminal shows two lines, no more.
      {13, "/data/VostBat3.REC", "first\r\nsecond", true,
       "vostrel: the batch failed with exit code 13; its record is /data/VostBat3.REC\nvostrel: first\\r\\nsecond\n"},
      {5, "/data/VostBat3.REC", "why", false, ""},
      {0, "/data/VostBat3.REC", "why", true, ""},
      {14, "", "why", true, ""},  // no record was claimed: the error box said why
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ReportBatchFailure(c.exitCode, c.record, c.reason, out, c.terminal);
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
  EXPECT_EQ(run.output, line + "\r\nvostrel: The model file " + home.Model("nosuch.mp") + " could not be read (error 2).\r\n");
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

// A model whose file cannot be saved would lose its whole simulation at the end: the batch
// says so before it simulates, in the record and on the terminal, and what to do.
TEST(BatchFailureNotice, AModelThatCannotBeSavedIsNotSimulated) {
  BatchHome home;
  ProgramStart terminal;
  terminal.terminal = true;
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string target;   // the file the batch would save
    const char* problem;  // what the terminal says about it
  };
  // The contribution run saves beside the model, where a folder holds the name (this fails
  // for root too).
  const std::string single = home.CopyExample("single_population.mp", 5, "frog.mp");
  fs::create_directories(home.Model("frog_M1.MP"));
  // A model in a folder nobody may write, as an installed example is.
  fs::create_directories(home.Model("shared"));
  const std::string shared = home.CopyExample("single_population.mp", 5, "shared/toad.mp");
  ::chmod(home.Model("shared").c_str(), 0555);
  const std::vector<Case> cases = {
      {"contribution", {single, "-RUN=YES", "-COMPUTE_CONTRIBUTION=YES"}, home.Model("frog_M1.MP"), "it is a folder"},
      {"read-only folder", {shared, "-RUN=YES"}, shared, "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.target == shared && ::access(home.Model("shared").c_str(), W_OK) == 0) continue;  // root writes anywhere
    const std::string before = fs::is_regular_file(c.target) ? ReadFileBytes(c.target) : std::string();
    const ProgramResult run = home.Run(c.options, terminal);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    const std::string reason = ReasonLine(run.output);
    EXPECT_EQ(reason.rfind("Cannot open " + c.target + " for saving: ", 0), 0u) << run.output;
    EXPECT_NE(reason.find(c.problem), std::string::npos) << reason;
    EXPECT_NE(reason.find("copy it into a folder you can write"), std::string::npos) << reason;
    const std::string record = ReadFileBytes(home.Data("VostBat.REC"));
    EXPECT_NE(record.find("      " + reason + "\r\n"), std::string::npos) << record;
    EXPECT_EQ(record.find("Running " + c.target), std::string::npos) << "simulated for nothing\n" << record;
    if (!before.empty()) {
      EXPECT_EQ(ReadFileBytes(c.target), before);
    }
    fs::remove(home.Data("VostBat.REC"));
  }
  ::chmod(home.Model("shared").c_str(), 0755);
}

// A model whose user library is missing cannot run: the terminal says which file was looked
// for where, and the record has no zero date ("Completed 00/00/0000 00:00:00").
TEST(BatchFailureNotice, AMissingUserLibraryIsNamedWithWhereItWasLookedFor) {
  BatchHome home;
  const std::string model = home.CopyExample("user_dd/ricker.mp", 5, "ricker.mp");
  std::vector<std::string> lines = FileLines(model);
  std::string bytes;
  for (std::string& line : lines) bytes += (line == "ricker.so" ? std::string("absent.so") : line) + "\r\n";
  ASSERT_NE(bytes.find("absent.so\r\n"), std::string::npos);
  WriteFileBytes(model, bytes);
  ProgramStart terminal;
  terminal.terminal = true;
  const ProgramResult run = home.Run({model, "-RUN=YES"}, terminal);
  EXPECT_NE(run.exitCode, 0);
  const std::string reason = ReasonLine(run.output);
  EXPECT_EQ(reason.rfind("Cannot find user dll \"absent.so\" (looked for \"" + home.Model("absent.so") + "\", ", 0), 0u)
      << run.output;
  const std::string record = ReadFileBytes(home.Data("VostBat.REC"));
  EXPECT_NE(record.find(reason), std::string::npos) << record;
  EXPECT_EQ(record.find("00/00/0000"), std::string::npos) << record;
  EXPECT_TRUE(std::regex_search(record, std::regex("\r\n {6}Completed [0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n")))
      << record;
}

}  // namespace
}  // namespace vostrel::test
