// The tail after the model part: preparation of the read model, and what becomes of a results
// block (its header checks; a block that cannot be read is refused and the model kept). The
// content of the block is tested with the results (tests/results).

#include <gtest/gtest.h>

#include "model/vostrel.h"
#include "modelfile/modelfile_test_support.h"
#include "modelfile/preparation_seam.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

class ResultsTail : public ::testing::Test {
 protected:
  // single_population.mp with `tail` in place of its closing line.
  std::string WriteWithTail(const std::vector<std::string>& tail) {
    // Drops the example's closing line and appends the tail, so each test reads the same model
    // followed by its own results part.
    std::vector<std::string> lines = SplitLines(ReadFileBytes(ExamplePath("single_population.mp")));
    lines.pop_back();
    lines.insert(lines.end(), tail.begin(), tail.end());
    WriteFileBytes(dir_.file("r.mp"), JoinLines(lines));
    return dir_.file("r.mp");
  }
  TempDir dir_;
};

TEST_F(ResultsTail, ModelWithoutResultsIsPrepared) {
  std::vector<std::string> prepared, checked;
  // The hooks record each call. Preparation receives the file name once, and the stage check is
  // called once per stage matrix, 1 to 3 for this example.
  SetModelPreparation([&](TVostrel&, const std::string& filename) { prepared.push_back(filename); });
  SetStageCheck([&](TVostrel&, int sMat) { checked.push_back(std::to_string(sMat)); });
  auto model = NewModel();
  const std::string path = ExamplePath("matrices_and_properties.mp");
  EXPECT_EQ(ReadModelFile(*model, path, true), 0);
  // The hooks are cleared at once so later tests read without them.
  SetModelPreparation(nullptr);
  SetStageCheck(nullptr);
  EXPECT_EQ(prepared, std::vector<std::string>{path});
  EXPECT_EQ(checked, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(model->State, StateType::InputD);
  EXPECT_TRUE(model->InputChanged);
  EXPECT_EQ(model->Filename(), path);
  EXPECT_FLOAT_EQ(model->DnLevel, 100.0f);
  EXPECT_FLOAT_EQ(model->UpLevel, 5000.5f);
}

TEST_F(ResultsTail, ModelWithSkippedMatricesIsNotPrepared) {
  int prepared = 0;
  SetModelPreparation([&](TVostrel&, const std::string&) { ++prepared; });
  CapacityLimits limits = ModelFileCapacity();
  // Two matrices are fewer than the example's three, so reading stops with code 11, preparation
  // never runs and the model holds no data.
  limits.MaxMats = 2;
  auto model = NewModel(limits);
  Messages messages;
  EXPECT_EQ(ReadModelFile(*model, ExamplePath("matrices_and_properties.mp"), true), 11);
  SetModelPreparation(nullptr);
  EXPECT_EQ(prepared, 0);
  EXPECT_EQ(model->State, StateType::NoData);
}

TEST_F(ResultsTail, ResultsBlockCutShortIsRefusedAndTheModelKept) {
  Messages messages;
  auto model = NewModel();
  const std::string path =
      WriteWithTail({"Simulation results 01/02/2024  10:11:12", "5 replications", " Mean  StDev Min Max", "-End of file-"});
  // The stamp is read before the block fails, so the date and time stay set. The refused block
  // gives code 6 and one message, while the model part stays loaded as input data.
  EXPECT_EQ(ReadModelFile(*model, path, true), 6);
  EXPECT_EQ(messages.All(), "Error in loading results from file: " + path + "\n");
  EXPECT_EQ(model->ResultDate.str(), "01/02/2024");
  EXPECT_EQ(model->ResultTime.str(), "10:11:12");
  EXPECT_EQ(model->State, StateType::InputD);
  EXPECT_TRUE(model->InputChanged);
  EXPECT_EQ(model->Title, "Single population with scramble density dependence");
}

TEST_F(ResultsTail, ResultsBeyondTheCapacityAreSkipped) {
  Messages messages;
  auto model = NewModel();
  // 5000 replications exceed the capacity, so the block is skipped with code 9 and the model is
  // kept as input.
  EXPECT_EQ(ReadModelFile(*model, WriteWithTail({"Simulation results 01/02/2024 10:11:12", "5000 replications"}), true),
            9);
  EXPECT_EQ(messages.All(), "Only input data can be loaded (too many replications)\n");
  EXPECT_EQ(model->State, StateType::InputD);
}

TEST_F(ResultsTail, ResultsThatCannotBeReadAtAll) {
  struct Case {
    std::vector<std::string> tail;
    int code;
    const char* date;
  } cases[] = {
      {{"Simulation results short"}, 6, "00/00/0000"},       // a short stamp; the file ends
      {{"Simulation results 01/02/2024 10:11:12", "many"}, 6, "01/02/2024"},
      {{"-End of file-"}, 0, "00/00/0000"},
      {{"Simulation result 01/02/2024 10:11:12"}, 0, "00/00/0000"},  // not the results key
  };
  // A results key whose stamp is too short, or whose block cannot be read, gives 6. The end marker
  // or a misspelt key gives 0. The date stays 00/00/0000 unless a stamp was read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail[0]);
    Messages messages;
    auto model = NewModel();
    EXPECT_EQ(ReadModelFile(*model, WriteWithTail(c.tail), true), c.code);
    EXPECT_EQ(model->ResultDate.str(), c.date);
    // The error message appears exactly when the code is 6.
    EXPECT_EQ(messages.Has("Error in loading results from file: "), c.code == 6);
    EXPECT_EQ(model->State, StateType::InputD);
  }
}

}  // namespace
}  // namespace vostrel::test
