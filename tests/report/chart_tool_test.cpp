// The chart tool: an SVG file for every result kind of a model with results and for every
// display kind of the examples, each well-formed XML; bad input gives its message, a
// non-zero code and no file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "app/tool_chart.h"
#include "engine_run/run_test_support.h"
#include "support/model_files.h"
#include "results/plot_kind.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

bool OnPath(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Well-formed XML by an independent parser (xmllint, else Python's); true when neither exists.
bool WellFormed(const std::string& path) {
  if (OnPath("xmllint")) return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
  if (OnPath("python3"))
    return std::system(("python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' '" + path +
                        "' 2>/dev/null")
                           .c_str()) == 0;
  return true;
}

class ChartToolTest : public ::testing::Test {
 protected:
  std::string Saved(int reps) {
    auto m = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 2, {60, 40}, 10, reps);
    m->Demog_Stoch = true;
    m->ExtinctThr = 50;
    EXPECT_TRUE(RunModel(*m));
    const std::string path = dir.file("r" + std::to_string(reps) + ".mp");
    EXPECT_EQ(SaveModelFile(*m, path, TYesNoPrompt::tyYes), 0);
    capture.all.clear();  // the run's diagnostics
    capture.boxes.clear();
    capture.runErrors.clear();
    return path;
  }
  int Chart(const std::string& model, const std::string& kind, const std::string& out, int index = -1) {
    return ChartTool(model, kind, index, out, TChartColors());
  }
  TempDir dir;
  MessageCapture capture;
};

TEST_F(ChartToolTest, EveryResultKindOfAModelWithResults) {
  const std::string model = Saved(12);
  for (int k = pTraj; k <= pTimExp; ++k) {
    const std::string out = dir.file(std::string(CodePlotKind[k]) + ".svg");
    ASSERT_EQ(Chart(model, CodePlotKind[k], out), 0) << CodePlotKind[k] << "\n" << capture.All();
    EXPECT_TRUE(WellFormed(out)) << out;
  }
  const std::string trajectories = dir.file("trajectories.svg");
  ASSERT_EQ(Chart(model, "39", trajectories), 0);  // by number
  EXPECT_NE(ReadFileBytes(trajectories).find(">Trajectories</text>"), std::string::npos);
  EXPECT_EQ(Chart(model, "trajectory", dir.file("pop2.svg"), 2), 0);
  EXPECT_NE(ReadFileBytes(dir.file("pop2.svg")).find(">Population 2: "), std::string::npos);
}

TEST_F(ChartToolTest, EveryDisplayKindOfTheExamples) {
  const char* examples[] = {"single_population.mp", "metapopulation_dispersal.mp", "distance_functions.mp",
                            "catastrophes.mp", "management.mp", "two_sexes.mp", "matrices_and_properties.mp",
                            "temporal_data.mp"};
  std::set<int> drawn;
  for (const char* example : examples) {
    for (int k = pDDR; k <= pAverageResidence; ++k) {
      const std::string out = dir.file(std::string(example) + "-" + CodePlotKind[k] + ".svg");
      const int rc = Chart(ExamplePath(example), CodePlotKind[k], out);
      ASSERT_TRUE(rc == 0 || rc == 1) << example << " " << CodePlotKind[k] << ": " << rc << "\n" << capture.All();
      EXPECT_EQ(fs::exists(out), rc == 0) << out;
      if (rc != 0 || !drawn.insert(k).second) continue;
      EXPECT_TRUE(WellFormed(out)) << out;  // one file of each kind is enough for the parser
    }
  }
  EXPECT_EQ(drawn.size(), std::size_t(pAverageResidence)) << "each display kind is drawn for some example";
}

TEST_F(ChartToolTest, BadInputGivesAMessageAndNoFile) {
  const std::string model = Saved(3);
  const std::string out = dir.file("chart.svg");
  const struct {
    std::string kind;
    int index;
    std::string out;
    int rc;
    std::string message;
  } cases[] = {
      {"Trajectories", -1, out, 2, "Unknown kind \"Trajectories\" for a chart; the result kinds are Trajectory,"},
      {"Null", -1, out, 2, "Unknown kind \"Null\""},
      {"Trajectory", 3, out, 2, "Index 3 is out of range for Trajectory: population (0 = all) 0 to 2"},
      {"Dispersal", 0, out, 2, "Index 0 is out of range for Dispersal: population 1 to 2"},
      {"IntervalExtinctionRisk", 1, out, 2, "Index 1 is out of range for IntervalExtinctionRisk: the kind has no index"},
      {"IntervalExtinctionRisk", -1, out, 1, "Too few replications (at least 4 are needed)."},
      {"Trajectory", -1, dir.file("chart.png"), 2, "The chart file \"" + dir.file("chart.png") + "\" must end in .svg"},
      {"Trajectory", -1, dir.file("no/folder/chart.svg"), kChartCannotWrite, "Cannot create file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + " " + std::to_string(c.index));
    EXPECT_EQ(Chart(model, c.kind, c.out, c.index), c.rc);
    EXPECT_TRUE(capture.Has(c.message)) << capture.All();
    EXPECT_FALSE(fs::exists(c.out));
  }
  // A model without results has no result charts, and a missing model gives the reader's code.
  auto plain = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 1, {60, 40}, 10, 10);
  const std::string plainFile = dir.file("plain.mp");
  ASSERT_EQ(SaveModelFile(*plain, plainFile, TYesNoPrompt::tyYes), 0);
  EXPECT_EQ(Chart(plainFile, "Trajectory", out), 1);
  EXPECT_TRUE(capture.Has("Graph not available (no simulation results)"));
  EXPECT_EQ(Chart(dir.file("missing.mp"), "Trajectory", out), 2);
  EXPECT_FALSE(fs::exists(out));
  // A chart that cannot be written leaves the old file whole.
  fs::create_directory(dir.file("locked"));
  WriteFileBytes(dir.file("locked/old.svg"), "old");
  fs::permissions(dir.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  const bool writable = fs::exists(dir.file("locked")) && ::access(dir.file("locked").c_str(), W_OK) == 0;
  if (!writable) {  // root can write anywhere
    EXPECT_EQ(Chart(model, "Trajectory", dir.file("locked/old.svg")), kChartCannotWrite);
    EXPECT_EQ(ReadFileBytes(dir.file("locked/old.svg")), "old");
  }
  fs::permissions(dir.file("locked"), fs::perms::owner_all);
}

}  // namespace
}  // namespace vostrel::test
