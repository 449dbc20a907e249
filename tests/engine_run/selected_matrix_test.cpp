// The run leaves the stage matrix of the population it simulated last selected in the model
// (SMI), as every population of a time step selects its own matrix.
#include <gtest/gtest.h>

#include "engine_run/run_test_support.h"

namespace vostrel {
namespace {

TEST(SelectedMatrix, EveryPopulationOfATimeStepSelectsItsMatrix) {
  auto model = test::MakeModel({{1.0}}, 3, {20}, 4, 0);
  model->SMats = 3;
  for (int k = 2; k <= 3; ++k) model->StMat[std::size_t(k)][1][1] = 1.0;
  model->PopList.Items(1).Matrix = 3;
  model->PopList.Items(2).Matrix = 1;
  model->PopList.Items(3).Matrix = 2;
  test::RunCapture capture;
  std::vector<int> seen;
  ASSERT_TRUE(test::RunModel(*model, "1", [&](uint32_t, uint32_t) {
    seen.push_back(model->SMI);
    return true;
  })) << capture.All();
  EXPECT_EQ(seen, std::vector<int>(4, 2)) << "after every step: the matrix of population 3";
  EXPECT_EQ(model->SMI, 2);
}

}  // namespace
}  // namespace vostrel
