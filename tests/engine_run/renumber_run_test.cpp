// A model with its populations renumbered is the same model: its runs give each population the
// same distribution of outcomes (not the same numbers, since the random draws go to other
// populations).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "config/capacity.h"
#include "engine_run/run_test_support.h"
#include "model/population_renumber.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

TEST(RenumberedRun, EachPopulationHasTheSameMeanFinalAbundanceAndOccupancy) {
  // Four populations with explicit dispersal and correlation matrices and their own density
  // dependence, 500 replications of 100 time steps.
  auto original = std::make_unique<TVostrel>(CurrentCapacity());
  auto renumbered = std::make_unique<TVostrel>(CurrentCapacity());
  ASSERT_EQ(test::ReadModelFile(*original, test::ExamplePath("metapopulation_dispersal.mp")), 0);
  ASSERT_EQ(test::ReadModelFile(*renumbered, test::ExamplePath("metapopulation_dispersal.mp")), 0);
  const std::vector<int> order = {3, 1, 4, 2};
  ASSERT_TRUE(RenumberPopulations(*renumbered, order));
  test::RunCapture capture;
  ASSERT_TRUE(test::RunModel(*original, "2024")) << capture.All();
  ASSERT_TRUE(test::RunModel(*renumbered, "2024")) << capture.All();
  const int t = original->MaxDur;
  const double reps = original->MaxRep;
  bool anyDiffers = false;
  for (int a = 1; a <= 4; ++a) {
    const std::size_t now = std::size_t(a), was = std::size_t(order[std::size_t(a - 1)]);
    SCOPED_TRACE(original->PopList.Items(int(was)).Name.str());
    const double se = std::hypot(original->TotTime2(was, t), renumbered->TotTime2(now, t)) / std::sqrt(reps);
    EXPECT_LT(std::fabs(original->TotTime(was, t) - renumbered->TotTime(now, t)), 4 * se);
    const TPopulation &p = original->PopList.Items(int(was)), &q = renumbered->PopList.Items(a);
    const double occupancySe = std::hypot(p.LocalOcc2, q.LocalOcc2) / std::sqrt(reps);
    EXPECT_LE(std::fabs(p.LocalOcc - q.LocalOcc), 4 * occupancySe + 1e-9);
    anyDiffers = anyDiffers || original->TotTime(was, t) != renumbered->TotTime(now, t);
  }
  // The draws went to other populations: the numbers themselves are not the same.
  EXPECT_TRUE(anyDiffers);
}

}  // namespace
}  // namespace vostrel
