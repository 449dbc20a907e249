// The text result files of a batch run.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "results/text_result_files.h"
#include "results_test_support.h"
#include "support/test_env.h"
#include "support/write_faults.h"
#include "util/filenames.h"
#include "util/errors.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

constexpr const char* kFiles[] = {"Abund.txt",      "Harvest.txt",    "HarvestRisk.txt", "FinalStageN.txt",
                                  "VostrelOcc.txt", "LocalOcc.txt",   "LocExtDur.txt",   "IntExtRisk.txt",
                                  "TerExtRisk.txt", "IntExpRisk.txt", "TerExpRisk.txt",  "IntPerDec.txt",
                                  "TerPerDec.txt",  "QuasiExt.txt",   "QuasiExp.txt"};

std::unique_ptr<TVostrel> ThreePopulationRun(int reps, int stages = 2) {
  auto m = stages == 2 ? MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 3, {60, 40}, 10, reps) : MakeModel({{0.95}}, 3, {80}, 10, reps);
  m->Demog_Stoch = true;
  m->PopList.Items(1).Name = "North";
  m->PopList.Items(2).Name = "Middle";
  m->PopList.Items(3).Name = "South";
  EXPECT_TRUE(RunModel(*m));
  return m;
}

TEST(TextResultFiles, FifteenReportsOfAThreePopulationModel) {
  TempDir dir;
  RunCapture capture;
  auto m = ThreePopulationRun(5);
  capture.messages.clear();  // the run's diagnostics
  TPlotSettings settings;
  SaveTextResultFiles(*m, settings, dir.path());
  for (const char* name : kFiles) {
    EXPECT_TRUE(FileExists(dir.file(name))) << name;
    EXPECT_GT(MyFileSize(dir.file(name)), 0) << name;
  }
  EXPECT_NE(ReadFileBytes(dir.file("Abund.txt")).find("\r\n"), std::string::npos);

  // One header, four tables, the percentiles only after the first.
  const auto abund = ReadTextLines(dir.file("Abund.txt"));
  EXPECT_EQ(CountOf(abund, "RERAZORULATION MODEL"), 1);
  EXPECT_EQ(CountOf(abund, std::string(59, '=')), 2);
  const std::vector<std::string> titles = {
      "Trajectory summary (Rerazorulation)", "Trajectory summary (Population 1: North)",
      "Trajectory summary (Population 2: Middle)", "Trajectory summary (Population 3: South)"};
  std::vector<std::size_t> at;
  for (const std::string& title : titles) {
    auto it = std::find(abund.begin(), abund.end(), title);
    ASSERT_NE(it, abund.end()) << title;
    at.push_back(std::size_t(it - abund.begin()));
    EXPECT_EQ(abund[at.back() - 1], "");
    EXPECT_EQ(abund[at.back() + 1], "");
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_EQ(CountOf(abund, "Percentiles of final total abundance"), 1);
  EXPECT_LT(std::size_t(std::find(abund.begin(), abund.end(), std::string(20, ' ') + "Percentiles of final total abundance") -
                        abund.begin()),
            at[1]);
  // A further table follows the last row of the one before it.
  EXPECT_EQ(abund[at[2] - 2].substr(0, 9), "       10");

  const auto stages = ReadTextLines(dir.file("FinalStageN.txt"));
  EXPECT_EQ(CountOf(stages, "RERAZORULATION MODEL"), 1);
  EXPECT_EQ(CountOf(stages, "Stage abundance (Pop. "), 3);
  EXPECT_EQ(settings[pTraj].Index, 3u);  // left at the last index written
  EXPECT_EQ(settings[pStages].Index, 3u);
  EXPECT_EQ(CountOf(ReadTextLines(dir.file("QuasiExt.txt")), "Median time"), 1);
  EXPECT_TRUE(capture.messages.empty()) << capture.messages[0];
}

TEST(TextResultFiles, KindsThatCannotBeShownGiveEmptyFiles) {
  TempDir dir;
  RunCapture capture;
  auto m = ThreePopulationRun(3, 1);
  capture.messages.clear();
  TPlotSettings settings;
  SaveTextResultFiles(*m, settings, dir.path());
  for (const char* name : {"HarvestRisk.txt", "FinalStageN.txt", "IntExtRisk.txt", "TerPerDec.txt", "QuasiExp.txt"})
    EXPECT_EQ(MyFileSize(dir.file(name)), 0) << name;
  EXPECT_GT(MyFileSize(dir.file("Abund.txt")), 0);
  EXPECT_TRUE(capture.messages.empty()) << capture.messages[0];
}

TEST(TextResultFiles, AFullDiskKeepsEachPreviousFileOrWritesItWhole) {
  TempDir fresh, dir;
  RunCapture capture;
  auto m = ThreePopulationRun(5);
  TPlotSettings settings;
  SaveTextResultFiles(*m, settings, fresh.path());
  std::size_t total = 0;
  for (const char* name : kFiles) total += ReadFileBytes(fresh.file(name)).size();
  for (std::size_t budget = 0; budget < total; budget += 1 + total / 23) {
    SCOPED_TRACE("disk full after " + std::to_string(budget) + " bytes");
    for (const char* name : kFiles) WriteFileBytes(dir.file(name), "previous");
    std::string error;
    try {
      FullDisk disk(budget);
      TPlotSettings again;
      SaveTextResultFiles(*m, again, dir.path());
    } catch (const EInOutError& e) {
      error = e.what();
    }
    // The files before the failing one are new and whole, it and the rest as they were.
    bool failed = false;
    for (const char* name : kFiles) {
      const std::string bytes = ReadFileBytes(dir.file(name));
      if (!failed && bytes != ReadFileBytes(fresh.file(name))) {
        failed = true;
        EXPECT_EQ(error, "Cannot write file \"" + dir.file(name) + "\"");
      }
      if (failed) {
        EXPECT_EQ(bytes, "previous") << name;
      }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), std::ptrdiff_t(std::size(kFiles)));
  }
}

}  // namespace
}  // namespace vostrel::test
