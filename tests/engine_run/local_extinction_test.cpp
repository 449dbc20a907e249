// The local extinction risk of each population: the share of replications whose last time step
// left the population at or below its local threshold. Counted here from the raw data file of
// the same run (the abundances of every time step as written, read back line by line); for
// models whose fate is certain it must be 0 or 1 exactly; and blocks of replications computed
// apart, carried as bytes and merged in block order give the run's own bytes and risks, for any
// number of workers.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <utility>

#include "engine/accumulation/byte_codec.h"
#include "engine/accumulation/result_accumulator.h"
#include "engine/run/sim_worker.h"
#include "engine_run/run_test_support.h"
#include "support/reporter_capture.h"

namespace vostrel {
namespace {

using test::ReporterCapture;

// Per population, the replications whose last line in the raw data file has a total over the
// stages at or below the population's threshold. The file: nine heading lines, then
// "replication time-step population total stage... summed" per population and time step.
std::map<int, int> CountExtinctAtEnd(const std::string& rawData, int stages, const std::map<int, long>& threshold) {
  std::istringstream in(rawData);
  std::string line;
  for (int i = 0; i < 9; ++i) std::getline(in, line);
  std::map<std::pair<int, int>, long> lastTotal;  // (replication, population) -> stages' sum
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int rep = 0, step = 0, pop = 0;
    long total = 0, sum = 0;
    if (!(fields >> rep >> step >> pop >> total)) continue;
    for (int i = 0; i < stages; ++i) {
      long n = 0;
      fields >> n;
      sum += n;
    }
    lastTotal[{rep, pop}] = sum;  // the lines come in time order
  }
  std::map<int, int> count;
  for (const auto& [key, sum] : lastTotal) {
    count[key.second] += 0;
    if (sum <= threshold.at(key.second)) ++count[key.second];
  }
  return count;
}

TEST(LocalExtinctionRisk, CountsTheReplicationsTheRawDataEndBelowTheThreshold) {
  constexpr int kReps = 120, kDur = 25;
  const struct {
    const char* name;
    const char* threshold1;
    const char* threshold2;
    long expectThreshold1, expectThreshold2;
    WhenBelowKind whenBelow;
    const char* k2;  // population 2's K: it dies out in some replications and not in others
  } cases[] = {
      {"thresholds, counted below", "320", "40", 320, 40, WhenBelowKind::Count, "60"},
      {"one threshold, the other none (extinct at 0)", "320", "", 320, 0, WhenBelowKind::Count, "40"},
      {"thresholds, dead below", "120", "3", 120, 3, WhenBelowKind::Dead, "40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = test::BusyModel(kDur, kReps);
    model->PopList.Items(1).LocalThrStr = c.threshold1;
    model->PopList.Items(2).LocalThrStr = c.threshold2;
    model->PopList.Items(2).K = c.k2;
    model->RMig.Set(1, 2, 0.0f);  // no dispersal: nobody refills population 2
    model->RMig.Set(2, 1, 0.0f);
    model->WhenBelow = c.whenBelow;
    test::TempDir dir;
    ReporterCapture reporter;
    TRunOptions options;
    options.RandSeed = "31";
    options.Reporter = &reporter;
    options.RawDataOut = true;
    options.RawDataFilename = dir.file("run.raw");
    Vec1<float> sums(kDur + 1);
    TSimulation run(*model, options);
    ASSERT_TRUE(run.Execute(sums, nullptr)) << reporter.All();
    ASSERT_EQ(model->Replication, kReps);

    const std::map<int, int> expected =
        CountExtinctAtEnd(test::ReadFileBytes(dir.file("run.raw")), 3, {{1, c.expectThreshold1}, {2, c.expectThreshold2}});
    for (int m = 1; m <= 2; ++m) {
      SCOPED_TRACE(m);
      const int count = expected.at(m);
      // The fixture must show both fates, or the count proves little.
      EXPECT_GT(count, 0);
      EXPECT_LT(count, kReps);
      EXPECT_EQ(run.Results().LocalExt[m], count);
      EXPECT_EQ(model->PopList.Item(m).LocalExtRisk, float(double(count) / kReps));
    }
  }
}

TEST(LocalExtinctionRisk, ACertainFateGivesZeroOrOne) {
  // One stage, no stochasticity: survival 0.001 (of 100: 0.1, rounded to 0) empties every population in the first step (and
  // the replication ends there); survival 1 keeps 100 in each, extinct only under a threshold of
  // 100 or more (at the threshold counts as extinct).
  const struct {
    const char* name;
    double survival;
    const char* threshold;
    float risk;
  } cases[] = {
      {"all die, no threshold", 0.001, "", 1.0f},   {"all die, threshold", 0.001, "20", 1.0f},
      {"none die, no threshold", 1.0, "", 0.0f},    {"none die, threshold below", 1.0, "99", 0.0f},
      {"none die, threshold at", 1.0, "100", 1.0f}, {"none die, threshold above", 1.0, "150", 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = test::MakeModel({{c.survival}}, 3, {100}, 10, 7);
    for (int m = 1; m <= 3; ++m) model->PopList.Items(m).LocalThrStr = c.threshold;
    test::RunCapture capture;
    ASSERT_TRUE(test::RunModel(*model)) << capture.All();
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(model->PopList.Item(m).LocalExtRisk, c.risk) << m;
  }
}

// The accumulator as bytes.
std::string Bytes(const TResultAccumulator& a) {
  std::string bytes;
  TByteWriter out(bytes);
  a.Encode(out);
  return bytes;
}

TEST(LocalExtinctionRisk, BlocksCarriedAsBytesMergeToTheRunsBytes) {
  // Three blocks simulated by two workers in the order 3, 1, 2, each sent as bytes (as the
  // processes of a job send them) and merged in block order: the bytes of the run that
  // simulated them in turn, its local extinctions among them.
  constexpr int B = kReplicationBlock, kDur = 25, kReps = 2 * B + B / 2;
  auto setUp = [](TVostrel& m) {
    m.PopList.Items(1).LocalThrStr = "320";
    m.PopList.Items(2).K = "25";
  };
  auto wholeModel = test::BusyModel(kDur, kReps);
  setUp(*wholeModel);
  ReporterCapture reporter;
  TRunOptions options;
  options.RandSeed = "31";
  options.Reporter = &reporter;
  Vec1<float> sums(kDur + 1);
  TSimulation whole(*wholeModel, options);
  ASSERT_TRUE(whole.Execute(sums, nullptr)) << reporter.All();

  auto model = test::BusyModel(kDur, kReps);
  setUp(*model);
  TSimulation run(*model, options);
  ASSERT_TRUE(run.Prepare());
  const TRunSetup& S = run.Setup();
  auto started = [&](TResultAccumulator& a) { a.Start(S.Pops, S.Stages, S.MaxDur, kReps, S.StepSize, S.ASApops); };
  TSimWorker first(*model, S, reporter), second(*model, S, reporter);
  for (TSimWorker* w : {&first, &second}) {
    w->Allocate();
    started(w->A);
  }
  const struct {
    int from, to;
    TSimWorker& worker;
  } blocks[] = {{1, B, second}, {B + 1, 2 * B, first}, {2 * B + 1, kReps, second}};
  std::string sent[3];
  for (int b : {2, 0, 1}) {
    TResultAccumulator block;
    TRunDiagnostics diagnostics;
    started(block);
    for (int r = blocks[b].from; r <= blocks[b].to; ++r) blocks[b].worker.RunReplication(r);
    blocks[b].worker.MergeBlockInto(block, diagnostics);
    sent[b] = Bytes(block);
  }
  TResultAccumulator total;
  started(total);
  for (const std::string& bytes : sent) {
    TResultAccumulator received;
    started(received);
    TByteReader in(bytes.data(), bytes.size());
    received.Decode(in);
    total.Merge(received);
  }
  EXPECT_EQ(Bytes(total), Bytes(whole.Results()));
  for (int m = 1; m <= 2; ++m) EXPECT_EQ(total.LocalExt[m], whole.Results().LocalExt[m]) << m;
  EXPECT_GT(total.LocalExt[1] + total.LocalExt[2], 0.0);

  // Cleared, it holds nothing again: the bytes of a fresh accumulator.
  TResultAccumulator fresh;
  started(fresh);
  total.Clear();
  EXPECT_EQ(Bytes(total), Bytes(fresh));
}

TEST(LocalExtinctionRisk, TheSameForAnyNumberOfWorkers) {
  constexpr int kReps = 5 * kReplicationBlock, kDur = 25;
  std::vector<float> first;
  for (uint32_t workers : {1u, 2u, 4u}) {
    SCOPED_TRACE(workers);
    auto model = test::BusyModel(kDur, kReps);
    model->PopList.Items(1).LocalThrStr = "320";
    model->PopList.Items(2).K = "25";
    ReporterCapture reporter;
    TRunOptions options;
    options.RandSeed = "8";
    options.Reporter = &reporter;
    options.Workers = workers;
    Vec1<float> sums(kDur + 1);
    ASSERT_TRUE(Execute(*model, options, sums, nullptr)) << reporter.All();
    std::vector<float> risks{model->PopList.Item(1).LocalExtRisk, model->PopList.Item(2).LocalExtRisk};
    if (first.empty()) first = risks;
    EXPECT_EQ(risks, first);
  }
  EXPECT_GT(first[0] + first[1], 0.0f);
}

}  // namespace
}  // namespace vostrel
