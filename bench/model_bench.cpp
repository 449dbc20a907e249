// Cost of the model record at the default capacity (500 populations, 20 stages, 20 matrices,
// 1001 time steps, 10000 replications): creating it (allocation and the default model) and
// re-initializing it ("New").

#include <benchmark/benchmark.h>

#include "config/capacity.h"
#include "model/vostrel.h"

namespace {

void BM_CreateModel(benchmark::State& state) {
  const vostrel::CapacityLimits limits;  // the defaults
  for (auto _ : state) {
    vostrel::TVostrel model(limits);
    benchmark::DoNotOptimize(model.RMig(1, 1));
  }
}
BENCHMARK(BM_CreateModel)->Unit(benchmark::kMillisecond);

void BM_InitializeModel(benchmark::State& state) {
  vostrel::TVostrel model{vostrel::CapacityLimits{}};
  for (auto _ : state) {
    model.Initialize();
    benchmark::DoNotOptimize(model.TotTime(1, 1));
  }
}
BENCHMARK(BM_InitializeModel)->Unit(benchmark::kMillisecond);

}  // namespace
