// Cost of one draw from each random routine and from each method of the binomial and Poisson
// deviates. The time per iteration is the time per draw, in nanoseconds.
#include <benchmark/benchmark.h>

#include "engine/random/random.h"

namespace {

using vostrel::TRandomGenerator;

void BM_Random(benchmark::State& state) {
  TRandomGenerator g(12345);
  for (auto _ : state) benchmark::DoNotOptimize(g.Random());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Random)->Unit(benchmark::kNanosecond);

void BM_rnorm(benchmark::State& state) {
  TRandomGenerator g(12345);
  for (auto _ : state) benchmark::DoNotOptimize(g.rnorm());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_rnorm)->Unit(benchmark::kNanosecond);

// bnldev(n, p) with the method named by the label.
void BM_bnldev(benchmark::State& state, int32_t n, double p) {
  TRandomGenerator g(12345);
  for (auto _ : state) benchmark::DoNotOptimize(g.bnldev(n, p));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_bnldev, direct_20_0_3, 20, 0.3)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_bnldev, product_30_0_01, 30, 0.01)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_bnldev, rejection_100_0_3, 100, 0.3)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_bnldev, rejection_5000_0_5, 5000, 0.5)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_bnldev, normal_1000000_0_5, 1000000, 0.5)->Unit(benchmark::kNanosecond);

// poidev(mean) with the method named by the label.
void BM_poidev(benchmark::State& state, double mean) {
  TRandomGenerator g(12345);
  for (auto _ : state) benchmark::DoNotOptimize(g.poidev(mean));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_poidev, product_3, 3.0)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_poidev, product_11_9, 11.9)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_poidev, rejection_50, 50.0)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_poidev, normal_20000, 20000.0)->Unit(benchmark::kNanosecond);

}  // namespace
