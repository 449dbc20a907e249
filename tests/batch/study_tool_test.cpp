// The study tools of the real program: a sweep's row for the model's own value equals a batch
// run with the same seed, refusals exit before any run, and a sensitivity run writes its table
// and tornado chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/command_line.h"
#include "batch/batch_test_support.h"
#include "model/vostrel.h"
#include "results/scale_info.h"
#include "scenario/scenario_measures.h"
#include "support/model_files.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// Drops the result date and time, then returns the text from the line that opens "Simulation
// results" to the end. It returns an empty string when there is no such line, so two files without
// results would compare equal.
std::string ResultsBlock(const std::string& path) {
  const std::string bytes = WithoutResultDateTime(ReadFileBytes(path));
  const std::size_t at = bytes.find("\nSimulation results");
  return at == std::string::npos ? std::string() : bytes.substr(at);
}

// Both copies come from the same example, and both runs use seed 77. The sweep's second scenario
// sets K to the value the model already holds, so its kept model should match the plain batch run
// exactly.
TEST(StudyTool, SweepRowOfTheModelsOwnValueEqualsABatchRunWithTheSameSeed) {
  BatchHome home;
  const std::string swept = home.CopyExample("single_population.mp", 50, "swept.mp");
  const std::string batch = home.CopyExample("single_population.mp", 50, "batch.mp");
  // "400:800:2" yields two scenarios: 400 first, then 800. --keep-models keeps each scenario's
  // model file next to the swept one, and --csv also prints the table to the output.
  const ProgramResult sweep = home.Run({"--sweep", swept, "K=400:800:2", "--keep-models", "--csv", "-RAN=77"});
  ASSERT_EQ(sweep.exitCode, 0) << sweep.output;
  ASSERT_EQ(home.Run({batch, "-RUN=YES", "-RAN=77"}).exitCode, 0);

  // The scenario K = 800 (the model's own value) kept its model with results: the same results.
  const std::string kept = home.Model("swept-Sweep-S2.mp");
  ASSERT_TRUE(fs::exists(kept));
  // Guards the equality below, which would pass trivially if both files had no results block.
  EXPECT_FALSE(ResultsBlock(batch).empty());
  EXPECT_EQ(ResultsBlock(kept), ResultsBlock(batch));

  // And the table's row says what the batch's results say, to the precision the model file
  // stores them with.
  TVostrel model;
  // Reads the batch model back and measures its stored results with default plot settings. This
  // gives one expected value per measure, in the order of MeasureNames().
  ASSERT_EQ(ReadModelFile(model, batch), 0);
  const std::vector<double> expected = MeasureValues(MeasureResults(model, TPlotSettings()));
  const std::vector<std::string> table = FileLines(home.Model("swept-Sweep.csv"));
  // One header line plus one row per scenario. The header starts with the swept parameter in its
  // NAME@population form.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].rfind("K@all,Threshold,IntervalExtinctionRisk,", 0), 0u);
  EXPECT_NE(sweep.output.find(table[2]), std::string::npos) << "--csv prints the table";
  std::vector<std::string> cells;
  // The appended comma lets the loop take the last cell as well. Each pass keeps the text before
  // the next comma, then erases through it, so empty cells survive: "800,,0.3," gives "800", "",
  // "0.3".
  std::string rest = table[2] + ",";
  for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
    cells.push_back(rest.substr(0, comma));
  // The row holds the parameter value, then one cell per measure.
  ASSERT_EQ(cells.size(), expected.size() + 1);
  EXPECT_EQ(cells[0], "800");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A measure with no value is written as an empty cell, not as "nan".
    if (std::isnan(expected[i])) {
      EXPECT_EQ(cells[i + 1], "") << MeasureNames()[i];
      continue;
    }
    // Relative tolerance with an absolute floor. An expected value of 2500 allows 0.25, while 0.03
    // allows 1e-4.
    const double tolerance = 1e-4 * std::max(1.0, std::fabs(expected[i]));
    EXPECT_NEAR(std::stod(cells[i + 1]), expected[i], tolerance) << MeasureNames()[i];
  }
}

// Each refusal must exit with 2 and print its message. The missing sweep and sensitivity tables
// show that no scenario ran before the refusal.
TEST(StudyTool, RefusalsExitBeforeAnyRunNamingTheParameter) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 10);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Cases in order: an unknown name; a population index the model lacks; a range whose third
  // value, 0:2:3 giving 0, 1, 2, leaves 0 to 1; a value that passes the range check but fails
  // model preparation; a population name the model lacks; a sweep with no parameter; and --change
  // given to a sweep.
  for (const Case& c : {Case{{"--sweep", model, "Carrying=1:2:2"}, "unknown parameter \"Carrying\""},
                        Case{{"--sweep", model, "K@7=1:2:2"}, "K@7: the model has no population 7"},
                        Case{{"--sweep", model, "Cat2Prob=0:2:3"}, "Cat2Prob@all: 2 is out of range (0 to 1)"},
                        Case{{"--sweep", model, "Rmax=0.5:1.5:2"}, "Rmax@all=0.5 is refused by model preparation"},
                        Case{{"--sensitivity", model, "KSD@Elsewhere"}, "the model has no population Elsewhere"},
                        Case{{"--sweep", model}, "--sweep needs at least one NAME=FROM:TO:COUNT"},
                        Case{{"--sweep", model, "K=1:2:2", "--change", "5%"}, "--change goes with --sensitivity"}}) {
    const ProgramResult r = home.Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(home.Model("single_population-Sweep.csv")));
    EXPECT_FALSE(fs::exists(home.Model("single_population-Sensitivity.csv")));
  }
}

