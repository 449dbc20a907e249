// The stochastic growth tool and its options, on model files written by the model writer.

#include "app/tool_stochastic_growth.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/command_line.h"
#include "growth/growth_test_support.h"
#include "support/model_files.h"

namespace vostrel {
namespace {

// Each test gets its own fixture and so its own `dir`; the model files of one test never meet
// another's.
class GrowthToolTest : public ::testing::Test {
 protected:
  // Saves the four-stage model, with standard deviations of cv times each element and draws of
  // `dist`, as model.mp in the test's folder. Population 1 is named "Marsh" so the report's
  // heading can be checked for it. The writer must return 0.
  std::string Save(double cv, DistType dist) {
    auto model = test::GrowthModel(test::kFourStages, cv, [&](TVostrel& m) {
      m.Distrib = dist;
      m.PopList.Items(1).Name = "Marsh";
    }, dir.path());
    test::Messages quiet;
    const std::string path = dir.file("model.mp");
    EXPECT_EQ(test::SaveModelFile(*model, path, TYesNoPrompt::tyNo, true), 0);
    return path;
  }
  // Sets only the population and the steps, so every run uses the tool's default seed, which the
  // report gives as 1. The tool's return code comes back, and `text` is replaced by everything the
  // tool wrote.
  int Run(const std::string& path, int pop, int steps, bool csv, std::string& text) {
    TStochasticGrowthOptions o;
    o.Pop = pop;
    o.Steps = steps;
    std::ostringstream out;
    const int rc = StochasticGrowthTool(path, o, csv, out);
    text = out.str();
    return rc;
  }

  test::TempDir dir;
};

TEST_F(GrowthToolTest, TextReport) {
  const std::string path = Save(0.05, DistType::LogNorm);
  std::string text, again;
  test::Messages messages;
  ASSERT_EQ(Run(path, 1, 20000, false, text), 0);
  EXPECT_TRUE(messages.all.empty()) << messages.All();
  // rfind at position 0 holds only when the report begins with this heading.
  EXPECT_EQ(text.rfind("Stochastic growth rate of population 1 ('Marsh')\n", 0), 0u) << text;
  for (const char* item : {"lambda1 = ", "log lambda_s = ", "95% interval ", "lambda_s = ",
                           "log lambda1 - log lambda_s:", "time steps to double", "drew 20000 matrices with seed 1"})
    EXPECT_NE(text.find(item), std::string::npos) << item;
  EXPECT_EQ(text.find("WARNING"), std::string::npos);
  // The same seed gives the same report.
  ASSERT_EQ(Run(path, 1, 20000, false, again), 0);
  // Two runs with the same seed must give reports identical to the byte.
  EXPECT_EQ(text, again);
}

TEST_F(GrowthToolTest, LargeNoiseWarnsInTextAndCsv) {
  const std::string path = Save(0.5, DistType::Normal);
  std::string text, csv;
  ASSERT_EQ(Run(path, 1, 20000, false, text), 0);
  EXPECT_NE(text.find("WARNING: the small-noise approximation lies outside the simulation's 95% interval"),
            std::string::npos);
  ASSERT_EQ(Run(path, 1, 20000, true, csv), 0);
  // The CSV is a header line and one data row, with nothing after them. Equal counts of commas
  // mean as many cells as column names, since no cell may hold a comma.
  std::istringstream lines(csv);
  std::string header, row, extra;
  std::getline(lines, header);
  std::getline(lines, row);
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_EQ(header.rfind("Population,Lambda1,LogLambda1,Tau2,LogLambdaSApprox,LogLambdaS,Low95,High95,", 0), 0u);
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), std::count(row.begin(), row.end(), ','));
  // With CV 0.5 and normal draws, the last cell is 1, so the CSV carries the warning the text
  // shows.
  EXPECT_EQ(row.substr(row.size() - 2), ",1");
}

