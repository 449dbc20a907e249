// A script's array as the landscape call hands it to the raster reader: a 2,000 x 2,000 array
// of doubles written as a GeoTIFF into a temporary folder, then read back whole, compressed
// (as the rasters the program keeps) and uncompressed (as the call writes them, since the
// file is read once and removed).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "landscape/raster.h"
#include "landscape/value_raster.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

constexpr int kSide = 2000;

TValueRaster SmoothArray() {
  TValueRaster r;
  r.rows = r.columns = kSide;
  r.cellSize = 10;
  r.values.resize(static_cast<size_t>(kSide) * kSide);
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j)
      r.values[static_cast<size_t>(i) * kSide + j] = (std::sin(i / 40.0) * std::sin(j / 40.0) + 1) / 2;
  return r;
}

void BM_ValueRasterWriteAndRead(benchmark::State& state) {
  const auto compression = static_cast<TRasterWriter::TCompression>(state.range(0));
  const TValueRaster array = SmoothArray();
  char name[] = "/tmp/value_raster_bench_XXXXXX";
  const std::string path = mkdtemp(name);
  const TOutputFolder folder = TOutputFolder::Open(path, false);
  for (auto _ : state) {
    WriteValueRaster(array, folder, "a.tif", "bench", compression);
    benchmark::DoNotOptimize(TRaster(folder.File("a.tif")).ReadAll());
  }
  state.counters["MB on disk"] = std::filesystem::file_size(folder.File("a.tif")) / 1e6;
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
  std::filesystem::remove_all(path);
}
BENCHMARK(BM_ValueRasterWriteAndRead)
    ->Arg(int(TRasterWriter::TCompression::Deflate))
    ->Arg(int(TRasterWriter::TCompression::None))
    ->ArgName("uncompressed")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vostrel
