// A run advanced by its caller: the steps give what one call gives, the stage follows them,
// and the order of the steps is enforced. Results gathered in blocks do not depend on which
// worker computed a block: blocks computed apart and merged in block order give the run's
// bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/accumulation/result_accumulator.h"
#include "engine/run/sim_worker.h"
#include "engine_run/run_test_support.h"
#include "support/reporter_capture.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using test::ReporterCapture;

// Every sum, extreme, histogram and per-replication value of two accumulators, bit for bit.
void ExpectSameResults(const TResultAccumulator& a, const TResultAccumulator& b) {
#define VOSTREL_EXPECT_SAME(field) EXPECT_TRUE(a.field == b.field) << #field
  VOSTREL_EXPECT_SAME(Replications);
  VOSTREL_EXPECT_SAME(TotTime);
  VOSTREL_EXPECT_SAME(TotTime2);
  VOSTREL_EXPECT_SAME(MinTime);
  VOSTREL_EXPECT_SAME(MaxTime);
  VOSTREL_EXPECT_SAME(Tot0Time);
  VOSTREL_EXPECT_SAME(Tot0Time2);
  VOSTREL_EXPECT_SAME(Min0Time);
  VOSTREL_EXPECT_SAME(Max0Time);
  VOSTREL_EXPECT_SAME(TotOcc);
  VOSTREL_EXPECT_SAME(TotOcc2);
  VOSTREL_EXPECT_SAME(MinOcc);
  VOSTREL_EXPECT_SAME(MaxOcc);
  VOSTREL_EXPECT_SAME(TotHarv);
  VOSTREL_EXPECT_SAME(TotHarv2);
  VOSTREL_EXPECT_SAME(MinHarv);
  VOSTREL_EXPECT_SAME(MaxHarv);
  VOSTREL_EXPECT_SAME(PopMinima);
  VOSTREL_EXPECT_SAME(PopMaxima);
  VOSTREL_EXPECT_SAME(PopTermina);
  VOSTREL_EXPECT_SAME(HarvMinima);
  VOSTREL_EXPECT_SAME(FinalSta);
  VOSTREL_EXPECT_SAME(FinalSta2);
  VOSTREL_EXPECT_SAME(FinalStaMin);
  VOSTREL_EXPECT_SAME(FinalStaMax);
  VOSTREL_EXPECT_SAME(SumHarv);
  VOSTREL_EXPECT_SAME(SumHarv2);
  VOSTREL_EXPECT_SAME(MinSumHarv);
  VOSTREL_EXPECT_SAME(MaxSumHarv);
  VOSTREL_EXPECT_SAME(ExtinctTime);
  VOSTREL_EXPECT_SAME(ExplodeTime);
  VOSTREL_EXPECT_SAME(LocalOcc);
  VOSTREL_EXPECT_SAME(LocalOcc2);
  VOSTREL_EXPECT_SAME(MinLocOcc);
  VOSTREL_EXPECT_SAME(MaxLocOcc);
  VOSTREL_EXPECT_SAME(TotYrBelow);
  VOSTREL_EXPECT_SAME(TotYrBelow2);
  VOSTREL_EXPECT_SAME(MinYrBelow);
  VOSTREL_EXPECT_SAME(MaxYrBelow);
  VOSTREL_EXPECT_SAME(LocalExt);
#undef VOSTREL_EXPECT_SAME
  ASSERT_EQ(a.ASApops(), b.ASApops());
  const int bins = std::min(a.MaxDur() / a.StepSize(), 50);
  for (int m = 1; m <= a.ASApops(); ++m)
    for (int k = 1; k <= bins; ++k)
      for (int i = 1; i <= a.Stages(); ++i)
        EXPECT_EQ(a.AveStN(m, k, i), b.AveStN(m, k, i)) << m << "," << k << "," << i;
}

