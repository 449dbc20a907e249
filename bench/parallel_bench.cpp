// Whole runs on worker threads: a 20-population, 5-stage stochastic model over 1, 2 and all
// workers (the speed-up is the ratio of the times), and the time per replication against the
// number of replications, populations and stages (the slope of each fit is the cost of one
// more replication, population or stage).

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "bench_models.h"
#include "engine/run/simulation.h"
#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {
namespace {

std::unique_ptr<TVostrel> Model(int pops, int stages, int reps) {
  bench::TBenchModelShape shape;
  shape.pops = pops;
  shape.stages = stages;
  shape.reps = reps;
  shape.duration = 100;
  shape.dd = DDType::Logistic;
  return bench::LeslieBenchModel(shape);
}

void Run(benchmark::State& state, int pops, int stages, int reps, uint32_t workers) {
  SetDisplayRunErrorProc([](const std::string&) {});
  auto model = Model(pops, stages, reps);
  TRunOptions options;
  options.RandSeed = "4242";
  options.Workers = workers;
  Vec1<float> popSums(std::size_t(model->MaxDur) + 1);
  for (auto _ : state) {
    TSimulation run(*model, options);
    if (!run.Execute(popSums, nullptr)) state.SkipWithError("run failed");
    benchmark::DoNotOptimize(model->Tot0Time[model->MaxDur]);
  }
  // Seconds per replication (of the wall clock with UseRealTime, else of this thread's CPU).
  state.counters["s_per_replication"] = benchmark::Counter(
      double(reps) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SetDisplayRunErrorProc(nullptr);
}

// 20 populations, 5 stages, 320 replications (20 blocks), 100 time steps.
void BM_Workers(benchmark::State& s) {
  const uint32_t workers = s.range(0) > 0 ? uint32_t(s.range(0)) : std::max(1u, std::thread::hardware_concurrency());
  s.counters["workers"] = workers;
  Run(s, 20, 5, 320, workers);
}
BENCHMARK(BM_Workers)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// One worker, so the slopes are those of the engine itself.
void BM_Replications(benchmark::State& s) {
  Run(s, 20, 5, int(s.range(0)), 1);
  s.SetComplexityN(s.range(0));
}
void BM_Populations(benchmark::State& s) {
  Run(s, int(s.range(0)), 5, 32, 1);
  s.SetComplexityN(s.range(0));
}
void BM_Stages(benchmark::State& s) {
  Run(s, 20, int(s.range(0)), 32, 1);
  s.SetComplexityN(s.range(0));
}
BENCHMARK(BM_Replications)->Arg(16)->Arg(64)->Arg(256)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Populations)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stages)->Arg(3)->Arg(5)->Arg(10)->Arg(20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vostrel
