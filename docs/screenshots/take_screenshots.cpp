// Takes the pictures of the user guide's tutorial from the desktop program, doing what the
// tutorial tells its reader: builds the model from File > New in the model dialogs (each
// photographed filled in), saves it as WORK_FOLDER/fen_skink.mp, runs it, opens the result
// windows, and runs the tutorial's sweep of two harvest rates (keeping the scenarios' models)
// to draw their interval extinction risk over the tutorial's own.
//   vostrel-screenshots IMAGES_FOLDER WORK_FOLDER [LANDSCAPE_MODEL]
// From the heath example's maps (examples/landscape), File > New from Habitat Map filled in as
// the guide's landscape chapter tells and the model it makes, on the map over its suitability.
// With a model of many populations (make_landscape.py writes one), also the main window's map of
// it, in the light and in the dark colour scheme.
// Run it on the offscreen platform (./dev.sh screenshots does) in the light colour scheme: the
// pictures then do not depend on a desktop's theme, only on the installed fonts.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

#include "config/capacity.h"
#include "config/config.h"
#include "gui/app/appearance.h"
#include "gui/app/desktop_program.h"
#include "gui/common/message_boxes.h"
#include "gui/common/theme_icon.h"
#include "gui/common/vector_state.h"
#include "gui/dialogs/common/number_field.h"
#include "gui/landscape/new_landscape_dialog.h"
#include "gui/main/main_window.h"
#include "gui/results/result_window.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/result_codes.h"
#include "scenario/scenario_runner.h"
#include "scenario/scenario_study.h"
#include "util/output.h"
#include "screen_driver.h"
#include "tutorial_model.h"

namespace {

using namespace vostrel;

bool Shows(QWidget* window, const QString& text) {
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->text() == text) return true;
  return false;
}

void Close(QWidget& window) {
  if (auto* dialog = qobject_cast<QDialog*>(&window))
    dialog->reject();
  else
    window.close();
}

// The main window with the view `mode` ("Map", "General Information").
void MainWindow(TScreenDriver& d, const QString& mode, const QString& file) {
  d.Give("View/" + mode);
  d.Photograph(d.Main(), file);
}

void Save(TScreenDriver& d, TMainForm& window, const QString& path) {
  window.SetFileChooser([path](const QString&, const QString&, const QString&, bool) { return path; });
  d.Give("File/Save As...");
  if (!QFileInfo::exists(path)) d.Fail("the model was not saved as " + path);
}

void Run(TScreenDriver& d) {
  d.Give<QWidget>("Simulation/Run", [&](QWidget& window) {
    d.WaitFor([&] { return Shows(&window, "Simulation complete"); });
    for (QAction* action : window.findChildren<QAction*>())
      if (action->text().remove('&') == "Graph") action->trigger();
    d.Photograph(&window, "simulation.png");
    Close(window);
  });
}

void Result(TScreenDriver& d, const QString& kind, const QString& file) {
  d.Give<QWidget>("Results/" + kind, [&](QWidget& window) {
    d.Photograph(&window, file);
    Close(window);
  });
}

// The tutorial's sweep, as `vostrel --sweep fen_skink.mp Harvest@1=0.05:0.15:2 -RAN=1
// --keep-models` runs it: its scenarios' models are saved beside the model.
bool Sweep(TScreenDriver& d, const QString& model) {
  TScenarioRunner runner(model.toStdString(), {"1", 1});
  std::string error;
  std::vector<TSweepAxis> axes;
  if (!runner.Load(error) || !ParseSweepAxes({"Harvest@1=0.05:0.15:2"}, runner.Base(), axes, error)) {
    d.Fail(QString::fromStdString(error));
    return false;
  }
  TStudyProgress progress;
  progress.KeepFolder = QFileInfo(model).absolutePath().toStdString() + "/";
  progress.KeepBase = "fen_skink-Sweep";
  // As on the command line, the scenarios' models keep their results without a question.
  SetQuestionPresenter({});
  const TSweepResult sweep = RunSweep(runner, axes, progress);
  InstallMessageBoxes(d.Main());
  if (!sweep.Error.empty()) d.Fail(QString::fromStdString(sweep.Error));
  return sweep.Error.empty();
}

// Results > Interval extinction risk, with the sweep's two scenarios drawn over it (what
// Compare... does with the files chosen).
void Comparison(TScreenDriver& d, const QString& folder) {
  d.Give<TResultShellForm>("Results/Interval extinction risk", [&](TResultShellForm& window) {
    for (const char* scenario : {"fen_skink-Sweep-S1.mp", "fen_skink-Sweep-S2.mp"})
      if (!window.AddComparison(QDir(folder).filePath(scenario))) d.Fail(QString("cannot compare with ") + scenario);
    d.Photograph(&window, "harvest_comparison.png");
    window.reject();
  });
}