// The first run claims a terminal and must print one progress line per scenario. The second run
// claims none, prints no progress, and writes SVG charts instead.
TEST(StudyTool, ProgressShowsTheScenariosDoneOnATerminalOnly) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 10);
  ProgramStart terminal;
  terminal.terminal = true;
  const ProgramResult shown = home.Run({"--sweep", model, "K=400:800:2"}, terminal);
  ASSERT_EQ(shown.exitCode, 0) << shown.output;
  EXPECT_NE(shown.output.find("Scenario 1/2 done (K@all=400)"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("Scenario 2/2 done (K@all=800)"), std::string::npos) << shown.output;
  const ProgramResult quiet = home.Run({"--sweep", model, "K=400:800:2", "-CHARTS=svg"});
  ASSERT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.output.find("Scenario"), std::string::npos) << quiet.output;

  // The charts of the measures the rows have (no harvest here), each against K.
  std::vector<std::string> charts;
  // home.Model("") is the model folder. Sorting follows because directory_iterator gives no order.
  for (const auto& entry : fs::directory_iterator(home.Model("")))
    if (entry.path().extension() == ".svg") charts.push_back(entry.path().filename().string());
  std::sort(charts.begin(), charts.end());
  const std::string p = "single_population-Sweep-";
  // Charts come only for the measures that have values in the rows. Their names join the table's
  // base name and the measure name.
  EXPECT_EQ(charts, (std::vector<std::string>{p + "ExpectedMinimumAbundance.svg", p + "FinalAbundance.svg",
                                              p + "FinalAbundanceHigh95.svg", p + "FinalAbundanceLow95.svg",
                                              p + "IntervalExtinctionRisk.svg", p + "TerminalExtinctionRisk.svg"}));
  // The chart title names the measure and the swept parameter with its population suffix.
  EXPECT_NE(ReadFileBytes(home.Model(p + "FinalAbundance.svg")).find("<title>FinalAbundance against K@all</title>"),
            std::string::npos);
}

// The model file and the configuration's own options keep their order in configArgs.
// NAME=FROM:TO:COUNT arguments go to studyParameters, wherever they stand among the options.
TEST(StudyTool, CommandLineSplitsModelParametersAndOptions) {
  const ToolOptions sweep =
      ParseToolOptions({"--sweep", "frog.mp", "K=1:2:3", "-RAN=4", "N0@2=1:5:2", "--workers", "2", "--keep-models"});
  EXPECT_EQ(sweep.error, "");
  EXPECT_EQ(sweep.tool, Tool::Sweep);
  EXPECT_EQ(sweep.configArgs, (std::vector<std::string>{"frog.mp", "-RAN=4"}));
  EXPECT_EQ(sweep.studyParameters, (std::vector<std::string>{"K=1:2:3", "N0@2=1:5:2"}));
  EXPECT_EQ(sweep.workers, 2u);
  EXPECT_TRUE(sweep.keepModels);

  // A sensitivity parameter may be a bare name, and "15%" becomes the fraction 0.15.
  const ToolOptions sensitivity = ParseToolOptions({"--sensitivity", "frog.mp", "K", "--change", "15%"});
  EXPECT_EQ(sensitivity.studyParameters, (std::vector<std::string>{"K"}));
  EXPECT_DOUBLE_EQ(sensitivity.change, 0.15);

  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Only the start of each error is checked, so a message may carry more after it. "100" without a
  // percent sign is refused like "0%" and "ten".
  for (const Case& c : {Case{{"--sensitivity", "f.mp", "--change", "0%"}, "--change needs a percentage above 0"},
                        Case{{"--sensitivity", "f.mp", "--change", "ten"}, "--change needs a percentage above 0"},
                        Case{{"--sensitivity", "f.mp", "--change", "100"}, "--change needs a percentage above 0"},
                        Case{{"f.mp", "--check", "--workers", "2"}, "--workers goes with --sweep or --sensitivity"},
                        Case{{"f.mp", "--keep-models"}, "--keep-models goes with --sweep or --sensitivity"},
                        Case{{"--sweep"}, "--sweep needs a value"}})
    EXPECT_EQ(ParseToolOptions(c.args).error.rfind(c.error, 0), 0u) << ParseToolOptions(c.args).error;
}

// The output folder is created before the run. --out then names the table, and the tornado chart
// takes its name from it: sens.csv gives sens-Tornado.svg.
TEST(StudyTool, SensitivityWritesItsRankedTableAndTornadoChart) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 30);
  const std::string out = home.Model("study/sens.csv");
  fs::create_directories(home.Model("study"));
  const ProgramResult r =
      home.Run({"--sensitivity", model, "Cat1Mult", "N0", "--change", "20%", "--out", out, "-CHARTS=svg"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<std::string> lines = FileLines(out);
  // The table has a header, the unchanged model as row 0, and one ranked row per parameter.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].rfind("0,model as saved,", 0), 0u);
  // N0 ranks first although Cat1Mult was named first.
  EXPECT_EQ(lines[2].rfind("1,N0@all,0.2,", 0), 0u);
  EXPECT_EQ(lines[3].rfind("2,Cat1Mult@all,0.2,", 0), 0u);
  EXPECT_NE(lines[3].find(",0,"), std::string::npos);
  const std::string svg = ReadFileBytes(home.Model("study/sens-Tornado.svg"));
  EXPECT_NE(svg.find("<title>Sensitivity of the expected minimum abundance</title>"), std::string::npos);
  EXPECT_NE(svg.find("N0@all"), std::string::npos);
  // A 20% change scales each parameter by 1 - 0.2 and 1 + 0.2.
  EXPECT_NE(r.output.find("Each parameter scaled by 0.8 and 1.2"), std::string::npos);
}

}  // namespace
}  // namespace vostrel::test
