// Chart files from the real program, without a display: the charts of a batch run with
// CHARTS=svg, and the --chart tool with its refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_test_support.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kRunCharts = {"Abund.svg",      "IntExtRisk.svg",  "TerExtRisk.svg",
                                             "IntExpRisk.svg", "TerExpRisk.svg",  "QuasiExt.svg",
                                             "FinalStageN.svg", "VostrelOcc.svg"};

bool IsSvgDocument(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  return bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0) == 0 && bytes.find("<svg ") != std::string::npos &&
         bytes.size() > 8 && bytes.substr(bytes.size() - 8) == "</svg>\r\n";
}

TEST(ChartFiles, BatchWritesTheChartsOfTheRunBesideItsTextResults) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 20);
  WriteFileBytes(home.Data("Harvest.svg"), "a chart of an earlier run");
  const ProgramResult run = home.Run({model, "-RUN=YES", "-TEX", "-CHARTS=svg", "-RAN=5"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "");
  for (const std::string& name : kRunCharts) EXPECT_TRUE(IsSvgDocument(home.Data(name))) << name;
  EXPECT_FALSE(fs::exists(home.Data("Harvest.svg"))) << "no harvest in the model: the old chart is removed";
  EXPECT_NE(ReadFileBytes(home.Data("Abund.svg")).find("<title>Trajectory summary</title>"), std::string::npos);
  EXPECT_TRUE(fs::exists(home.Data("Abund.txt")));

  // Too few replications for the risk charts: none is left behind.
  const std::string few = home.CopyExample("single_population.mp", 3, "few.mp");
  ASSERT_EQ(home.Run({few, "-RUN=YES", "-CHARTS=svg"}).exitCode, 0);
  EXPECT_TRUE(IsSvgDocument(home.Data("Abund.svg")));
  EXPECT_FALSE(fs::exists(home.Data("IntExtRisk.svg")));
  EXPECT_FALSE(fs::exists(home.Data("QuasiExt.svg")));
}

TEST(ChartFiles, HarvestChartOfAModelWithAHarvest) {
  BatchHome home;
  const std::string model = home.CopyExample("management.mp", 10);
  const ProgramResult run = home.Run({model, "-RUN=YES", "-CHARTS=svg"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(IsSvgDocument(home.Data("Harvest.svg")));
  EXPECT_FALSE(fs::exists(home.Data("Harvest.txt"))) << "text results only with TEX";
}

TEST(ChartFiles, ChartToolOnTheCommandLine) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 10);
  ASSERT_EQ(home.Run({model, "-RUN=YES"}).exitCode, 0);
  const std::string out = home.Model("risk.svg");
  ProgramResult r = home.Run({"--chart", "IntervalExtinctionRisk", model, "--out", out});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(IsSvgDocument(out));
  r = home.Run({"--chart", "HabitatChange", model, "--index", "1", "--out", home.Model("k.svg")});
  EXPECT_EQ(r.exitCode, 0) << r.output;

  r = home.Run({"--chart", "Risk", model, "--out", home.Model("x.svg")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("Unknown kind \"Risk\" for a chart"), std::string::npos) << r.output;
  r = home.Run({"--chart", "Trajectory", model, "--index", "9", "--out", home.Model("x.svg")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("Index 9 is out of range for Trajectory"), std::string::npos) << r.output;
  r = home.Run({"--chart", "Trajectory", model});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--chart needs --out FILE.svg"), std::string::npos) << r.output;
  r = home.Run({"--chart", "Trajectory", model, "--out", home.Model("none/x.svg")});
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_NE(r.output.find("Cannot create file"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(home.Model("x.svg")));
}

}  // namespace
}  // namespace vostrel::test
