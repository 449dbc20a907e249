// The shipped dispersal example runs without overflow (examples show good practice); the
// model it was before, with one population growing without limit, is kept as a fixture and
// still reports the overflow.

#include <gtest/gtest.h>

#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "run_test_support.h"

namespace vostrel::test {
namespace {

TEST(ExampleOverflow, TheDispersalExampleRunsCleanlyAndTheFixtureOverflows) {
  const struct {
    std::string path;
    bool overflows;
  } cases[] = {
      {ExamplePath("metapopulation_dispersal.mp"), false},
      {std::string(VOSTREL_FIXTURES) + "/modelfile/overflowing_metapopulation.mp", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto model = std::make_unique<TVostrel>(TestCapacity(20, 8, 5, 200, 2000, 50));
    TDocument document(*model);
    ASSERT_EQ(Input_Data(document, c.path, false, "", false), 0);
    model->MaxRep = 10;
    RunCapture capture;
    EXPECT_TRUE(RunModel(*model));
    EXPECT_EQ(capture.Has("Overflow error"), c.overflows) << capture.All();
  }
}

}  // namespace
}  // namespace vostrel::test
