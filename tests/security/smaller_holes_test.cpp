// Hole 9 of issue 34, the smaller ones: option complaints of a batch land in its record after
// START, once (they went to standard error, twice); the sweep and sensitivity table is saved
// as a model is (it was truncated and rewritten, so a failed write lost the old table, and a
// planted link was written through); a save flushes the new file before the rename and its
// folder after it. (A negative RPC time-out: config_rule_test.cpp.)

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "batch/batch_test_support.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

TEST(SmallerHoles, OptionComplaintsOfABatchAreRecordedOnceAfterStart) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 2, "m.mp");
  const ProgramResult run = home.Run({model, "-RUN=YES", "-RAN=12x", "-RpcConnectTimeout=-5"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Could not process option"), std::string::npos) << run.output;
  const std::vector<std::string> record = FileLines(home.Data("VostBat.REC"));
  const std::string ran =
      "      Could not process option \"RAN=12x\" because: Invalid initial random seed: RAN=12x (Exception)";
  const std::string timeout =
      "      Command line option \"RPCCONNECTTIMEOUT\": expected positive integer, got \"-5\"; using 10";
  EXPECT_EQ(std::count(record.begin(), record.end(), ran), 1) << ReadFileBytes(home.Data("VostBat.REC"));
  EXPECT_EQ(std::count(record.begin(), record.end(), timeout), 1);
  const std::size_t start = FindLine(record, "START: "), header = FindLine(record, "***** ");
  const std::size_t at = std::size_t(std::find(record.begin(), record.end(), ran) - record.begin());
  EXPECT_TRUE(start < at && at < header) << ReadFileBytes(home.Data("VostBat.REC"));
}

TEST(SmallerHoles, AStudyTableThatCannotBeWrittenLeavesTheOldOne) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 2, "m.mp");
  const std::string table = home.Model("m-Sweep.csv");
  WriteFileBytes(table, "old table\r\n");
  ProgramStart limited;
  limited.fileSizeBytes = 40;  // the new table is longer: its write fails
  const ProgramResult run = home.Run({"--sweep", model, "K=400:800:2"}, limited);
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(table), "old table\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(home.Model("")), fs::directory_iterator()), 2)
      << "no temporary file is left behind";
}

TEST(SmallerHoles, AStudyTableIsNotWrittenThroughAPlantedLink) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 2, "m.mp");
  const std::string victim = home.Model("../victim.txt");
  WriteFileBytes(victim, "precious\r\n");
  fs::create_symlink(victim, home.Model("m-Sensitivity.csv"));
  const ProgramResult run = home.Run({"--sensitivity", model});
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("it is a symbolic link"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFileBytes(victim), "precious\r\n");
}

// What the disk holds when each flush is asked for: the new file before the rename (the
// target still old), then the folder after it (the target new).
TEST(SmallerHoles, ASaveIsFlushedBeforeAndAfterItsRename) {
  TempDir dir;
  const std::string path = dir.file("m.mp");
  WriteFileBytes(path, "old");
  std::vector<std::string> flushes;
  SetFileSyncProc([&](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    flushes.push_back(std::string(S_ISDIR(st.st_mode) ? "folder" : "file") + ":" + ReadFileBytes(path));
    return 0;
  });
  SafeWriteFile(path, "new");
  SetFileSyncProc(nullptr);
  EXPECT_EQ(flushes, (std::vector<std::string>{"file:old", "folder:new"}));
  // A flush that fails fails the save, and the old file stays.
  SetFileSyncProc([](int) {
    errno = EIO;
    return -1;
  });
  EXPECT_ANY_THROW(SafeWriteFile(path, "newer"));
  SetFileSyncProc(nullptr);
  EXPECT_EQ(ReadFileBytes(path), "new");
}

}  // namespace
}  // namespace vostrel::test
