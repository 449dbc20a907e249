// Cost of the model dialogs' grids on large models, on the offscreen platform: the dispersal
// dialog opening, Auto Filling and applying its matrix (a grid up to 500 populations, the
// text form beyond), and the opening of the stage matrix, initial abundance and population
// dialogs at the program's largest sizes; the correlation dialog opening on a model whose
// every pair is correlated; and the main window loading a saved model of many populations
// (reading it, computing its matrices, drawing its map).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "../bench_models.h"
#include "gui/dialogs/initial_abundances_dialog.h"
#include "gui/dialogs/pair_matrix_dialog.h"
#include "gui/dialogs/populations_dialog.h"
#include "gui/dialogs/stage_matrix_dialog.h"
#include "gui/main/main_window.h"
#include "modelfile/calc_matr.h"
#include "modelfile/document.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "util/output.h"

namespace {

using namespace vostrel;

std::unique_ptr<TVostrel> ModelOf(int pops, int stages) {
  bench::TBenchModelShape shape;
  shape.pops = pops;
  shape.stages = stages;
  auto model = bench::LeslieBenchModel(shape);
  for (int m = 1; m <= pops; ++m) model->PopList.Items(m).Name = "Pop " + std::to_string(m);
  model->Mig = {0.1f, 20.0f, 1.0f, 100.0f};
  return model;
}

// Populations on a square grid 10 units apart, dispersal and correlation computed from their
// functions (as a model file says with "TRUE"): every pair is correlated.
std::unique_ptr<TVostrel> GridModelOf(int pops) {
  auto model = ModelOf(pops, 3);
  TVostrel& m = *model;
  const int side = int(std::ceil(std::sqrt(double(pops))));
  for (int p = 1; p <= pops; ++p) {
    m.PopList.Items(p).X_coord = float(10 * ((p - 1) % side));
    m.PopList.Items(p).Y_coord = float(10 * ((p - 1) / side));
  }
  m.Mig = {0.02f, 15.0f, 1.0f, 50.0f};
  m.Cor = {0.8f, 20.0f, 1.0f, 0.0f};
  Calc_Matr(m, "M");
  Calc_Matr(m, "C");
  return model;
}

// Shows the dialog and lets it draw once, as opening it on the screen does.
void ShowOnce(QWidget& dialog) {
  dialog.show();
  QApplication::processEvents();
}

void BM_DispersalOpen(benchmark::State& state) {
  auto model = ModelOf(int(state.range(0)), 3);
  TDocument document(*model);
  for (auto _ : state) {
    TPairMatrixDialog dialog(nullptr, document, TPairMatrixKind::Dispersal);
    ShowOnce(dialog);
  }
}

void BM_CorrelationOpen(benchmark::State& state) {
  auto model = GridModelOf(int(state.range(0)));
  TDocument document(*model);
  for (auto _ : state) {
    TPairMatrixDialog dialog(nullptr, document, TPairMatrixKind::Correlation);
    ShowOnce(dialog);
  }
}

// The window system's drawing can leave the upper halves of the vector registers in use, which
// slows plain SSE code several times over until they are cleared (gui/common/vector_state.h).
// Each load starts in that state, as it does in the desktop program after its window is drawn.
void DirtyUpperVectorState() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const float one = 1.0f;
  if (__builtin_cpu_supports("avx")) asm volatile("vbroadcastss %0, %%ymm15" : : "m"(one) : "xmm15");
#endif
}

// File > Open of a saved model in the main window, until the window has drawn it.
void BM_MainWindowLoad(benchmark::State& state) {
  auto model = GridModelOf(int(state.range(0)));
  QTemporaryDir folder;
  const std::string path = folder.filePath("grid.mp").toStdString();
  {
    TDocument saved(*model);
    if (Output_Data(saved, path) != kWriteOk) {
      state.SkipWithError("the model was not saved");
      return;
    }
  }
  TDocument document(*model);
  TMainForm window(document);
  window.resize(1000, 700);
  ShowOnce(window);
  for (auto _ : state) {
    DirtyUpperVectorState();
    if (window.LoadFile(path) != kReadOk) {
      state.SkipWithError("the model was not read");
      break;
    }
    QApplication::processEvents();
  }
}

void BM_DispersalAutoFill(benchmark::State& state) {
  auto model = ModelOf(int(state.range(0)), 3);
  TDocument document(*model);
  TPairMatrixDialog dialog(nullptr, document, TPairMatrixKind::Dispersal);
  ShowOnce(dialog);
  for (auto _ : state) {
    dialog.AutoFillButton()->click();
    QApplication::processEvents();
  }
}

// Open, Auto Fill and OK: the whole of what a user waits for.
void BM_DispersalOpenFillApply(benchmark::State& state) {
  auto model = ModelOf(int(state.range(0)), 3);
  TDocument document(*model);
  for (auto _ : state) {
    TPairMatrixDialog dialog(nullptr, document, TPairMatrixKind::Dispersal);
    ShowOnce(dialog);
    dialog.AutoFillButton()->click();
    dialog.accept();
    benchmark::DoNotOptimize(model->RMig(2, 1));
  }
}

void BM_StageMatrixOpen(benchmark::State& state) {
  auto model = ModelOf(1, int(state.range(0)));
  for (auto _ : state) {
    TStageMatrixDialog dialog(nullptr, *model);
    ShowOnce(dialog);
  }
}

void BM_InitialAbundancesOpen(benchmark::State& state) {
  auto model = ModelOf(int(state.range(0)), 10);
  for (auto _ : state) {
    TInitialAbundancesDialog dialog(nullptr, *model);
    ShowOnce(dialog);
  }
}

void BM_PopulationsOpen(benchmark::State& state) {
  auto model = ModelOf(int(state.range(0)), 3);
  TDocument document(*model);
  for (auto _ : state) {
    TPopulationsDialog dialog(nullptr, document);
    ShowOnce(dialog);
  }
}

// Clicking from one population to the next.
void BM_PopulationsSelect(benchmark::State& state) {
  auto model = ModelOf(int(state.range(0)), 3);
  TDocument document(*model);
  TPopulationsDialog dialog(nullptr, document);
  ShowOnce(dialog);
  int row = 0;
  for (auto _ : state) {
    row = 1 - row;
    dialog.List()->setCurrentRow(row);
    QApplication::processEvents();
  }
}

BENCHMARK(BM_DispersalOpen)->Arg(100)->Arg(500)->Arg(2000)->Arg(8004)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorrelationOpen)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowLoad)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispersalAutoFill)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispersalOpenFillApply)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageMatrixOpen)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitialAbundancesOpen)->Arg(8004)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopulationsOpen)->Arg(8004)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopulationsSelect)->Arg(8004)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // Auto Fill asks first; the benchmark says yes.
  SetQuestionPresenter([](const std::string&, TAnswer) { return TAnswer::Yes; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
