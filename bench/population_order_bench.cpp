// The same landscape in three population orders: 2000 or 8000 populations at random positions
// (0.01 per square unit), dispersal 0.02 exp(-d / 15) up to 50 and correlation 0.8 exp(-d / 2),
// one replication of 30 time steps. Listed as the positions were drawn (random), by rows of 10
// units then x (raster), or along a Hilbert curve (spatial, as --order spatial numbers them).
// The counters give the correlation factor's size and the warning the preparation gives; the
// peak memory is the process's largest so far, so run one case at a time for its own figure
// (--benchmark_filter).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>

#include "bench_models.h"
#include "bench_runs.h"
#include "engine/random/corr_factor_cost.h"
#include "model/spatial_order.h"
#include "model/vostrel.h"
#include "modelfile/calc_matr.h"

namespace vostrel {
namespace {

enum class Order { Random, Raster, Spatial };

std::unique_ptr<TVostrel> Landscape(int pops, Order order) {
  bench::TBenchModelShape shape;
  shape.pops = pops;
  shape.stages = 2;
  shape.reps = 1;
  shape.duration = 30;
  shape.dd = DDType::Ceiling;
  shape.K = "200";
  shape.initial = 100;
  auto model = bench::LeslieBenchModel(shape);
  TVostrel& M = *model;
  const double side = std::sqrt(pops / 0.01);
  std::mt19937_64 gen(20261214);
  std::uniform_real_distribution<double> along(0.0, side);
  const std::size_t n = static_cast<std::size_t>(pops);
  std::vector<double> xs(n), ys(n);
  for (int i = 0; i < pops; ++i) xs[std::size_t(i)] = along(gen), ys[std::size_t(i)] = along(gen);
  std::vector<int> index(n);
  std::iota(index.begin(), index.end(), 0);
  if (order == Order::Raster)
    std::sort(index.begin(), index.end(), [&](int a, int b) {
      const double ra = std::floor(ys[std::size_t(a)] / 10), rb = std::floor(ys[std::size_t(b)] / 10);
      return ra != rb ? ra < rb : xs[std::size_t(a)] < xs[std::size_t(b)];
    });
  if (order == Order::Spatial) index = HilbertOrder(xs, ys);
  for (int m = 1; m <= pops; ++m) {
    TPopulation& pop = M.PopList.Items(m);
    pop.X_coord = float(xs[std::size_t(index[std::size_t(m - 1)])]);
    pop.Y_coord = float(ys[std::size_t(index[std::size_t(m - 1)])]);
  }
  for (int j = 1; j <= shape.stages; ++j) M.StMig[1][j] = 1.0f;
  M.Mig = TriFunctionType{0.02f, 15.0f, 1.0f, 50.0f};
  Calc_Matr(M, "M");
  M.Cor = TriFunctionType{0.8f, 2.0f, 1.0f, 0.0f};
  Calc_Matr(M, "C");
  return model;
}

void BM_PopulationOrder(benchmark::State& state) {
  const int pops = int(state.range(0));
  auto model = Landscape(pops, Order(state.range(1)));
  const TCorrFactorCost cost = CorrFactorCost(model->Corr, pops);
  state.counters["factor_MB"] = cost.Bytes() / 1e6;
  state.counters["warns"] = CorrelationOrderWarning(*model).empty() ? 0 : 1;
  bench::RunEachIteration(state, *model, 30);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PopulationOrder)
    ->ArgsProduct({{2000, 8000}, {int(Order::Raster), int(Order::Spatial), int(Order::Random)}})
    ->ArgNames({"pops", "order"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vostrel
