// Hole 8 of issue 34: a lock file left by a killed batch blocked its record number for ever
// (and an MPI job whose other rank was killed left rank 0's lock behind). The lock is now an
// flock(2) lock that the system releases when its holder dies: a lock file nobody holds is
// taken over, with a record line that says so, and one a running batch holds is skipped.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "batch/batch_file.h"
#include "batch/batch_test_support.h"
#include "support/message_capture.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

const std::string kTakeOver = " was left behind by a batch that ended without releasing it; this batch took it over";

TEST(BatchLock, ALockNobodyHoldsIsTakenOverAndSaysSo) {
  TempDir dir;
  MessageCapture boxes(MessageCapture::Boxes);
  WriteFileBytes(dir.file("VostBat.LCK"), dir.file("VostBat.REC") + " is in use\r\n");  // its batch died
  {
    TBatchFile batch;
    ASSERT_TRUE(batch.Open(dir.path(), "VostBat"));
    EXPECT_EQ(batch.Filename(), dir.file("VostBat.REC"));
    batch.Close();
  }
  const std::vector<std::string> record = FileLines(dir.file("VostBat.REC"));
  ASSERT_GE(record.size(), 3u);
  EXPECT_EQ(record[2], "      The lock file " + dir.file("VostBat.LCK") + kTakeOver);
  EXPECT_FALSE(fs::exists(dir.file("VostBat.LCK")));
}

TEST(BatchLock, ALockARunningBatchHoldsIsSkipped) {
  TempDir dir;
  MessageCapture boxes(MessageCapture::Boxes);
  const HeldLocks running({dir.file("VostBat.LCK")});
  TBatchFile batch;
  ASSERT_TRUE(batch.Open(dir.path(), "VostBat"));
  EXPECT_EQ(batch.Filename(), dir.file("VostBat1.REC"));
  batch.Close();
  EXPECT_TRUE(fs::exists(dir.file("VostBat.LCK"))) << "the running batch's lock is left alone";
  EXPECT_EQ(FindLine(FileLines(dir.file("VostBat1.REC")), "      The lock file"), std::string::npos);
}

TEST(BatchLock, AKilledBatchDoesNotBlockItsNumber) {
  BatchHome home;
  const std::string slow = home.CopyExample("single_population.mp", 10000, "slow.mp");
  const BatchHome::Started started = home.Start({slow, "-RUN=YES", "-THREADS=1"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(home.Data("VostBat.LCK")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(home.Data("VostBat.LCK")));
  ::kill(started.pid, SIGKILL);  // no handler runs: the lock file stays behind
  home.Wait(started);
  ASSERT_TRUE(fs::exists(home.Data("VostBat.LCK")));

  const std::string model = home.CopyExample("single_population.mp", 2, "m.mp");
  const ProgramResult run = home.Run({model, "-RUN=YES"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(fs::exists(home.Data("VostBat1.REC")));
  const std::vector<std::string> record = FileLines(home.Data("VostBat.REC"));
  EXPECT_NE(FindLine(record, "      The lock file " + home.Data("VostBat.LCK") + kTakeOver), std::string::npos)
      << ReadFileBytes(home.Data("VostBat.REC"));
  EXPECT_NE(FindLine(record, "      Completed "), std::string::npos);
  EXPECT_FALSE(fs::exists(home.Data("VostBat.LCK")));
}

}  // namespace
}  // namespace vostrel::test
