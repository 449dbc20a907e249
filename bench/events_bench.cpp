// Cost of dispersal, catastrophes and management in whole runs: a stochastic model of 20
// populations with 5 stages and demographic stochasticity, run plain and with dispersal among
// all populations, a correlated local catastrophe and a harvest, reported as population-time-
// steps per second.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/simulation.h"
#include "model/vostrel.h"
#include "modelfile/calc_matr.h"
#include "util/output.h"

namespace vostrel {
namespace {

constexpr int kPops = 20, kStages = 5, kReps = 50, kDuration = 100;

// Fecundities in row 1, survivals on the subdiagonal and the last stage staying, st. devs.
// 10% of the rates; a ceiling keeps abundances bounded. Populations sit on a 5 x 4 grid.
std::unique_ptr<TVostrel> BenchModel(bool events) {
  CapacityLimits cap;
  cap.MaxPops = kPops;
  cap.MaxStages = kStages;
  cap.MaxMats = 2;
  cap.MaxMaxDur = kDuration;
  cap.MaxMaxRep = kReps;
  auto model = std::make_unique<TVostrel>(cap);
  TVostrel& M = *model;
  M.SetStages(kStages);
  M.Pops = kPops;
  M.MaxDur = kDuration;
  M.MaxRep = kReps;
  M.Demog_Stoch = true;
  M.SetFilename("/nonexistent/events-bench.mp");
  for (int j = 1; j <= kStages; ++j) {
    if (j > 1) M.StMat[1][1][j] = 0.5 + 0.2 * j;
    if (j < kStages) M.StMat[1][j + 1][j] = 0.7;
    else M.StMat[1][j][j] = 0.8;
  }
  for (int i = 1; i <= kStages; ++i)
    for (int j = 1; j <= kStages; ++j) {
      M.ConstraintsMatrix.SetRCCells(uint32_t(i), uint32_t(j), i == 1 ? 0.0 : 1.0);
      M.SDevMat[1][i][j] = 0.1 * M.StMat[1][i][j];
    }
  for (int m = 1; m <= kPops; ++m) {
    TPopulation& pop = M.PopList.Items(m);
    pop.DensDep = DDType::Ceiling;
    pop.K = "3000";
    pop.InitAbund = "1000";
    pop.X_coord = float(10 * ((m - 1) % 5));
    pop.Y_coord = float(10 * ((m - 1) / 5));
    for (int i = 1; i <= kStages; ++i) M.StInit[m][i] = 1000.0 / kStages;
  }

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
