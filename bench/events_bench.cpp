// Cost of dispersal, catastrophes and management in whole runs: a stochastic model of 20
// populations with 5 stages and demographic stochasticity, run plain and with dispersal among
// all populations, a correlated local catastrophe and a harvest, reported as population-time-
// steps per second.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_models.h"
#include "engine/run/simulation.h"
#include "model/vostrel.h"
#include "modelfile/calc_matr.h"
#include "util/output.h"

namespace vostrel {
namespace {

constexpr int kPops = 20, kStages = 5, kReps = 50, kDuration = 100;

// The benchmark model with a ceiling at 3000 (populations on a 5 x 4 grid), with or without
// dispersal, a correlated catastrophe and a harvest.
std::unique_ptr<TVostrel> BenchModel(bool events) {
  bench::TBenchModelShape shape;
  shape.pops = kPops;
  shape.stages = kStages;
  shape.reps = kReps;
  shape.duration = kDuration;
  shape.K = "3000";
  shape.initial = 1000;
  shape.fecundity = 0.5;
  shape.fecundityStep = 0.2;
  shape.filename = "/nonexistent/events-bench.mp";
  auto model = bench::LeslieBenchModel(shape);
  TVostrel& M = *model;

  if (events) {
    // Dispersal among all populations, falling with distance; correlated fluctuations.
    M.Mig = TriFunctionType{0.1f, 20.0f, 1.0f, 100.0f};
    M.Cor = TriFunctionType{0.8f, 30.0f, 1.0f, 0.0f};
    Calc_Matr(M, "M");
    Calc_Matr(M, "C");
    M.DispCV = 0.2;
    // A correlated local catastrophe that reduces abundances.
    TCatastrophe& cat = M.Cat1();
    cat.SetCatType(CatKind::CatCorr);
    cat.SetEffect({TCatastropheEffect::Abund});
    for (int m = 1; m <= kPops; ++m) {
      M.PopList.Items(m).Cat1().SetProbStr("0.05");
      M.PopList.Items(m).Cat1().SetMultiplierStr("0.7");
    }
    // A harvest of 5% of the three oldest stages of every population every fifth step.
    TPopMan& pm = M.PopManList.Items(1);
    pm.Manage = PopManageKind::Harvest;
    pm.Amount = PopManAmountKind::ManProp;
    pm.Prop = 0.05f;
    pm.BegStage = 3;
    pm.EndStage = kStages;
    pm.BegPop = 1;
    pm.EndPop = kPops;
    pm.BegTime = 5;
    pm.EndTime = kDuration;
    pm.Period = 5;
  }
  M.SetAllMatrixChanged(true);
  M.SetAllVitalChange(true);
  return model;
}

void RunBench(benchmark::State& state, bool events) {
  SetDisplayRunErrorProc([](const std::string&) {});
  auto model = BenchModel(events);
  TRunOptions options;
  options.RandSeed = "4242";
  Vec1<float> popSums(std::size_t(kDuration) + 1);
  for (auto _ : state) {
    TSimulation run(*model, options);
    if (!run.Execute(popSums, nullptr)) state.SkipWithError("run failed");
    benchmark::DoNotOptimize(model->Tot0Time[kDuration]);
  }
  if (events && !model->MigUsed) state.SkipWithError("no dispersal in the run");
  const double popSteps = double(kPops) * kReps * kDuration * double(state.iterations());
  state.counters["pop_steps_per_s"] = benchmark::Counter(popSteps, benchmark::Counter::kIsRate);
  state.counters["ns_per_pop_step"] =
      benchmark::Counter(popSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SetDisplayRunErrorProc(nullptr);
}

void BM_Plain20Populations5Stages(benchmark::State& s) { RunBench(s, false); }
void BM_WithDispersalCatastropheHarvest(benchmark::State& s) { RunBench(s, true); }

BENCHMARK(BM_Plain20Populations5Stages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WithDispersalCatastropheHarvest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vostrel
