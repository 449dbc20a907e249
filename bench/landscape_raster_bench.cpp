// Habitat rasters: the patches of a 10,000 x 10,000 suitability raster (a Byte GeoTIFF of
// 100 MB written once into a temporary folder, streamed by the patch finder, about 7,600
// patches), and the least-cost distances among about 1,000 patches over a random resistance
// raster of 2,000 x 2,000 cells with a reach of a few patch spacings, both with and without a
// progress listener (argument 1 and 0), and the habitat a later map (the same raster at a higher
// threshold) leaves in the large raster's patches. Each reports the peak memory of the process
// so far (ru_maxrss): run them one at a time for their own figures.

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "landscape/least_cost.h"
#include "landscape/patch_boundary.h"
#include "landscape/patch_sums.h"
#include "landscape/patches.h"
#include "landscape/raster.h"

namespace vostrel {
namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A folder removed at the end of the program.
const std::string& Folder() {
  static struct TFolder {
    std::string path;
    TFolder() {
      char name[] = "/tmp/landscape_bench_XXXXXX";
      path = mkdtemp(name);
    }
    ~TFolder() { std::filesystem::remove_all(path); }
  } folder;
  return folder.path;
}

// Writes a Byte GeoTIFF of cell size 1 row by row from value(row, col).
template <class Value>
std::string WriteTiff(const std::string& name, int width, int height, Value value) {
  GDALAllRegister();
  const std::string path = Folder() + "/" + name;
  const char* options[] = {"TILED=YES", nullptr};
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), width, height, 1, GDT_Byte,
                               const_cast<char**>(options));
  double gt[6] = {500000, 1, 0, 6000000, 0, -1};
  GDALSetGeoTransform(ds, gt);
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) row[static_cast<size_t>(c)] = value(r, c);
    if (GDALRasterIO(band, GF_Write, 0, r, width, 1, row.data(), width, 1, GDT_Byte, 0, 0) != CE_None) std::abort();
  }
  GDALClose(ds);
  return path;
}

const std::string& LargeSuitability() {
  static const std::string path = WriteTiff("suitability.tif", 10000, 10000, [](int r, int c) {
    const double v = 50 + 30 * std::sin(c * 0.05) * std::sin(r * 0.05) + 20 * std::sin(c * 0.013 + r * 0.007);
    return static_cast<uint8_t>(std::lround(v));
  });
  return path;
}

void BM_Patches10000(benchmark::State& state) {
  const TRaster raster(LargeSuitability());
  // Writing the raster has its own peak (GDAL's cache): the finder's is the rise beyond it.
  const double before = PeakMegabytes();
  TPatchOptions options;
  options.threshold = 75;
  options.neighbourDistance = std::sqrt(2.0);
  size_t patches = 0, told = 0;
  const TWorkProgress listener = [&told](double) { ++told; };
  for (auto _ : state) {
    const TPatches found = FindPatches(raster, options, state.range(0) ? listener : TWorkProgress());
    patches = found.patches.size();
    benchmark::DoNotOptimize(found.labels.data());
  }
  state.counters["patches"] = static_cast<double>(patches);
  state.counters["told"] = static_cast<double>(told);
  state.counters["peak_before_MB"] = before;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Patches10000)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HabitatSums10000(benchmark::State& state) {
  const TRaster raster(LargeSuitability());
  TPatchOptions options;
  options.threshold = 75;
  options.neighbourDistance = std::sqrt(2.0);
  const TPatches found = FindPatches(raster, options);
  int64_t left = 0;
  for (auto _ : state) {
    const THabitatSums sums = PatchHabitatSums(found, raster, 80);
    left = 0;
    for (const auto& p : sums.patches) left += p.cells;
  }
  state.counters["patches"] = static_cast<double>(found.patches.size());
  state.counters["cells_left"] = static_cast<double>(left);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_HabitatSums10000)->Unit(benchmark::kSecond)->Iterations(1);

// 32 x 32 square patches of 5 x 5 cells, 62 cells apart; resistance 1..10 at random.
void BM_LeastCost1000(benchmark::State& state) {
  constexpr int kSize = 2000, kSpacing = 62;
  const TRaster suitability(WriteTiff("blocks.tif", kSize, kSize, [](int r, int c) {
    return static_cast<uint8_t>(r % kSpacing < 5 && c % kSpacing < 5 && r / kSpacing < 32 && c / kSpacing < 32);
  }));
  std::mt19937 random(7);
  std::uniform_int_distribution<int> resistance(1, 10);
  const TRaster resistances(WriteTiff("resistance.tif", kSize, kSize, [&](int, int) {
    return static_cast<uint8_t>(resistance(random));
  }));
  TPatchOptions options;
  options.threshold = 1;
  options.neighbourDistance = std::sqrt(2.0);
  const TPatches patches = FindPatches(suitability, options);
  const TPatchBoundary boundary = FindPatchBoundaries(patches);
  size_t pairs = 0, told = 0;
  const TWorkProgress listener = [&told](double) { ++told; };
  for (auto _ : state) {
    const auto distances = LeastCostDistances(patches, boundary, resistances, state.range(0), kWholeRasterLimitBytes,
                                              state.range(1) ? listener : TWorkProgress());
    pairs = distances.size();
  }
  state.counters["told"] = static_cast<double>(told);
  state.counters["patches"] = static_cast<double>(patches.patches.size());
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LeastCost1000)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace vostrel
