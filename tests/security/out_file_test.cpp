// Hole 5 of issue 34: --out could name the model itself: --summary, --sweep and --sensitivity
// replaced the model (and its results) with HTML or CSV and exited 0. An output that is an
// input of the command, or whose extension does not fit its kind, is now refused (exit 2)
// before anything runs, as --chart refused a wrong extension already.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/tool_support.h"
#include "batch/batch_test_support.h"
#include "config/capacity.h"
#include "model/vostrel.h"
#include "support/model_files.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

TEST(OutFile, TheModelIsNeverAnOutput) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 4, "m.mp");
  ASSERT_EQ(home.Run({model, "-RUN=YES"}).exitCode, 0);
  const std::string saved = ReadFileBytes(model);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--summary", model, "--out", model}, "The summary file \"" + model + "\" must end in .htm or .html"},
      {{"--sweep", model, "K=400:800:2", "--out", model}, "The table file \"" + model + "\" must end in .csv"},
      {{"--sensitivity", model, "--out", model}, "The table file \"" + model + "\" must end in .csv"},
      {{"--chart", "Trajectory", model, "--out", model}, "The chart file \"" + model + "\" must end in .svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProgramResult run = home.Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(ReadFileBytes(model), saved);
  }
}

// The temporal-data example in `dir` as island.mp, its carrying-capacity trend read from the
// file `trend` (named as the model names it: relative to its folder, or absolute) and its other
// data files beside it. The trend's bytes.
std::string IslandReading(const std::string& dir, const std::string& trend) {
  std::vector<std::string> lines = FileLines(ExamplePath("temporal_data.mp"));
  lines.at(44).replace(lines.at(44).find("ISLAND.KCH"), 10, trend);
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteFileBytes(dir + "island.mp", bytes);
  const std::string trendFile = trend.front() == '/' ? trend : dir + trend;
  fs::copy_file(ExamplePath("ISLAND.KCH"), trendFile);
  for (const char* name : {"ISLAND.FCH", "ISLAND.SCH", "ISLAND.DCH", "ISLAND.VCH", "DROUGHT.MCH", "DROUGHT.PCH"})
    fs::copy_file(ExamplePath(name), dir + name);
  return ReadFileBytes(trendFile);
}

TEST(OutFile, AFileTheModelReadsIsNeverAnOutput) {
  BatchHome home;
  const std::string dir = home.Model("");
  // The model's carrying-capacity trend is a file whose name ends in .csv.
  const std::string trend = IslandReading(dir, "trend.csv");
  const ProgramResult run = home.Run({"--sensitivity", dir + "island.mp", "--out", dir + "trend.csv"});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("is an input of this command"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFileBytes(dir + "trend.csv"), trend);
}

// The default names of the tools' outputs, the charts beside a table, the models kept, and a data
// file the model names by its absolute path: each refused before anything runs, the data file
// unchanged.
TEST(OutFile, NoToolWritesOverADataFileWhateverNamesIt) {
  BatchHome home;
  // A name starting with "@" lies in the case's folder; the trend "@/..." is named by the model
  // with its absolute path.
  struct Case {
    std::string trend;
    std::vector<std::string> args;
  } cases[] = {
      {"island-Sweep.csv", {"--sweep", "@island.mp", "N0=100:200:2"}},
      {"island-Sensitivity.csv", {"--sensitivity", "@island.mp", "N0"}},
      {"island-Summary.htm", {"--summary", "@island.mp"}},
      {"table-FinalAbundance.svg", {"--sweep", "@island.mp", "N0=100:200:2", "-CHARTS=svg", "--out", "@table.csv"}},
      {"island-Sweep-S2.mp", {"--sweep", "@island.mp", "N0=100:200:2", "--keep-models"}},
      {"island-Sensitivity-N0@all-High.mp", {"--sensitivity", "@island.mp", "N0", "--keep-models"}},
      {"@/trend.csv", {"--sweep", "@island.mp", "N0=100:200:2", "--out", "@trend.csv"}},
      {"@/trend.csv", {"--sensitivity", "@island.mp", "N0", "--out", "@trend.csv"}},
  };
  int n = 0;
  for (Case& c : cases) {
    SCOPED_TRACE(c.trend + " " + c.args[0]);
    const std::string dir = home.Model("case-" + std::to_string(++n) + "/");
    fs::create_directories(dir);
    auto place = [&dir](std::string& name) {
      if (name.front() == '@') name = dir + name.substr(name[1] == '/' ? 2 : 1);
    };
    const bool absolute = c.trend.rfind("@/", 0) == 0;
    place(c.trend);
    for (std::string& a : c.args) place(a);
    const std::string trendFile = absolute ? c.trend : dir + c.trend;
    const std::string trend = IslandReading(dir, c.trend);
    const ProgramResult run = home.Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("is an input of this command (" + trendFile + ")"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFileBytes(trendFile), trend);
  }
}

TEST(OutFile, TheCheckOfAnOutputName) {
  TempDir dir;
  const std::string model = dir.file("m.mp");
  WriteFileBytes(model, "model");
  EXPECT_EQ(OutputFileProblem(dir.file("m.htm"), "summary file", {".htm", ".html"}, model, nullptr), "");
  EXPECT_EQ(OutputFileProblem(dir.file("M.HTML"), "summary file", {".htm", ".html"}, model, nullptr), "");
  EXPECT_NE(OutputFileProblem(dir.file("m.SCL"), "summary file", {".htm", ".html"}, model, nullptr), "");
  // The same file by another name is still the model.
  fs::create_symlink(model, dir.file("alias.csv"));
  EXPECT_NE(OutputFileProblem(dir.file("alias.csv"), "table file", {".csv"}, model, nullptr).find("is an input"),
            std::string::npos);
}

}  // namespace
}  // namespace vostrel::test
