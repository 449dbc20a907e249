// The report tool: one result kind of the results stored in a model file.

#include <gtest/gtest.h>

#include <sstream>

#include "app/command_line.h"
#include "app/tool_report.h"
#include "results_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

class ReportToolTest : public ::testing::Test {
 protected:
  std::string Saved(int reps, TYesNoPrompt results = TYesNoPrompt::tyYes) {
    auto m = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 2, {60, 40}, 10, reps);
    m->Demog_Stoch = true;
    m->PopList.Items(2).Name = "Creek";
    EXPECT_TRUE(RunModel(*m));
    const std::string path = dir_.file("r" + std::to_string(reps) + ".mp");
    EXPECT_EQ(SaveModelFile(*m, path, results, true), 0);
    capture_.messages.clear();  // the run's diagnostics
    return path;
  }
  int Report(const std::string& file, const std::string& kind, int index = -1, bool csv = false) {
    out_.str("");
    return ReportTool(file, kind, index, csv, out_);
  }
  std::vector<std::string> Out() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  TempDir dir_;
  RunCapture capture_;
  std::ostringstream out_;
};

TEST_F(ReportToolTest, PrintsTheReportOfOneKind) {
  const std::string file = Saved(6);
  ASSERT_EQ(Report(file, "trajectory"), 0);
  auto lines = Out();
  ASSERT_GT(lines.size(), 13u);
  EXPECT_EQ(lines[0].substr(0, 35), "RERAZORULATION MODEL results; Date=");
  EXPECT_EQ(lines[11], "Trajectory summary (Rerazorulation)");
  EXPECT_EQ(CountOf(lines, "Percentiles of final total abundance"), 1);
  ASSERT_EQ(Report(file, "Trajectory", 2, true), 0);
  lines = Out();
  EXPECT_EQ(lines[11], "\"Trajectory summary (Population 2: Creek)\"");
  ASSERT_EQ(Report(file, "TIMETOEXTINCTION"), 0);
  EXPECT_EQ(Out()[13].substr(0, 11), "Median time");
  EXPECT_TRUE(capture_.messages.empty()) << capture_.messages[0];
}

TEST_F(ReportToolTest, Refusals) {
  const std::string few = Saved(3);
  EXPECT_EQ(Report(few, "IntervalExtinctionRisk"), 1);
  EXPECT_TRUE(capture_.Has("Too few replications (at least 4 are needed)."));
  EXPECT_EQ(Report(Saved(5, TYesNoPrompt::tyNo), "Trajectory"), 1);
  EXPECT_TRUE(capture_.Has("Graph not available (no simulation results)"));
  EXPECT_EQ(Report(few, "Trajectories"), 2);
  EXPECT_TRUE(capture_.Has("Unknown kind \"Trajectories\" for a report; the result kinds are Trajectory, Harvest,"));
  EXPECT_EQ(Report(few, "SimulationTrajectories"), 2);  // a chart without a report
  EXPECT_EQ(Report(few, "Trajectory", 5), 2);
  EXPECT_TRUE(capture_.Has("Index 5 is out of range for Trajectory: population (0 = all) 0 to 2"));
  EXPECT_EQ(Report(dir_.file("missing.mp"), "Trajectory"), 2);
  EXPECT_TRUE(out_.str().empty());
}

TEST_F(ReportToolTest, DisplayKindsByCodeOrNumber) {
  const std::string file = Saved(6);
  ASSERT_EQ(Report(file, "HabitatChange"), 0);
  auto lines = Out();
  ASSERT_GT(lines.size(), 14u);
  EXPECT_EQ(lines[11], "Habitat change");
  EXPECT_EQ(lines.size(), 14u + 10);  // the header, the column titles and one row per time step
  ASSERT_EQ(Report(file, "5", 2), 0);  // the same kind by its number, for population 2
  EXPECT_EQ(Out().size(), 24u);
  ASSERT_EQ(Report(file, "Catastrophe"), 0);
  lines = Out();
  EXPECT_EQ(lines[11], "Catastrophes");
  EXPECT_EQ(CountOf(lines, "Catastrophe Summary for Population "), 2);
  ASSERT_EQ(Report(file, "StableDistribution", 2, true), 0);
  EXPECT_EQ(CountOf(Out(), "Eigenanalysis for population 2"), 1);
  EXPECT_EQ(Report(file, "MigrationDistance", 1), 2);  // the model's function has no population
  EXPECT_TRUE(capture_.Has("Index 1 is out of range for MigrationDistance: the kind has no index"));
}