// The heath example made into a model in File > New from Habitat Map: the dialog with its
// preview, then the map of the model over its suitability raster.
void Heath(TScreenDriver& d, TMainForm& window, const QString& work, const QString& tutorialModel) {
  // The tutorial's model as saved: nothing to ask before the new model replaces it.
  if (window.LoadFile(tutorialModel.toStdString()) != kReadOk) return d.Fail("cannot open " + tutorialModel);
  window.resize(1000, 700);
  const QDir examples(VOSTREL_EXAMPLES "/landscape");
  d.Give<TNewLandscapeForm>("File/New from Habitat Map...", [&](TNewLandscapeForm& form) {
    form.SetSuitability(examples.filePath("heath_suitability.tif"));
    form.SetTemplate(examples.filePath("heath_template.mp"));
    form.ThresholdField()->setText("0.45");
    form.NeighbourhoodField()->setText("75");
    form.MinimumCellsField()->setText("8");
    form.DensityField()->setText("1.5");
    form.FractionField()->setText("0.6");
    form.DistanceField()->setCurrentIndex(int(TLandscapeDistance::LeastCost));
    form.ResistanceField()->setText(examples.filePath("heath_resistance.tif"));
    form.ReachField()->setText("1500");
    form.SetOutput(QDir(work).filePath("heath"), "heath");
    while (form.PreviewPending()) {
      QEventLoop loop;
      QObject::connect(&form, &TNewLandscapeForm::PreviewShown, &loop, &QEventLoop::quit);
      if (form.PreviewPending()) loop.exec();
    }
    d.Photograph(&form, "new_from_habitat_map.png");
    form.accept();
  });
  MainWindow(d, "Map", "landscape_heath_map.png");
}

// The map of a landscape as the program first shows it, in a window of a common size.
void Landscape(TScreenDriver& d, TMainForm& window, const QString& model) {
  window.resize(1000, 700);
  if (window.LoadFile(model.toStdString()) != kReadOk) return d.Fail("cannot open " + model);
  MainWindow(d, "Map", "main_window_landscape.png");
  ApplyAppearance(TColourScheme::Dark);
  d.Photograph(d.Main(), "main_window_dark.png");
  ApplyAppearance(TColourScheme::Light);
}

void TakeAll(TScreenDriver& d, TMainForm& window, const QString& work, const QString& landscape) {
  BuildTutorialModel(d);
  MainWindow(d, "Map", "main_window_map.png");
  const QString model = QDir(work).filePath("fen_skink.mp");
  Save(d, window, model);
  MainWindow(d, "General Information", "main_window.png");
  Run(d);
  Result(d, "Trajectory summary", "trajectory_summary.png");
  Result(d, "Interval extinction risk", "interval_extinction_risk.png");
  Result(d, "Terminal extinction risk", "terminal_extinction_risk.png");
  Result(d, "Time to quasi-extinction", "time_to_quasi_extinction.png");
  Result(d, "Harvest summary", "harvest_summary.png");
  if (Sweep(d, model)) Comparison(d, work);
  Heath(d, window, work, model);
  if (!landscape.isEmpty()) Landscape(d, window, landscape);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: vostrel-screenshots IMAGES_FOLDER WORK_FOLDER [LANDSCAPE_MODEL]\n");
    return 2;
  }
  QApplication app(argc, argv);
  // A fixed seed: the same pictures every time, with the numbers the tutorial quotes (those of
  // a batch run with -RAN=1).
  Config().Cfg.RandSeed = "1";
  ClearUpperVectorState();
  SetApplicationIdentity();
  UseCommonIconThemeWhereNone();
  ApplyAppearance(TColourScheme::Light);
  TVostrel model(CurrentCapacity());
  TDocument document(model);
  TMainForm window(document);
  InstallMessageBoxes(&window);
  window.resize(700, 520);
  window.show();
  const QString images = QString::fromLocal8Bit(argv[1]), work = QString::fromLocal8Bit(argv[2]);
  const QString landscape = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
  QDir().mkpath(images);
  QDir().mkpath(work);
  TScreenDriver driver(&window, images);
  QTimer::singleShot(0, [&] {
    TakeAll(driver, window, work, landscape);
    QApplication::exit(driver.Failures() == 0 ? 0 : 1);
  });
  const int rc = app.exec();
  RemoveMessageBoxes();
  return rc;
}
