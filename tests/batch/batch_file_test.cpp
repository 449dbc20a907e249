// The batch unit on its own: claiming record files under lock files, the record lines, and
// the routing of every report into the record.

#include "batch/batch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "batch/batch_reporter.h"
#include "batch/batch_test_support.h"
#include "config/config.h"
#include "util/output.h"
#include "util/version.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// Collects the message boxes while it lives (the only screen output of a batch).
class Boxes {
 public:
  Boxes() {
    SetMessagePresenter([this](MessageKind, const std::string& text) { texts.push_back(text); });
  }
  ~Boxes() { SetMessagePresenter(nullptr); }
  std::vector<std::string> texts;
};

// RunningBatch as a batch run has it, restored afterwards.
class BatchMode {
 public:
  BatchMode() : was_(RunningBatch) { RunningBatch = true; }
  ~BatchMode() { RunningBatch = was_; }

 private:
  bool was_;
};

TEST(BatchFile, ClaimWritesTheOpeningLinesAndCloseTheClosingOnes) {
  TempDir dir;
  {
    TBatchFile batch;
    ASSERT_TRUE(batch.Open(dir.path(), "VostBat"));
    EXPECT_EQ(batch.Filename(), dir.file("VostBat.REC"));
    EXPECT_EQ(FileLines(dir.file("VostBat.LCK")), std::vector<std::string>{dir.file("VostBat.REC") + " is in use"});
    EXPECT_TRUE(fs::exists(dir.file("VostBat.RES")));
    batch.Record("report %d", {7});
    batch.RecordRaw("raw");
    batch.RecordEmptyLine();
    batch.Close();
    batch.Close();  // a second close does nothing
    EXPECT_FALSE(fs::exists(dir.file("VostBat.LCK")));
  }
  const std::vector<std::string> lines = FileLines(dir.file("VostBat.REC"));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_NE(lines[0].find(std::string(" version ") + kVersion + " dated "), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("START: ", 0), 0u);
  EXPECT_EQ(lines[2], "      report 7");
  EXPECT_EQ(lines[3], "raw");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5].rfind("STOP: ", 0), 0u);
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(ReadFileBytes(dir.file("VostBat.REC")).find("\n\n"), std::string::npos) << "CR LF line ends";
}

TEST(BatchFile, RecordIsAppendedAcrossRunsAndTheResultsFileTruncated) {
  TempDir dir;
  WriteFileBytes(dir.file("VostBat.REC"), "earlier run\r\n");
  WriteFileBytes(dir.file("VostBat.RES"), "old results");
  TBatchFile batch;
  ASSERT_TRUE(batch.Open(dir.path(), "VostBat"));
  EXPECT_EQ(ReadFileBytes(dir.file("VostBat.RES")), "");
  batch.Close();
  const std::vector<std::string> lines = FileLines(dir.file("VostBat.REC"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "earlier run");
  EXPECT_EQ(lines[2].rfind("START: ", 0), 0u);
}

TEST(BatchFile, LockedNumbersAreSkippedUpToTheLast) {
  // A lock a running batch holds blocks its number; the next free one is taken, and only lock
  // files count. (A lock file nobody holds is taken over: tests/security/lock_test.cpp.)
  struct Case {
    std::vector<std::string> locks;
    std::string expected;
  };
  std::vector<std::string> all254;
  for (int n = 0; n < 255; ++n) all254.push_back("VostBat" + (n ? std::to_string(n) : std::string()) + ".LCK");
  const std::vector<Case> cases = {
      {{"VostBat.LCK"}, "VostBat1.REC"},
      {{"VostBat.LCK", "VostBat1.LCK", "VostBat3.LCK"}, "VostBat2.REC"},
      {{"VostBat.REC", "VostBat.RES"}, "VostBat.REC"},
      {all254, "VostBat255.REC"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> held;
    for (const std::string& name : c.locks) {
      WriteFileBytes(dir.file(name), "in use\r\n");
      if (fs::path(name).extension() == ".LCK") held.push_back(dir.file(name));
    }
    const HeldLocks running(held);
    TBatchFile batch;
    ASSERT_TRUE(batch.Open(dir.path(), "VostBat"));
    EXPECT_EQ(batch.Filename(), dir.file(c.expected));
    batch.Close();
    for (const std::string& name : c.locks) EXPECT_TRUE(fs::exists(dir.file(name))) << name;
  }
}

TEST(BatchFile, AllCandidatesLockedEndsTheBatchWithoutFiles) {
  TempDir dir;
  std::vector<std::string> locks;
  for (int n = 0; n < kBatchCandidates; ++n)
    locks.push_back(dir.file("VostBat" + (n ? std::to_string(n) : std::string()) + ".LCK"));
  const HeldLocks running(locks);
  BatchMode batchMode;
  Boxes boxes;
  TBatchFile batch;
  EXPECT_FALSE(batch.Open(dir.path(), "VostBat"));
  EXPECT_FALSE(RunningBatch);
  EXPECT_TRUE(BatchTerminateRequested());
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "ERROR: Too many locked VostBat.REC files in the data directory (" + dir.path() + ")");
  EXPECT_EQ(batch.Filename(), "");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.path().extension() != ".LCK";
  EXPECT_EQ(files, 0);
}

TEST(BatchFile, UnwritableDataFolderLeavesNoLockBehind) {
  TempDir dir;
  Boxes boxes;
  TBatchFile batch;
  // A record file name that is a folder: the lock can be created, the record cannot.
  fs::create_directories(dir.file("VostBat.REC"));
  EXPECT_FALSE(batch.Open(dir.path(), "VostBat"));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].rfind("Couldn't open \"" + dir.file("VostBat.REC") + "\" for writing (", 0), 0u);
  EXPECT_NE(boxes.texts[0].find("\r\n\r\nPlease ensure you have write access to the folder."), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.file("VostBat.LCK")));

  // No data folder at all: the lock file itself cannot be created.
  EXPECT_FALSE(batch.Open(dir.file("missing/"), "VostBat"));
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[1].rfind("Couldn't open \"" + dir.file("missing/VostBat.LCK") + "\" for writing (", 0), 0u);

  // The results file cannot be created.
  TempDir dir2;
  fs::create_directories(dir2.file("VostBat.RES"));
  EXPECT_FALSE(batch.Open(dir2.path(), "VostBat"));
  ASSERT_EQ(boxes.texts.size(), 3u);
  EXPECT_EQ(boxes.texts[2].rfind("Couldn't create results file \"" + dir2.file("VostBat.RES") + "\" for writing (", 0),
            0u);
  EXPECT_FALSE(fs::exists(dir2.file("VostBat.LCK")));
}