void ExpectSameDiagnostics(const TRunDiagnostics& a, const TRunDiagnostics& b) {
  EXPECT_EQ(a.Overflow, b.Overflow);
  for (auto [x, y] : {std::pair{&a.TruncCount, &b.TruncCount}, {&a.TruncCount0, &b.TruncCount0},
                      {&a.TruncCount1, &b.TruncCount1}, {&a.TruncCountDD, &b.TruncCountDD}})
    EXPECT_EQ(x->Count, y->Count);
  EXPECT_EQ(a.MeanSurv, b.MeanSurv);
  EXPECT_EQ(a.VarSurv, b.VarSurv);
  EXPECT_EQ(a.Nvar, b.Nvar);
  EXPECT_EQ(a.Draws, b.Draws);
}

// The busy model with stage weights that make the harvests fractional, so that the order of
// the additions shows in the last digits of their sums.
std::unique_ptr<TVostrel> WeightedModel(int duration, int reps) {
  auto model = test::BusyModel(duration, reps);
  const char* weights[] = {"0.35", "1.7", "2.25"};
  for (int i = 1; i <= 3; ++i) model->StProp[i].WeightStr = weights[i - 1];
  model->ExtinctThr = 600;  // first crossings for the histograms
  return model;
}

TRunOptions Options(ReporterCapture& reporter) {
  TRunOptions options;
  options.RandSeed = "77";
  options.Reporter = &reporter;
  return options;
}

TEST(RunSteps, AdvancedStepByStepEqualsOneCall) {
  constexpr int B = kReplicationBlock, kDur = 30, kReps = 2 * B + B / 2;
  auto oneCall = WeightedModel(kDur, kReps), stepped = WeightedModel(kDur, kReps);
  ReporterCapture oneReporter, stepReporter;
  Vec1<float> oneSums(kDur + 1), stepSums(kDur + 1);
  TSimulation one(*oneCall, Options(oneReporter));
  ASSERT_TRUE(one.Execute(oneSums, nullptr)) << oneReporter.All();

  TSimulation run(*stepped, Options(stepReporter));
  EXPECT_EQ(run.Stage(), TRunStage::Created);
  ASSERT_TRUE(run.Prepare()) << stepReporter.All();
  EXPECT_EQ(run.Stage(), TRunStage::Prepared);
  EXPECT_EQ(run.Replications(), kReps);
  EXPECT_TRUE(SimulationRunning());
  // Uneven pieces, some across the boundaries of the blocks.
  for (auto [first, last] : {std::pair{1, 5}, {6, B}, {B + 1, 2 * B + 1}, {2 * B + 2, kReps}}) {
    EXPECT_EQ(run.RunReplications(first, last, stepSums, nullptr), last < kReps) << first;
    EXPECT_EQ(run.Stage(), TRunStage::Replicating);
    EXPECT_EQ(run.ReplicationsDone(), last);
  }
  EXPECT_TRUE(run.Finish());
  EXPECT_EQ(run.Stage(), TRunStage::Ended);
  EXPECT_FALSE(SimulationRunning());

  ExpectSameResults(one.Results(), run.Results());
  ExpectSameDiagnostics(one.Diagnostics(), run.Diagnostics());
  for (int t = 1; t <= kDur; ++t) {
    EXPECT_EQ(oneCall->Tot0Time2[t], stepped->Tot0Time2[t]) << t;
    EXPECT_EQ(oneCall->TotHarv2[t], stepped->TotHarv2[t]) << t;
  }
  EXPECT_EQ(oneCall->SumHarv2, stepped->SumHarv2);
  EXPECT_EQ(oneCall->Replication, kReps);
  EXPECT_EQ(stepped->Replication, kReps);
  EXPECT_TRUE(oneSums == stepSums);
  EXPECT_EQ(oneReporter.all, stepReporter.all);
  EXPECT_EQ(oneReporter.statuses, stepReporter.statuses);
}

