// The check and eigen tools of the program, on model files written by the model writer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "app/tool_check.h"
#include "app/tool_eigen.h"

#include "engine_prep/prep_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"
#include "util/filenames.h"

namespace vostrel {
namespace {

class ToolsTest : public ::testing::Test {
 protected:
  // Writes a two-population model of the 2 x 2 example after `change`.
  std::string Save(const std::function<void(TVostrel&)>& change = {}) {
    auto model = test::MakeModel(2, 2, dir.path());
    if (change) change(*model);
    test::Messages quiet;
    const std::string path = dir.file("model.mp");
    EXPECT_EQ(test::SaveModelFile(*model, path, TYesNoPrompt::tyNo, true), 0);
    return path;
  }

  test::TempDir dir;
};

TEST_F(ToolsTest, CheckOfAModelThatCanBeSimulated) {
  const std::string path = Save();
  std::ostringstream out;
  EXPECT_EQ(CheckTool(path, out), 0);
  EXPECT_EQ(test::TextLines(out.str()), std::vector<std::string>{"Model can be simulated: " + path + " (0 messages)"});
}

TEST_F(ToolsTest, CheckPrintsEveryMessage) {
  // A repair while reading (a warning) and a fatal problem of preparation.
  const std::string path = Save([](TVostrel& m) {
    m.StMat[1](2, 2) = 1.5;
    m.PopList.Items(2).DensDep = DDType::Logistic;
    m.PopList.Items(2).MaxR = "0.9";
  });
  std::ostringstream out;
  EXPECT_EQ(CheckTool(path, out), 1);
  EXPECT_EQ(test::TextLines(out.str()), (std::vector<std::string>{
                                  "Stage matrix 1: A survival (a stage matrix element multiplied by its constraint) "
                                  "cannot be greater than one.",
                                  "Invalid input: Rmax (2): Rmax of population 2 (Pop 2) is \"0.9\", below 1, the "
                                  "least it may be",
                                  "Model cannot be simulated: " + path + " (2 messages)",
                              }));
}

// A run needs the model's user library: a library that cannot be found is named, with every
// place it was looked for, and the model cannot be simulated.
TEST_F(ToolsTest, CheckOfAModelWhoseUserLibraryIsMissing) {
  const std::string path = Save([](TVostrel& m) {
    test::Messages quiet;
    m.SetPopSpecificDD(false);
    m.SetUserDllFilename("absent-userdd.so");
    m.SetDDforAllPop(DDType::UserDefined);
    for (int p = 1; p <= m.Pops; ++p) m.PopList.Items(p).DensDep = DDType::UserDefined;
  });
  std::ostringstream out;
  EXPECT_EQ(CheckTool(path, out), 1);
  const std::vector<std::string> lines = test::TextLines(out.str());
  ASSERT_EQ(lines.size(), 2u) << out.str();
  EXPECT_EQ(lines[0], "Cannot find user dll \"absent-userdd.so\" (looked for \"" + dir.file("absent-userdd.so") + "\", \"" +
                          MergeDirAndFilename(ProgramDir(), "absent-userdd.so") + "\" and \"" +
                          MergeDirAndFilename(GetCurrentDir(), "absent-userdd.so") + "\")");
  EXPECT_EQ(lines[1], "Model cannot be simulated: " + path + " (1 message)");
}

TEST_F(ToolsTest, CheckRefusesNegativeDispersalAndACorrelationBeyondOne) {
  const std::string path = Save([](TVostrel& m) {
    m.RMig.Set(1, 2, -0.25f);
    m.Corr.Set(2, 1, 2.0f);
  });
  std::ostringstream out;
  EXPECT_EQ(CheckTool(path, out), 1);
  EXPECT_EQ(test::TextLines(out.str()),
            (std::vector<std::string>{
                "Pop.2: ERROR!!: Negative dispersal rate: the rate from population 2 to population 1 is -0.25",
                "Error in Correlation Matrix: the correlation of populations 2 and 1 is 2.0; a correlation lies between "
                "-1 and 1",
                "Model cannot be simulated: " + path + " (2 messages)",
            }));
}

TEST_F(ToolsTest, CheckOfAFileThatCannotBeRead) {
  const std::string path = dir.file("absent.mp");
  std::ostringstream out;
  EXPECT_EQ(CheckTool(path, out), 2);
  EXPECT_EQ(test::TextLines(out.str()),
            (std::vector<std::string>{"Cannot open " + path, "Model not read: " + path + " (1 message)"}));
}

TEST_F(ToolsTest, EigenReportOfAPopulation) {
  const std::string path = Save([](TVostrel& m) { m.PopList.Items(2).InitAbund = "1000"; });
  std::ostringstream text, csv;
  EXPECT_EQ(EigenTool(path, 2, false, text), 0);
  EXPECT_EQ(EigenTool(path, 2, true, csv), 0);
  const std::vector<std::string> t = test::TextLines(text.str()), c = test::TextLines(csv.str());
  ASSERT_GT(t.size(), 10u);
  EXPECT_EQ(t[0], "Eigenanalysis for population 2 ('Pop 2')");
  EXPECT_NE(std::find(t.begin(), t.end(), "Growth rate (lambda)= 1.2000  (approximate)"), t.end());
  ASSERT_GT(c.size(), 10u);
  EXPECT_EQ(c[0], "\"Eigenanalysis for population 2 ('Pop 2')\"");
  EXPECT_NE(std::find(c.begin(), c.end(), "Growth rate (lambda)=,1.2000,(approximate)"), c.end());
}

TEST_F(ToolsTest, EigenToolRefusals) {
  const std::string path = Save();
  test::Messages messages;
  std::ostringstream out;
  EXPECT_EQ(EigenTool(path, 3, false, out), 2);
  EXPECT_EQ(EigenTool(dir.file("absent.mp"), 1, false, out), 2);
  EXPECT_TRUE(out.str().empty());
  ASSERT_EQ(messages.all.size(), 2u);
  EXPECT_EQ(messages.all[0], "Population 3 does not exist; the model has populations 1 to 2");
  EXPECT_EQ(messages.all[1], "Cannot open " + dir.file("absent.mp"));
}

}  // namespace
}  // namespace vostrel