TEST(BatchFile, OpenResultsFileNeedsARecordFile) {
  TBatchFile batch;
  try {
    batch.OpenResultsFile();
    FAIL() << "no error raised";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "OpenResultsFile: BatchFilename is empty");
  }
}

TEST(BatchFile, ProcessesStartingTogetherNeverShareARecord) {
  TempDir dir;
  constexpr int kProcesses = 12;
  std::vector<std::unique_ptr<TBatchFile>> files;
  for (int i = 0; i < kProcesses; ++i) files.push_back(std::make_unique<TBatchFile>());
  std::vector<std::thread> threads;
  std::vector<char> claimed(kProcesses, 0);
  for (int i = 0; i < kProcesses; ++i)
    threads.emplace_back([&, i] { claimed[i] = files[i]->Open(dir.path(), "VostBat"); });
  for (std::thread& t : threads) t.join();
  std::set<std::string> names;
  for (int i = 0; i < kProcesses; ++i) {
    EXPECT_TRUE(claimed[i]);
    names.insert(files[i]->Filename());
  }
  EXPECT_EQ(names.size(), std::size_t(kProcesses));
  for (auto& f : files) f->Close();
}

TEST(BatchFile, EveryReportOfTheBatchLandsInTheProgramRecord) {
  TempDir dir;
  BatchMode batchMode;
  ASSERT_TRUE(OpenBatchFile(dir.path()));
  const std::string record = GetBatchFilename();
  EXPECT_EQ(record, dir.file("VostBat.REC"));
  Complain("complaint");
  ErrorMsg("error %d", {3});
  WarningMsg("warning");
  InfoMsg("information");
  DisplayRunError("run error");
  BatchRecord("own line");
  BatchRecordRaw("raw line");
  CloseBatchFile();
  CloseBatchFile();
  const std::vector<std::string> lines = FileLines(record);
  const std::vector<std::string> expected = {"      complaint",   "      error 3",  "      warning",
                                             "      information", "      run error", "      own line",
                                             "raw line"};
  ASSERT_GE(lines.size(), expected.size() + 4);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 2], expected[i]);
  EXPECT_EQ(lines[expected.size() + 2].rfind("STOP: ", 0), 0u);
  EXPECT_FALSE(fs::exists(dir.file("VostBat.LCK")));
}

// A run's reporter in a batch writes the same lines into the batch's own record file, and
// leaves the program's routes alone.
TEST(BatchFile, TheRunReporterOfABatchWritesTheSameLines) {
  TempDir dir;
  TBatchFile file;
  ASSERT_TRUE(file.Open(dir.path(), "VostBat"));
  Boxes boxes;
  TBatchRunReporter reporter(file);
  reporter.Complain("complaint");
  reporter.Error("error 3");
  reporter.Warning("warning");
  reporter.Information("information");
  reporter.RunWarning("run error");
  reporter.Status("status only");
  EXPECT_EQ(reporter.Ask("go on?", TAnswer::No), TAnswer::No);
  EXPECT_EQ(reporter.Ask("go on?", TAnswer::Yes), TAnswer::Yes);
  file.Close();
  const std::vector<std::string> lines = FileLines(dir.file("VostBat.REC"));
  const std::vector<std::string> expected = {"      complaint", "      error 3", "      warning", "      information",
                                             "      run error"};
  ASSERT_GE(lines.size(), expected.size() + 3);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 2], expected[i]);
  EXPECT_EQ(lines[expected.size() + 2].rfind("STOP: ", 0), 0u);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST(BatchFileDeathTest, ProgramStopClosesTheRecordAndReleasesTheLock) {
  TempDir dir;
  EXPECT_EXIT(
      {
        RunningBatch = true;
        if (!OpenBatchFile(dir.path())) std::exit(3);
        MAbort("out of memory");
      },
      ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = FileLines(dir.file("VostBat.REC"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "      PROGRAM STOPPED (out of memory)");
  EXPECT_EQ(lines[3].rfind("STOP: ", 0), 0u);
  EXPECT_FALSE(fs::exists(dir.file("VostBat.LCK")));
}

}  // namespace
}  // namespace vostrel::test