TEST(RunSteps, TheStepsComeInTheirOrder) {
  auto model = WeightedModel(10, 20);
  ReporterCapture reporter;
  Vec1<float> sums(11);
  TSimulation run(*model, Options(reporter));
  EXPECT_THROW(run.RunReplications(1, 20, sums, nullptr), EAssertionFailed);  // not prepared
  ASSERT_TRUE(run.Prepare());
  EXPECT_THROW(run.Prepare(), EAssertionFailed);
  EXPECT_THROW(run.Finish(), EAssertionFailed);                                // nothing ran
  EXPECT_THROW(run.RunReplications(2, 20, sums, nullptr), EAssertionFailed);  // 1 is next
  EXPECT_TRUE(run.RunReplications(1, 3, sums, nullptr));
  EXPECT_THROW(run.RunReplications(3, 20, sums, nullptr), EAssertionFailed);
  // `last` beyond the run's replications stops at the last one.
  EXPECT_FALSE(run.RunReplications(4, 99, sums, nullptr));
  EXPECT_EQ(run.ReplicationsDone(), 20);
  EXPECT_TRUE(run.Finish());
  // After the end the steps change nothing.
  EXPECT_FALSE(run.RunReplications(21, 21, sums, nullptr));
  EXPECT_TRUE(run.Finish());
  EXPECT_EQ(model->Replication, 20);
}

TEST(RunSteps, AStopEndsTheReplicationsOfLaterCalls) {
  auto model = WeightedModel(10, 20);
  ReporterCapture reporter;
  Vec1<float> sums(11);
  TSimulation run(*model, Options(reporter));
  ASSERT_TRUE(run.Prepare());
  EXPECT_FALSE(run.RunReplications(1, 10, sums, [](uint32_t rep, uint32_t) { return rep < 3; }));
  EXPECT_TRUE(run.Stopped());
  EXPECT_EQ(run.ReplicationsDone(), 3);
  EXPECT_FALSE(run.RunReplications(4, 20, sums, nullptr));
  EXPECT_EQ(run.ReplicationsDone(), 3);
  EXPECT_TRUE(run.Finish());
  EXPECT_EQ(model->Replication, 3);
  EXPECT_EQ(model->State, StateType::SimResult);
}

TEST(RunSteps, AnEarlyEndOrAnAbandonedRunReleasesTheRun) {
  // Preparation fails: the run has ended when Prepare returns.
  auto broken = WeightedModel(10, 20);
  broken->PopList.Items(1).InitAbund = "many";
  ReporterCapture reporter;
  TSimulation failed(*broken, Options(reporter));
  EXPECT_FALSE(failed.Prepare());
  EXPECT_EQ(failed.Stage(), TRunStage::Ended);
  EXPECT_FALSE(failed.Result());
  EXPECT_FALSE(SimulationRunning());
  EXPECT_TRUE(reporter.Has("Error in input data")) << reporter.All();

  // A run dropped between its steps is released like one that failed.
  auto model = WeightedModel(10, 20);
  Vec1<float> sums(11);
  {
    TSimulation run(*model, Options(reporter));
    ASSERT_TRUE(run.Prepare());
    run.RunReplications(1, 2, sums, nullptr);
    EXPECT_TRUE(SimulationRunning());
  }
  EXPECT_FALSE(SimulationRunning());
  EXPECT_NE(model->State, StateType::SimResult);
}

// Two full blocks and a part of a third computed by two workers of their own, in the order
// 2, 3, 1, and merged in block order give the bytes of the run that computed them in turn.
TEST(RunBlocks, BlocksComputedApartMergeToTheRunsResults) {
  constexpr int B = kReplicationBlock, kDur = 30, kReps = 2 * B + B / 2;
  auto wholeModel = WeightedModel(kDur, kReps);
  ReporterCapture reporter;
  Vec1<float> sums(kDur + 1);
  TSimulation whole(*wholeModel, Options(reporter));
  ASSERT_TRUE(whole.Execute(sums, nullptr)) << reporter.All();

  auto model = WeightedModel(kDur, kReps);
  TSimulation run(*model, Options(reporter));
  ASSERT_TRUE(run.Prepare());
  const TRunSetup& S = run.Setup();
  auto startAccumulator = [&](TResultAccumulator& a) {
    a.Start(S.Pops, S.Stages, S.MaxDur, kReps, S.StepSize, S.ASApops);
  };
  TSimWorker first(*model, S, reporter), second(*model, S, reporter);
  for (TSimWorker* w : {&first, &second}) {
    w->Allocate();
    startAccumulator(w->A);
  }
  struct Block {
    int from, to;
    TSimWorker& worker;
    TResultAccumulator results;
    TRunDiagnostics diagnostics;
  } blocks[] = {{1, B, second, {}, {}}, {B + 1, 2 * B, first, {}, {}}, {2 * B + 1, kReps, second, {}, {}}};
  for (int b : {1, 2, 0}) {
    Block& block = blocks[b];
    startAccumulator(block.results);
    for (int r = block.from; r <= block.to; ++r) block.worker.RunReplication(r);
    block.worker.MergeBlockInto(block.results, block.diagnostics);
  }

  TResultAccumulator total;
  startAccumulator(total);
  TRunDiagnostics diagnostics = run.Diagnostics();  // what preparation gathered comes first
  for (Block& block : blocks) {
    total.Merge(block.results);
    diagnostics.Merge(block.diagnostics);
  }
  ExpectSameResults(whole.Results(), total);
  ExpectSameDiagnostics(whole.Diagnostics(), diagnostics);
  EXPECT_GT(total.SumHarv, 0.0);
}

