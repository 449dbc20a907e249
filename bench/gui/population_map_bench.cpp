// Cost of drawing the population map of many populations with the program's fonts, on the
// offscreen platform: the whole map as it opens and zoomed in 8 times (what each step of a
// drag or a wheel turn redraws), and the placement of the names alone on the fitted map.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/chart/qpainter_canvas.h"
#include "report/map/label_placement.h"
#include "report/map/population_map.h"

namespace {

using namespace vostrel;

// Populations on a square grid 10 units apart, of a few sizes.
std::vector<TMapPopulation> Grid(int pops) {
  int side = 1;
  while (side * side < pops) ++side;
  std::vector<TMapPopulation> out;
  for (int k = 0; k < pops; ++k) {
    const double k0 = 100.0 + 40.0 * (k % 5);
    out.push_back({"Patch " + std::to_string(k + 1), 10.0 * (k % side), 10.0 * (k / side), 0.7 * k0, k0, k0});
  }
  return out;
}

constexpr int kWidth = 1000, kHeight = 700;

void BM_MapDraw(benchmark::State& state) {
  const std::vector<TMapPopulation> pops = Grid(int(state.range(0)));
  const TMapZoom zoom{double(state.range(1)), 0, 0};
  TMapStyle style;
  style.Frame = true;
  style.Lines = TMapLines::None;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    TQPainterCanvas canvas(painter, kWidth, kHeight);
    DrawPopulationMap(canvas, TRectD{0, 0, kWidth, kHeight}, pops, {}, style, nullptr, zoom);
  }
}

// Boxes of the names' size on the fitted map, placed without drawing.
void BM_PlaceLabels(benchmark::State& state) {
  const std::vector<TMapPopulation> pops = Grid(int(state.range(0)));
  const TRectD view{0, 0, kWidth, kHeight};
  const TMapLayout l = LayOutPopulationMap(pops, view, 1.0);
  std::vector<TRectD> boxes;
  for (const TPointD& at : l.Position) boxes.push_back(TRectD{at.x - 40, at.y, at.x + 40, at.y + 16});
  const std::vector<int> order = LabelOrder(pops);
  for (auto _ : state) benchmark::DoNotOptimize(PlaceLabels(boxes, order, view));
}

BENCHMARK(BM_MapDraw)->Args({500, 1})->Args({2000, 1})->Args({8004, 1})->Args({8004, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceLabels)->Arg(2000)->Arg(8004)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
