// Batches under faults: saves that hit a file-size limit, eight batches started together on
// one data folder, and a data folder where no record can be written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "batch/batch_driver.h"
#include "batch/batch_test_support.h"
#include "modelfile/result_codes.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

std::size_t CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
  std::size_t n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(BatchFaults, ASaveBeyondTheFileSizeLimitKeepsThePreviousModelAndSaysSo) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 20);
  const std::string previous = ReadFileBytes(model);
  // The size the saved model with its results would have.
  const std::string probe = home.CopyExample("single_population.mp", 20, "probe.mp");
  ASSERT_EQ(home.Run({probe, "-RUN=YES"}).exitCode, 0);
  const std::size_t saved = ReadFileBytes(probe).size();
  ASSERT_GT(saved, previous.size() + 200);
  fs::remove(home.Data("VostBat.REC"));

  ProgramStart start;
  start.fileSizeBytes = long(previous.size() + (saved - previous.size()) / 2);
  const ProgramResult run = home.Run({model, "-RUN=YES", "-TEX"}, start);
  EXPECT_EQ(run.exitCode, kWriteError) << run.output;
  EXPECT_EQ(ReadFileBytes(model), previous);
  const std::vector<std::string> record = FileLines(home.Data("VostBat.REC"));
  EXPECT_EQ(CountLines(record, "      Error in saving to file: " + model), 1u) << Text(record);
  EXPECT_EQ(CountLines(record, "      Error 7 in saving file " + model), 1u) << Text(record);
  EXPECT_EQ(CountLines(record, "STOP: "), 1u);
  EXPECT_FALSE(fs::exists(home.Data("VostBat.LCK")));
  for (const auto& entry : fs::directory_iterator(home.Model("")))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(BatchFaults, EightBatchesStartedTogetherEachKeepTheirOwnWholeRecord) {
  BatchHome home;
  constexpr int kBatches = 8;
  std::vector<BatchHome::Started> started;
  for (int i = 0; i < kBatches; ++i) {
    const std::string model = home.CopyExample("single_population.mp", 10, "m" + std::to_string(i) + ".mp");
    started.push_back(home.Start({model, "-RUN=YES", "-TIME=YES"}));
  }
  for (const BatchHome::Started& s : started) EXPECT_EQ(home.Wait(s).exitCode, 0);

  // A batch that ended before another started leaves its number free again, so a record may
  // hold several batches, one after the other; no batch shares a record while it runs.
  std::set<std::string> models;
  int batches = 0;
  for (int n = 0; fs::exists(home.Data("VostBat" + (n == 0 ? std::string() : std::to_string(n)) + ".REC")); ++n) {
    const std::string record = home.Data("VostBat" + (n == 0 ? std::string() : std::to_string(n)) + ".REC");
    SCOPED_TRACE(record);
    const std::vector<std::string> all = FileLines(record);
    std::size_t from = 0;
    while (from < all.size()) {
      const std::size_t stop = FindLine(all, "STOP: ", from);
      ASSERT_NE(stop, std::string::npos) << Text(all);
      ASSERT_LT(stop + 1, all.size());
      const std::vector<std::string> lines(all.begin() + std::ptrdiff_t(from), all.begin() + std::ptrdiff_t(stop + 2));
      from = stop + 2;
      ++batches;
      ASSERT_GE(lines.size(), 8u) << Text(lines);
      EXPECT_EQ(lines[1].rfind("START: ", 0), 0u) << Text(lines);
      EXPECT_EQ(lines[2].rfind("***** Rerazorulation Model batch run (", 0), 0u) << Text(lines);
      models.insert(lines[2]);
      EXPECT_EQ(CountLines(lines, "START: "), 1u) << Text(lines);
      EXPECT_EQ(CountLines(lines, "***** "), 1u);
      EXPECT_EQ(CountLines(lines, "      Running "), 1u);
      EXPECT_EQ(CountLines(lines, "      Completed "), 1u);
      EXPECT_EQ(CountLines(lines, "      Elapsed time: "), 1u);
      EXPECT_EQ(lines.back(), "");
    }
  }
  EXPECT_EQ(batches, kBatches);
  EXPECT_EQ(models.size(), std::size_t(kBatches));
  for (const auto& entry : fs::directory_iterator(home.DataPath()))
    EXPECT_NE(entry.path().extension(), ".LCK") << entry.path();
}

TEST(BatchFaults, ADataFolderWithoutRoomForARecordEndsTheBatchBeforeItRuns) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 10);
  const std::string previous = ReadFileBytes(model);
  WriteFileBytes(home.Data("plain-file"), "not a folder");
  fs::create_directories(home.Data("readonly"));
  ::chmod(home.Data("readonly").c_str(), 0555);
  struct Case {
    std::string folder;
    bool applies;
  } cases[] = {
      {home.Data("plain-file/"), true},
      {home.Data("missing/below/"), true},
      // Root writes into any folder: there the two cases above stand for it.
      {home.Data("readonly/"), ::access(home.Data("readonly").c_str(), W_OK) != 0},
  };
  for (const Case& c : cases) {
    if (!c.applies) continue;
    SCOPED_TRACE(c.folder);
    const ProgramResult run = home.Run({model, "-RUN=YES", "-DAT=" + c.folder});
    EXPECT_EQ(run.exitCode, kBatchNoRecordFile) << run.output;
    EXPECT_NE(run.output.find("Couldn't open \"" + c.folder + "VostBat.LCK\" for writing ("), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Please ensure you have write access to the folder."), std::string::npos);
    EXPECT_EQ(ReadFileBytes(model), previous);
  }
  ::chmod(home.Data("readonly").c_str(), 0755);
  EXPECT_TRUE(fs::is_empty(home.Data("readonly")));
}

}  // namespace
}  // namespace vostrel::test