TEST(RunDiagnosticsMerge, PartsAddUpAsOneCounter) {
  const struct {
    int32_t a, b;
    bool aOverflow, bOverflow;
    int32_t count;
    bool overflow;
  } cases[] = {
      {3, 4, false, false, 7, false},
      {INT32_MAX - 1, 1, false, false, INT32_MAX, false},
      {INT32_MAX - 1, 2, false, false, INT32_MAX, true},  // one truncation too many
      {INT32_MAX, 0, true, false, INT32_MAX, true},
      {5, INT32_MAX, false, true, INT32_MAX, true},
  };
  for (const auto& c : cases) {
    TTruncCounter x{c.a, c.aOverflow}, y{c.b, c.bOverflow};
    x.Merge(y);
    EXPECT_EQ(x.Count, c.count) << c.a << " + " << c.b;
    EXPECT_EQ(x.Overflow, c.overflow) << c.a << " + " << c.b;
  }
}

TEST(RunDiagnosticsMerge, SumsFlagsAndTheKeptLibraryError) {
  TRunDiagnostics earlier, later;
  earlier.MeanSurv = 1.5;
  earlier.VarSurv = 0.75;
  earlier.Nvar = 3;
  earlier.Draws = 100;
  earlier.userDDErrorCode = 1;
  std::strcpy(earlier.userDDErrorMsg, "first");
  later.MeanSurv = 0.5;
  later.VarSurv = 0.25;
  later.Nvar = 1;
  later.Draws = 11;
  later.Overflow = true;
  later.TruncCount1.Count = 2;

  TRunDiagnostics merged = earlier;
  merged.Merge(later);
  EXPECT_EQ(merged.MeanSurv, 2.0L);
  EXPECT_EQ(merged.VarSurv, 1.0L);
  EXPECT_EQ(merged.Nvar, 4u);
  EXPECT_EQ(merged.Draws, 111u);
  EXPECT_TRUE(merged.Overflow);
  EXPECT_EQ(merged.TruncCount1.Count, 2);
  // A later part without a kept error leaves the earlier one; a later kept error replaces it.
  EXPECT_EQ(merged.userDDErrorCode, 1);
  EXPECT_STREQ(merged.userDDErrorMsg, "first");
  later.userDDErrorCode = 3;
  std::strcpy(later.userDDErrorMsg, "second");
  merged.Merge(later);
  EXPECT_EQ(merged.userDDErrorCode, 3);
  EXPECT_STREQ(merged.userDDErrorMsg, "second");

  // The next block starts from nothing but the library's own variables.
  merged.ClearGathered();
  EXPECT_EQ(merged.Nvar, 0u);
  EXPECT_EQ(merged.MeanSurv, 0.0L);
  EXPECT_FALSE(merged.Overflow);
  EXPECT_EQ(merged.TruncCount1.Count, 0);
  EXPECT_EQ(merged.Draws, 0u);
  EXPECT_EQ(merged.userDDErrorCode, 3);
  EXPECT_STREQ(merged.userDDErrorMsg, "second");
}

}  // namespace
}  // namespace vostrel
