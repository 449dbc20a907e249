// The report header of a deterministic run, after a real run of the model (which counts its
// one replication).
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vostrel::test
