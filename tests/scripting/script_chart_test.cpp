// The chart a script asks for: the very document the chart tool writes for the same saved run,
// kind and choices, and refusals that name the argument at fault.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tool_chart.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "scripting/script_chart.h"
#include "scripting/script_error.h"
#include "scripting/script_model.h"
#include "scripting/script_parameters.h"
#include "scripting/script_run.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::ExamplePath;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// The fen skink run with a fixed seed, saved with its results.
class ScriptChartTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The example is copied into the temporary folder,
  // run with 40 replications and seed 17, and saved as run.mp. Because dir_ and saved_ are static,
  // every test and ToolChart read this one saved run instead of running the model again.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const std::string source = dir_->file("fen_skink.mp");
    WriteFileBytes(source, ReadFileBytes(ExamplePath("fen_skink.mp")));
    auto model = TScriptModel::Load(source, false);
    SetScriptParameter(*model, "replications", {}, 40.0);
    TScriptRunOptions options;
    options.Seed = 17;
    RunScriptModel(*model, options);
    saved_ = dir_->file("run.mp");
    model->Save(saved_, true);
  }
  static void TearDownTestSuite() { delete dir_; }

  // Each call writes over the same tool.svg and returns its bytes. A non-zero return from
  // ChartTool fails the expectation, and the caller then asserts that the text is not empty.
  std::string ToolChart(const std::string& kind, int index, const TStageChoice& stages) {
    const std::string out = dir_->file("tool.svg");
    EXPECT_EQ(ChartTool(saved_, kind, index, out, TChartColors(), stages), 0) << kind;
    return ReadFileBytes(out);
  }

  static TempDir* dir_;
  static std::string saved_;
  test::MessageCapture capture_;
};

TempDir* ScriptChartTest::dir_ = nullptr;
std::string ScriptChartTest::saved_;

TEST_F(ScriptChartTest, TheDocumentIsTheChartToolsFile) {
  struct Case {
    std::string kind;
    // An index of -1 is given where the kind is used without one. Stage, row and column stay 0
    // except for VitalRates and DensityDependenceInVitalRates.
    int index, stage, row, column;
  };
  const std::vector<Case> cases = {
      {"Trajectory", -1, 0, 0, 0},
      {"IntervalExtinctionRisk", -1, 0, 0, 0},
      {"32", -1, 0, 0, 0},  // by number: terminal extinction risk
      {"TimeToExtinction", 2, 0, 0, 0},
      {"Stages", 1, 0, 0, 0},
      {"Trajectory", 2, 0, 0, 0},
      {"StableDistribution", 1, 0, 0, 0},
      {"DensityDependenceInR", -1, 0, 0, 0},
      {"VitalRates", -1, 2, 0, 0},
      {"DensityDependenceInVitalRates", -1, 0, 2, 1},
      {"SensitivityAndElasticity", -1, 0, 0, 0},
  };
  // The model is loaded once from the saved run and shared by every case, so one chart's drawing
  // could change what the next case sees.
  auto model = TScriptModel::Load(saved_, false);
  for (const Case& c : cases) {
    // The stage, row and column go to the tool as a TStageChoice and to the script as the request,
    // in the same order, so both sides draw the same choice.
    const std::string tool = ToolChart(c.kind, c.index, {c.stage, c.row, c.column});
    ASSERT_FALSE(tool.empty()) << c.kind;
    const TScriptChartRequest request{c.kind, c.index, c.stage, c.row, c.column};
    // The script's SVG must equal the tool's file byte for byte when both use the plot settings of
    // the same saved document.
    EXPECT_EQ(ScriptChartSvg(model->Model(), model->Document().PlotSettings(), request), tool) << c.kind << " " << c.index;
    // Asked twice, the chart is the same: drawing leaves the model's settings as they were.
    EXPECT_EQ(ScriptChartSvg(model->Model(), model->Document().PlotSettings(), request), tool) << c.kind;
  }
}

TEST_F(ScriptChartTest, RefusalsNameTheArgument) {
  struct Case {
    std::string kind;
    int index, stage, row, column;
    std::string text;
  };
  // Each text is matched as a substring of the message. A kind close to a real one is refused as
  // unknown, and so is a stage given with Trajectory. Row 2 with column 0 is refused because both
  // parts of the element are needed.
  const std::vector<Case> cases = {
      {"Trajectories", -1, 0, 0, 0, "Unknown kind \"Trajectories\" for a chart; the result kinds are"},
      {"SimulationTrajectories", -1, 0, 0, 0, "Unknown kind"},
      {"Trajectory", 9, 0, 0, 0, "Index 9 is out of range for Trajectory"},
      {"Trajectory", -4, 0, 0, 0, "index -4 is out of range"},
      {"Trajectory", -1, 2, 0, 0, "stage goes with VitalRates or AverageStageAbundances"},
      {"VitalRates", -1, 9, 0, 0, "stage 9 is out of range: the model has stages 1 to"},
      {"DensityDependenceInVitalRates", -1, 0, 9, 1, "element 9,1 is out of range"},
      {"DensityDependenceInVitalRates", -1, 0, 2, 0, "element: row and column"},
  };
  auto model = TScriptModel::Load(saved_, false);
  for (const Case& c : cases) {
    try {
      // This call passes no plot settings, unlike the calls in the first test.
      ScriptChartSvg(model->Model(), {c.kind, c.index, c.stage, c.row, c.column});
      ADD_FAILURE() << "no error for " << c.kind;
    } catch (const EScriptError& e) {
      // Every refusal here is a Value error. Asking for results that do not exist is a Run error
      // instead.
      EXPECT_EQ(e.Kind(), TScriptErrorKind::Value) << c.kind;
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
    }
  }
}

TEST_F(ScriptChartTest, AResultKindWithoutResultsCannotBeShown) {
  // A fresh copy of the example that was never run, so it holds no results.
  const std::string plain = dir_->file("plain.mp");
  WriteFileBytes(plain, ReadFileBytes(ExamplePath("fen_skink.mp")));
  auto model = TScriptModel::Load(plain, false);
  try {
    ScriptChartSvg(model->Model(), {"Trajectory"});
    ADD_FAILURE() << "no error";
  } catch (const EScriptError& e) {
    EXPECT_EQ(e.Kind(), TScriptErrorKind::Run);
    EXPECT_NE(std::string(e.what()).find("no simulation results"), std::string::npos) << e.what();
  }
  // A display needs no run.
  EXPECT_NE(ScriptChartSvg(model->Model(), {"StableDistribution"}).find("<svg"), std::string::npos);
}

// The flag starts false, so the test fails if Trajectory is missing or if it is listed as not
// needing results. SimulationTrajectories must not be a code, which matches its refusal as an
// unknown kind above.
TEST(ScriptChartKinds, EveryKindOnceWithItsTitleAndWhetherItNeedsAResult) {
  const std::vector<TScriptChartKind> kinds = ScriptChartKinds();
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.front().Code, "DensityDependenceInR");
  EXPECT_FALSE(kinds.front().NeedsResults);
  bool trajectory = false;
  for (const TScriptChartKind& k : kinds) {
    EXPECT_FALSE(k.Title.empty()) << k.Code;
    EXPECT_NE(k.Code, "SimulationTrajectories");
    if (k.Code == "Trajectory") trajectory = k.NeedsResults;
    if (k.Code == "RateOfIncrease") {
      EXPECT_EQ(k.Title, "Rate of increase");  // a kind without a title of its own
    }
  }
  EXPECT_TRUE(trajectory);
}

}  // namespace
}  // namespace vostrel
