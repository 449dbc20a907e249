// The random streams of a run's replications: the first replication draws the single stream
// from the run seed, and a replication that draws more than its block is reported.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/random/random.h"
#include "engine/run/sim_worker.h"
#include "engine_run/run_test_support.h"

namespace vostrel {
namespace {

using test::MakeModel;
using test::RunCapture;

// Six stages in 25 populations with demographic and environmental stochasticity: some
// thousands of numbers per time step.
std::unique_ptr<TVostrel> HungryModel(int reps) {
  std::vector<std::vector<double>> a(6, std::vector<double>(6, 0.0));
  a[0][5] = 3.0;
  for (std::size_t i = 1; i < 6; ++i) {
    a[i][i - 1] = 0.6;
    a[i][i] = 0.3;
  }
  auto model = MakeModel(a, 25, {40, 30, 20, 20, 20, 20}, 200, reps, 10000);
  model->Demog_Stoch = true;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) model->SDevMat[1][i][j] = 0.1 * model->StMat[1][i][j];
  return model;
}

TRunOptions Seeded(const std::string& seed) {
  TRunOptions options;
  options.RandSeed = seed;
  return options;
}

bool Mentions(const std::vector<std::string>& messages, const std::string& part) {
  return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return m.find(part) != m.npos; });
}

TEST(RandomStreams, OneReplicationDrawsTheSingleStreamFromTheSeed) {
  auto model = HungryModel(1);
  RunCapture capture;
  TSimulation run(*model, Seeded("4242"));
  Vec1<float> popSums(std::size_t(model->MaxDur) + 1);
  ASSERT_TRUE(run.Prepare());
  run.RunReplications(1, 1, popSums, nullptr);
  const TRandomGenerator& rng = run.Worker()->rng;
  ASSERT_GT(rng.Draws, 1000u);
  TRandomGenerator single(4242);
  for (uint64_t k = 0; k < rng.Draws; ++k) single.Random();
  EXPECT_EQ(rng.RandSeed, single.RandSeed);
  run.Finish();
}

TEST(RandomStreams, AReplicationBeyondItsBlockIsReportedOnce) {
  // 10000 replications have blocks of 429496 numbers; two replications of 200 steps of this
  // model draw more each. One that stays within its block (fewer steps) is not reported.
  struct Case {
    int duration;
    bool warned;
  };
  for (const Case c : {Case{200, true}, Case{5, false}}) {
    auto model = HungryModel(10000);
    model->MaxDur = c.duration;
    RunCapture capture;
    TSimulation run(*model, Seeded("77"));
    Vec1<float> popSums(std::size_t(model->MaxDur) + 1);
    ASSERT_TRUE(run.Prepare());
    run.RunReplications(1, 2, popSums, nullptr);
    ASSERT_TRUE(run.Finish());
    const int reports = int(std::count_if(capture.messages.begin(), capture.messages.end(), [](const std::string& m) {
      return m.find("Replications shared random numbers (") != m.npos;
    }));
    EXPECT_EQ(reports, c.warned ? 1 : 0) << c.duration;
    if (c.warned) {
      EXPECT_TRUE(Mentions(capture.messages, "2 used more than their share: up to "));
    }
    EXPECT_EQ(run.Diagnostics().BeyondBlock, c.warned ? 2u : 0u);
    EXPECT_EQ(c.warned, run.Diagnostics().MostDraws > 429496u) << run.Diagnostics().MostDraws;
  }
}

}  // namespace
}  // namespace vostrel
