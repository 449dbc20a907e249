// What a sensitivity study writes into the models it runs, read back from the models it keeps:
// every kind of study parameter, regional and local, scaled exactly once by 1 - change and
// 1 + change, in files named by their parameter; parameters that cannot take the change are
// left out with a notice, and whole numbers are rounded as documented.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "model/vostrel.h"
#include "scenario/scenario_runner.h"
#include "scenario/scenario_study.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// An example, with two replications and `edit`, saved in `dir`.
std::string Small(const TempDir& dir, const std::string& example, const std::function<void(TVostrel&)>& edit = {}) {
  TVostrel model;
  EXPECT_EQ(ReadModelFile(model, ExamplePath(example)), 0) << example;
  model.MaxRep = 2;
  if (edit) edit(model);
  model.SetAllVitalChange(true);
  const std::string path = dir.file(example);
  EXPECT_EQ(SaveModelFile(model, path, TYesNoPrompt::tyNo), 0) << example;
  return path;
}

std::vector<TScenarioParameter> Parse(const TVostrel& model, const std::vector<std::string>& names) {
  std::vector<TScenarioParameter> parameters;
  std::string error;
  EXPECT_TRUE(ParseSensitivityParameters(names, model, parameters, error)) << error;
  return parameters;
}

// The values of `text` in the model file at `path`.
std::vector<double> ValuesIn(const std::string& path, const std::string& text) {
  TVostrel model;
  EXPECT_EQ(ReadModelFile(model, path), 0) << path;
  TScenarioParameter p;
  std::string error;
  EXPECT_TRUE(ParseScenarioParameter(text, model, p, error)) << error;
  return ParameterValues(model, p);
}

TEST(SensitivityKeptModels, EveryParameterKindIsScaledExactlyOnce) {
  struct Case {
    const char* example;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      // A regional drought (its probability is the model's) and a local epidemic.
      {"catastrophes.mp", {"N0", "K", "Rmax", "RelFec", "RelSur", "RelVarFec", "RelVarSur", "Cat1Prob", "Cat2Prob@1",
                           "Cat1Mult", "Cat2Mult@2"}},
      {"distance_functions.mp", {"DispA", "DispB", "DispC", "DispDmax", "CorrA", "CorrB", "CorrC", "KSD@1"}},
      {"management.mp", {"Harvest", "Introduction"}},
      {"matrices_and_properties.mp", {"Matrix[1,2]@all"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    TempDir dir;
    TScenarioRunner runner(Small(dir, c.example), {"3", 1});
    std::string error;
    ASSERT_TRUE(runner.Load(error)) << error;
    if (std::string(c.example) == "catastrophes.mp") {
      ASSERT_GE(runner.Base().Pops, 2) << "a regional value shared";
    }
    const std::vector<TScenarioParameter> parameters = Parse(runner.Base(), c.names);
    TStudyProgress keep;
    keep.KeepFolder = dir.path();
    keep.KeepBase = "kept";
    const TSensitivityResult r = RunSensitivity(runner, parameters, 0.1, keep);
    ASSERT_TRUE(r.Complete) << r.Error;
    ASSERT_EQ(r.Rows.size(), parameters.size()) << (r.Notices.empty() ? "" : r.Notices[0]);
    for (const TScenarioParameter& p : parameters) {
      SCOPED_TRACE(p.Text());
      const std::vector<double> base = ParameterValues(runner.Base(), p);
      ASSERT_FALSE(base.empty());
      for (const auto& [side, factor] : {std::pair{"Low", 0.9}, std::pair{"High", 1.1}}) {
        const std::string kept = dir.file("kept-" + p.FileStem() + "-" + side + ".mp");
        ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
        const std::vector<double> values = ValuesIn(kept, p.Text());
        ASSERT_EQ(values.size(), base.size());
        for (std::size_t i = 0; i < base.size(); ++i) {
          const double expected = base[i] * factor;
          const double tolerance = p.Spec->Whole || p.Spec->Name == std::string("Introduction")
                                       ? 0.5
                                       : 1e-5 * std::max(1.0, std::fabs(expected));
          EXPECT_NEAR(values[i], expected, tolerance) << side << " target " << i << " of " << base[i];
        }
      }
    }
  }
}

TEST(SensitivityKeptModels, KeptModelsAreNamedByTheirRankedRow) {
  TempDir dir;
  TScenarioRunner runner(Small(dir, "single_population.mp"), {"3", 1});
  std::string error;
  ASSERT_TRUE(runner.Load(error)) << error;
  TStudyProgress keep;
  keep.KeepFolder = dir.path();
  keep.KeepBase = "s";
  const TSensitivityResult r = RunSensitivity(runner, Parse(runner.Base(), {"Cat1Mult", "RelFec", "N0@1"}), 0.1, keep);
  ASSERT_TRUE(r.Complete) << r.Error;
  for (const TSensitivityRow& row : r.Rows)
    for (const char* side : {"Low", "High"})
      EXPECT_TRUE(std::filesystem::exists(dir.file("s-" + row.Parameter.FileStem() + "-" + side + ".mp")))
          << row.Parameter.Text();
  EXPECT_TRUE(std::filesystem::exists(dir.file("s-N0@1-High.mp")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("s-P1-Low.mp")));
}

TEST(SensitivityKeptModels, AParameterThatCannotTakeTheChangeIsLeftOutWithANotice) {
  TempDir dir;
  // Rmax 1.05 scaled by 0.9 is below 1, which preparation refuses.
  TScenarioRunner runner(Small(dir, "single_population.mp", [](TVostrel& m) { m.PopList.Items(1).MaxR = "1.05"; }),
                         {"3", 1});
  std::string error;
  ASSERT_TRUE(runner.Load(error)) << error;
  const TSensitivityResult r = RunSensitivity(runner, Parse(runner.Base(), {}), 0.1, {});
  EXPECT_FALSE(r.Refused) << r.Error;
  ASSERT_TRUE(r.Complete) << r.Error;
  for (const TSensitivityRow& row : r.Rows) EXPECT_NE(row.Parameter.Text(), "Rmax@all");
  EXPECT_EQ(r.Rows.size(), Parse(runner.Base(), {}).size() - 1);
  ASSERT_FALSE(r.Notices.empty());
  EXPECT_EQ(r.Notices[0].rfind("Rmax@all is left out: ", 0), 0u) << r.Notices[0];
  // With nothing left the study is refused with the reason.
  const TSensitivityResult none = RunSensitivity(runner, Parse(runner.Base(), {"Rmax"}), 0.1, {});
  EXPECT_TRUE(none.Refused);
  EXPECT_FALSE(none.Error.empty());
}

}  // namespace
}  // namespace vostrel::test
