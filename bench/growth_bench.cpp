// Cost of the simulation estimate of the stochastic growth rate, per drawn matrix, against
// the draw of one matrix as a run makes it (the matrix set from its mean, the deviates, the
// drawn vital rates and the truncations of the consistency check). The difference is the
// projection of the vector and the log of its growth.
// The argument is the number of stages; the time per iteration is the time per matrix.
#include <benchmark/benchmark.h>

#include "engine/analysis/growth_simulation.h"
#include "engine/random/random.h"
#include "engine/run/vital_rate_draw.h"

namespace {

using namespace vostrel;

// A Leslie-like life cycle: fecundities in row 1, survivals on the subdiagonal and the last
// stage staying, lognormal with standard deviations of 10% of the rates.
TGrowthMatrices Leslie(int n) {
  TGrowthMatrices g;
  g.Stages = n;
  g.Rules.Distrib = DistType::LogNorm;
  const auto s = std::size_t(n);
  g.Mean.resize(s, s, 0.0);
  g.SD.resize(s, s, 0.0);
  g.Constraints.resize(s, s, 0.0);
  for (int j = 1; j <= n; ++j) {
    if (j > 1) g.Mean[1][j] = 0.3 + 0.1 * j;
    if (j < n) g.Mean[j + 1][j] = 0.6;
    for (int i = 2; i <= n; ++i) g.Constraints[i][j] = 1.0;
  }
  g.Mean[n][n] = 0.7;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) g.SD[i][j] = 0.1 * g.Mean[i][j];
  return g;
}

void BM_GrowthSimulationStep(benchmark::State& state) {
  const TGrowthMatrices g = Leslie(int(state.range(0)));
  TGrowthSimulator simulator(g);
  Vec1<double> start(std::size_t(g.Stages), 1.0);
  simulator.Start(start, 12345);
  for (auto _ : state) benchmark::DoNotOptimize(simulator.Step());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GrowthSimulationStep)->Arg(3)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kNanosecond);

// The draw alone, as a run draws a population's matrix in each time step.
void BM_DrawsOfOneMatrix(benchmark::State& state) {
  const TGrowthMatrices g = Leslie(int(state.range(0)));
  MatrixX matr = g.Mean, constraints = g.Constraints;
  TRandomGenerator rng(12345);
  for (auto _ : state) {
    const double z = rng.rnorm();
    for (int i = 1; i <= g.Stages; ++i)
      for (int j = 1; j <= g.Stages; ++j) matr[i][j] = g.Mean[i][j];
    DrawVitalRates(g.Rules, g.Stages, z, z, g.SD, constraints, matr);
    benchmark::DoNotOptimize(CorrectMatrix(g.Stages, g.Rules.Override, matr, constraints));
    benchmark::DoNotOptimize(matr[1][1]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawsOfOneMatrix)->Arg(3)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kNanosecond);

}  // namespace