TEST_F(GrowthToolTest, ARunProjectedToZeroSaysWhatWasDrawn) {
  // A one-stage model with normal draws of CV 0.6 is truncated to 0 now and then, so a run of
  // 10000 steps ends when one matrix projects the population to zero.
  auto model = test::GrowthModel({{1.0}}, 0.6, [](TVostrel& m) { m.Distrib = DistType::Normal; }, dir.path());
  const std::string path = dir.file("zero.mp");
  ASSERT_EQ(test::SaveModelFile(*model, path, TYesNoPrompt::tyNo, true), 0);
  std::string text, csv;
  ASSERT_EQ(Run(path, 1, 10000, false, text), 0);
  EXPECT_NE(text.find(" of the 10000 matrices asked for, with seed 1: matrix "), std::string::npos) << text;
  EXPECT_EQ(text.find("drew 10000 matrices"), std::string::npos) << text;
  ASSERT_EQ(Run(path, 1, 10000, true, csv), 0);
  std::istringstream lines(csv);
  std::string header, row;
  std::getline(lines, header);
  std::getline(lines, row);
  std::map<std::string, std::string> cells;
  // The appended comma lets getline read an empty last cell. Names and cells are paired by
  // position, so a missing doubling time reads as "".
  std::istringstream h(header), r(row + ",");
  for (std::string name, cell; std::getline(h, name, ',') && std::getline(r, cell, ',');) cells[name] = cell;
  EXPECT_EQ(cells["DoublingTime"], "") << "no doubling time of a population gone";
  EXPECT_EQ(cells["Steps"], "10000");
  // Drawing stops at the matrix that projected to zero, so Drawn is below the 10000 steps asked
  // for, and the text names that matrix.
  EXPECT_LT(std::stoi(cells["Drawn"]), 10000);
  EXPECT_NE(text.find("matrix " + cells["Drawn"] + " projected the population to zero"), std::string::npos);
}

TEST_F(GrowthToolTest, BadInput) {
  const std::string path = Save(0.1, DistType::LogNorm);
  std::string text;
  {
    test::Messages messages;
    // Options that fail the tool's own check return 2, with the same message the options check
    // gives.
    EXPECT_EQ(Run(path, 3, 20000, false, text), 2);
    EXPECT_TRUE(messages.Has("Population 3 does not exist; the model has populations 1 to 1"));
  }
  {
    test::Messages messages;
    EXPECT_EQ(Run(path, 1, 10, false, text), 2);
    EXPECT_TRUE(messages.Has("At least 100 time steps are needed"));
  }
  {
    test::Messages messages;
    EXPECT_NE(Run(dir.file("absent.mp"), 1, 20000, false, text), 0);
    EXPECT_TRUE(messages.Has("Cannot open"));
  }
  {
    // Rmax below 1 for a scramble population: the model cannot be prepared.
    auto model = test::MakeModel(2, 1, dir.path());
    model->PopList.Items(1).DensDep = DDType::Logistic;
    model->PopList.Items(1).MaxR = "0.9";
    const std::string broken = dir.file("broken.mp");
    test::Messages messages;
    test::SaveModelFile(*model, broken, TYesNoPrompt::tyNo, true);
    // Messages left by the writer are dropped, so only the tool's are checked. A model that cannot
    // be prepared returns 1, not the 2 of bad options.
    messages.all.clear();
    EXPECT_EQ(Run(broken, 1, 20000, false, text), 1);
    EXPECT_TRUE(messages.Has("Invalid input: Rmax"));
  }
  // `text` holds only the last run's output, the broken model's, which must be empty.
  EXPECT_TRUE(text.empty());
}

TEST(GrowthToolOptionsTest, CommandLine) {
  const ToolOptions t = ParseToolOptions({"frog.mp", "--stochastic-growth", "--pop", "2", "--steps", "5000",
                                          "--seed", "4294967295", "--csv"});
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.tool, Tool::StochasticGrowth);
  EXPECT_EQ(t.pop, 2);
  EXPECT_EQ(t.steps, 5000);
  // 4294967295 is the largest seed that fits 32 bits; one more is refused below.
  EXPECT_EQ(t.seed, 4294967295u);
  EXPECT_TRUE(t.csv);
  // Without --steps, a run asks for 100000 time steps.
  EXPECT_EQ(ParseToolOptions({"frog.mp", "--stochastic-growth"}).steps, 100000);
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"frog.mp", "--stochastic-growth", "--steps", "0"}, "--steps needs a positive number of time steps"},
      {{"frog.mp", "--stochastic-growth", "--steps", "-5"}, "--steps needs a positive number of time steps"},
      {{"frog.mp", "--stochastic-growth", "--steps", "1e5"}, "--steps needs a positive number of time steps"},
      {{"frog.mp", "--stochastic-growth", "--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"frog.mp", "--eigen", "--steps", "500"}, "--steps goes with --stochastic-growth"},
      {{"frog.mp", "--seed", "3"}, "--seed goes with --stochastic-growth"},
  };
  // The last argument tells the cases apart in a failure: a non-positive or non-integer step
  // count, a seed too large, or --steps or --seed without --stochastic-growth.
  for (const auto& c : cases) EXPECT_EQ(ParseToolOptions(c.args).error, c.error) << c.args.back();
}

}  // namespace
}  // namespace vostrel