TEST_F(ReportToolTest, VitalRateDisplaysShowTheStagesAskedForAndNameThem) {
  auto m = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 1, {60, 40}, 10, 6);
  m->StProp[1].StName = "Young";
  m->StProp[2].StName = "Old";
  const std::string file = dir_.file("v.mp");
  ASSERT_EQ(SaveModelFile(*m, file, TYesNoPrompt::tyNo, true), 0);
  // The title line, and the vital rate of the first row (exponential: the element itself).
  auto report = [&](const TStageChoice& stages) {
    out_.str("");
    const int code = ReportTool(file, "DensityDependenceInVitalRates", -1, false, out_, stages);
    const std::vector<std::string> lines = Out();
    if (code != 0 || lines.size() < 15) return std::to_string(code);
    return lines[11] + " | " + lines[14].substr(lines[14].find_last_of(' ') + 1);
  };
  EXPECT_EQ(report({}), "Density dependence in vital rates (row 1 (Young), column 2 (Old)) | 1.5000")
      << "element 1,1 is 0: the first that is not";
  EXPECT_EQ(report({0, 2, 1}), "Density dependence in vital rates (row 2 (Old), column 1 (Young)) | 0.4000");
  EXPECT_EQ(report({0, 1, 1}), "Density dependence in vital rates (row 1 (Young), column 1 (Young)) | 0.0000")
      << "an element asked for is shown, 0 too";
  EXPECT_EQ(report({0, 3, 1}), "2");
  EXPECT_TRUE(capture_.Has("--element 3,1 is out of range: the model has stages 1 to 2"));
  EXPECT_EQ(report({2, 0, 0}), "2");
  EXPECT_TRUE(capture_.Has("--stage goes with VitalRates or AverageStageAbundances"));
  out_.str("");
  ASSERT_EQ(ReportTool(file, "VitalRates", -1, false, out_, {2, 0, 0}), 0);
  EXPECT_EQ(Out()[11], "Change in vital rates (fecundity of stage 2 (Old), survival of stage 2 (Old))");
}

TEST(ReportToolOptions, StageAndElement) {
  const ToolOptions t = ParseToolOptions({"--chart", "VitalRates", "f.mp", "--stage", "3", "--out", "v.svg"});
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.stage, 3);
  const ToolOptions e = ParseToolOptions({"--report", "DensityDependenceInVitalRates", "f.mp", "--element", "2,1"});
  EXPECT_EQ(e.error, "");
  EXPECT_EQ(std::make_pair(e.elementRow, e.elementColumn), std::make_pair(2, 1));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--report", "VitalRates", "f.mp", "--element", "2"},
        {"--report", "VitalRates", "f.mp", "--element", "0,1"}, {"--report", "VitalRates", "f.mp", "--element", "a,b"}})
    EXPECT_EQ(ParseToolOptions(args).error, "--element needs ROW,COLUMN of the stage matrix (for example 2,1)");
  EXPECT_EQ(ParseToolOptions({"--report", "VitalRates", "f.mp", "--stage", "0"}).error, "--stage needs a stage number");
  EXPECT_EQ(ParseToolOptions({"f.mp", "--check", "--stage", "2"}).error, "--stage goes with --report or --chart");
}

TEST_F(ReportToolTest, HabitatChangeOfAllPopulationsSumsTheirCarryingCapacities) {
  auto m = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 2, {60, 40}, 10, 6);
  for (int i = 1; i <= 2; ++i) m->PopList.Items(i).DensDep = DDType::Ceiling;  // K in use
  m->PopList.Items(1).K = "100";
  m->PopList.Items(2).K = "250";
  const std::string file = dir_.file("k.mp");
  ASSERT_EQ(SaveModelFile(*m, file, TYesNoPrompt::tyNo, true), 0);
  // The first row's capacity, after the header and the column titles.
  auto firstK = [&](int index) {
    EXPECT_EQ(Report(file, "HabitatChange", index), 0) << index;
    const std::vector<std::string> lines = Out();
    EXPECT_GT(lines.size(), 14u);
    return lines.size() > 14 ? lines[14].substr(lines[14].find_last_of(' ') + 1) : std::string();
  };
  EXPECT_EQ(firstK(-1), "350.0000") << "the default is all populations";
  EXPECT_EQ(firstK(0), "350.0000");
  EXPECT_EQ(firstK(2), "250.0000");
}

}  // namespace
}  // namespace vostrel::test
