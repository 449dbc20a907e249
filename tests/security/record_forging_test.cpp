// Hole 7 of issue 34: a model file name (or a folder name) holding CR LF wrote lines of its own
// into the batch record: a fake "Completed" line, a fake "STOP:" line. Names are now written
// with their control characters escaped, and no control character but the line break of the
// program's own messages reaches the record.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "batch/batch_test_support.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

const std::string kForged = "\r\n      Completed 1999-01-01 00:00:00\r\nSTOP: 1999-01-01 00:00:00\r\n";
const std::string kEscaped = "\\r\\n      Completed 1999-01-01 00:00:00\\r\\nSTOP: 1999-01-01 00:00:00\\r\\n";

std::size_t CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::size_t(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

void ExpectOneRunRecorded(const BatchHome& home, const std::string& what) {
  const std::vector<std::string> record = FileLines(home.Data("VostBat.REC"));
  const std::string text = ReadFileBytes(home.Data("VostBat.REC"));
  EXPECT_EQ(CountLines(record, "STOP: "), 1u) << text;
  EXPECT_EQ(CountLines(record, "      Completed "), 1u) << text;
  EXPECT_NE(FindLine(record, "***** Rerazorulation Model batch run (" + what), std::string::npos) << text;
  EXPECT_NE(FindLine(record, "      Running " + what), std::string::npos) << text;
}

TEST(RecordForging, AModelNameCannotWriteLinesOfItsOwn) {
  BatchHome home;
  const std::string name = "m" + kForged + ".mp";
  const std::string model = home.CopyExample("single_population.mp", 2, name);
  const ProgramResult run = home.Run({model, "-RUN=YES"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ExpectOneRunRecorded(home, home.Model("m" + kEscaped + ".mp"));
}

TEST(RecordForging, AFolderNameCannotWriteLinesOfItsOwn) {
  BatchHome home;
  fs::create_directories(home.Model("x" + kForged));
  const std::string model = home.CopyExample("single_population.mp", 2, "x" + kForged + "/m.mp");
  const ProgramResult run = home.Run({model, "-RUN=YES", "-TEX"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ExpectOneRunRecorded(home, home.Model("x" + kEscaped + "/m.mp"));
}

// A name that cannot be read is recorded escaped too ("Cannot open ...").
TEST(RecordForging, AMissingModelIsNamedEscaped) {
  BatchHome home;
  const ProgramResult run = home.Run({home.Model("gone" + kForged + ".mp"), "-RUN=YES"});
  EXPECT_NE(run.exitCode, 0);
  const std::vector<std::string> record = FileLines(home.Data("VostBat.REC"));
  EXPECT_EQ(CountLines(record, "STOP: "), 1u) << ReadFileBytes(home.Data("VostBat.REC"));
  EXPECT_EQ(CountLines(record, "      Completed "), 0u);
  EXPECT_NE(FindLine(record, "      Cannot open " + home.Model("gone" + kEscaped + ".mp")), std::string::npos)
      << ReadFileBytes(home.Data("VostBat.REC"));
}

}  // namespace
}  // namespace vostrel::test
