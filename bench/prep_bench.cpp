// Model preparation and eigen analysis: Convert of a large model, the dominant eigenvalue at
// several stage counts, and the density-dependence multiplier search.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/analysis/eigen_multiplier.h"
#include "engine/analysis/eigen_value.h"
#include "engine/preparation/preparation.h"
#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {
namespace {

// A stage-structured matrix: fecundities from stage n/4 on in row 1, growth to the next
// stage below the diagonal, stasis on the diagonal; lambda a little above 1.
void FillStageMatrix(MatrixX& m, int n) {
  m.fill(0.0);
  for (int j = 1; j <= n; ++j) {
    if (j >= n / 4 + 1) m(1, std::size_t(j)) = 0.4 + 0.05 * (j % 5);
    if (j < n) m(std::size_t(j + 1), std::size_t(j)) = 0.55 + 0.01 * (j % 7);
    m(std::size_t(j), std::size_t(j)) = j == n ? 0.8 : 0.2;
  }
}

void DefaultConstraints(TVostrel& m) {
  for (int i = 1; i <= m.Stages(); ++i)
    for (int j = 1; j <= m.Stages(); ++j) m.ConstraintsMatrix.SetRCCells(uint32_t(i), uint32_t(j), i == 1 ? 0.0 : 1.0);
}

// 500 exponential populations with 20 stages and one stage matrix. With `distinct` every
// population has its own relative fecundity, so that every multiplier is searched for.
std::unique_ptr<TVostrel> LargeModel(bool distinct) {
  CapacityLimits limits;
  limits.MaxPops = 500;
  limits.MaxStages = 20;
  limits.MaxMaxDur = 100;
  limits.MaxMaxRep = 100;
  auto model = std::make_unique<TVostrel>(limits);
  TVostrel& m = *model;
  m.SetFilename("/tmp/prep_bench.mp");
  m.SetStages(20);
  DefaultConstraints(m);
  FillStageMatrix(m.StMat[1], 20);
  m.MaxDur = 50;
  m.Pops = 500;
  for (int i = 1; i <= 500; ++i) {
    TPopulation& p = m.PopList.Items(i);
    p.InitAbund = std::to_string(1000 + i);
    p.MaxR = "1.2";
    p.K = "5000";
    if (distinct) p.RelFecStr = "0." + std::to_string(500 + i);
    for (std::size_t s = 1; s <= 20; ++s) m.StInit(std::size_t(i), s) = double(s);
  }
  return model;
}

void BM_Convert(benchmark::State& state) {
  SetDisplayRunErrorProc([](const std::string&) {});
  auto model = LargeModel(state.range(0) != 0);
  for (auto _ : state) {
    model->SetAllMatrixChanged(true);
    model->SetAllVitalChange(true);
    Convert(*model, model->Filename());
    benchmark::DoNotOptimize(model->PopList.Items(500).Multiplier1);
  }
  SetDisplayRunErrorProc(nullptr);
  if (model->State != StateType::InputD) state.SkipWithError("the model did not prepare");
}
BENCHMARK(BM_Convert)->ArgName("distinct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EValue(benchmark::State& state) {
  const int n = int(state.range(0));
  MatrixX m{std::size_t(n), std::size_t(n)};
  FillStageMatrix(m, n);
  for (auto _ : state) benchmark::DoNotOptimize(EValue(m, n));
}
BENCHMARK(BM_EValue)->Arg(3)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_Multiplier(benchmark::State& state) {
  auto model = LargeModel(false);
  MatrixX m(20, 20);
  FillStageMatrix(m, 20);
  for (auto _ : state) benchmark::DoNotOptimize(Multiplier(*model, m, true, 20, 1.0));
}
BENCHMARK(BM_Multiplier)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vostrel
