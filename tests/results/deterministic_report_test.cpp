// The report header of a deterministic run, after a real run of the model (which counts its
// one replication), and of a model before any run.
#include <gtest/gtest.h>

#include "engine/preparation/preparation.h"
#include "results_test_support.h"

namespace vostrel::test {
namespace {

TEST(DeterministicReport, HeaderAfterARunSaysDeterministic) {
  auto model = MakeModel({{1.1}}, 1, {50}, 8, 0);
  RunCapture capture;
  ASSERT_TRUE(RunModel(*model)) << capture.All();
  ASSERT_EQ(model->Replication, 1);
  EXPECT_EQ(ReportOf(*model, pTraj)[8], "Deterministic simulation;  Duration = 8");
  EXPECT_EQ(ReportOf(*model, pTraj, 0, true)[8], "\"Deterministic simulation;  Duration = 8\"");

  // A stochastic run of one replication counts it.
  auto stochastic = MakeModel({{1.1}}, 1, {50}, 8, 1);
  ASSERT_TRUE(RunModel(*stochastic)) << capture.All();
  EXPECT_EQ(ReportOf(*stochastic, pTraj)[8], "    1 replications;  Duration = 8");
}

// A display before any run has no result date, and nothing was simulated: the header says so,
// and what kind of model it is, never a zero date or "Deterministic simulation" for a
// stochastic one.
TEST(DeterministicReport, HeaderBeforeAnyRunSaysWhatTheModelIsAndThatItWasNotRun) {
  const struct {
    int replications;
    const char* line;
  } cases[] = {
      {0, "Deterministic model, not run yet;  Duration = 8"},
      {25, "Stochastic model of 25 replications, not run yet;  Duration = 8"},
  };
  for (const auto& c : cases) {
    // The display of a population's matrix needs no results.
    auto model = MakeModel({{0.0, 2.0}, {0.5, 0.6}}, 1, {50, 20}, 8, c.replications);
    Convert(*model, model->Filename());  // prepared, as a model is when it is shown
    ASSERT_EQ(model->State, StateType::InputD);
    const std::vector<std::string> lines = ReportOf(*model, pPopMat, 1);
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], "RERAZORULATION MODEL results; not run yet");
    EXPECT_EQ(lines[8], c.line);
    for (const std::string& line : lines) EXPECT_EQ(line.find("00/00/0000"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vostrel::test
