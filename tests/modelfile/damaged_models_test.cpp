// Every example model damaged in a fixed, seeded way (cut short, a line deleted or doubled,
// numbers no reader should take, counts that disagree with what follows): the reader ends
// with one of its own messages and codes, or passes a conversion error to its caller, and
// never crashes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "model/vostrel.h"
#include "modelfile/example_models.h"
#include "modelfile/modelfile_test_support.h"
#include "modelfile/result_codes.h"
#include "support/damaged_models.h"
#include "support/model_files.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// The texts that follow "File not loaded: " (by their start: some name a version or a line).
const char* const kNotLoadedMessages[] = {
    "Not an input file",
    "This model is designed for QUARN Fenlow: Dravix",
    "Cannot import from version ",
    "Too many populations",
    "Boolean error",
    "Invalid Number of Stages",
    "Too many Stages",
    "Invalid catastrophe extent",
    "Invalid distribution type",
    "Invalid \"WhenBelow\" type",
    "Invalid \"Uncorrelated parameters\" type",
    "Error in reading input data",
    "Error in migration",
    "Error in correlation",
    "Error reading stage matrix",
    "Error reading stage matrices",
    "Error reading st.dev. matrix",
    "Error reading standard deviations matrix",
    "Error reading constraints matrix",
    "Error: too many management actions",
    "Error reading stage data",
};

bool IsNotLoadedMessage(const std::string& text) {
  const std::string prefix = "File not loaded: ";
  if (text.rfind(prefix, 0) != 0) return false;
  for (const char* message : kNotLoadedMessages)
    if (text.compare(prefix.size(), std::string(message).size(), message) == 0) return true;
  return false;
}

bool IsResultsMessage(const std::string& text) {
  return text.rfind("Error in loading results from file: ", 0) == 0 ||
         text == "Only input data can be loaded (too many replications)" ||
         text == "Only input data can be loaded (duration too large)";
}

TEST(DamagedModels, EveryDamageEndsInTheReadersOwnMessageAndCode) {
  TempDir dir;
  for (const std::string& name : TemporalDataFiles()) fs::copy_file(ExamplePath(name), dir.file(name));
  const std::string path = dir.file("damaged.mp");
  auto model = NewModel();
  // A fixed sample of a quarter of the damaged versions keeps the sweep quick.
  std::mt19937 sample(5);
  int failures = 0, conversions = 0;
  for (const ExampleModel& example : ExampleModels()) {
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(ExamplePath(example.file)));
    for (const DamagedModel& damaged : DamagedVersions(lines, 20261213)) {
      if (sample() % 4 != 0) continue;
      SCOPED_TRACE(example.file + ", " + damaged.what);
      WriteFileBytes(path, JoinLines(damaged.lines));
      Messages messages;
      int code = -1;
      try {
        code = ReadModelFile(*model, path);
      } catch (const Exception& e) {
        // A field that cannot be converted: the error passes to the caller, unreported.
        ++conversions;
        EXPECT_EQ(model->State, StateType::NoData) << e.what();
        EXPECT_FALSE(messages.Has("File not loaded")) << messages.All();
        continue;
      }
      int notLoaded = 0;
      for (const std::string& text : messages.texts) {
        if (text.rfind("File not loaded", 0) == 0) {
          ++notLoaded;
          EXPECT_TRUE(IsNotLoadedMessage(text)) << text;
        }
      }
      switch (code) {
        case kReadNotModelFile:
        case kReadTooManyPopulations:
        case kReadModelError:
          ++failures;
          EXPECT_EQ(notLoaded, 1) << messages.All();
          EXPECT_EQ(model->State, StateType::NoData);
          break;
        case kReadResultsError:
        case kReadResultsTooManyReplications:
        case kReadResultsDurationTooLarge:
          EXPECT_EQ(notLoaded, 0) << messages.All();
          EXPECT_TRUE(std::any_of(messages.texts.begin(), messages.texts.end(), IsResultsMessage)) << messages.All();
          EXPECT_NE(model->State, StateType::SimResult);
          break;
        case kReadOk:
        case kReadTooManyStageMatrices:
        case kReadTooManyStdDevMatrices:
          EXPECT_EQ(notLoaded, 0) << messages.All();
          break;
        default:
          ADD_FAILURE() << "code " << code << ": " << messages.All();
      }
    }
  }
  // The damage reaches both ways of failing.
  EXPECT_GT(failures, 250);
  EXPECT_GT(conversions, 0);
}

}  // namespace
}  // namespace vostrel::test
