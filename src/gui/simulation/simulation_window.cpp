/*
 * Runs a model's simulation in a modal window that shows the run as text, as a trajectory graph or
 * as a population map, with a list of the run's warnings below. The first showing queues StartRun,
 * which hands the model to a TSimulationRunner thread. The runner's queued signals come back to
 * OnProgress, AddWarning and OnRunEnded, and each finished replication goes straight to the graph.
 * Stop, Escape and closing the window all cancel through StopSimulation, and the run's end leaves
 * the status bar with the final replication, time step and elapsed time. The chart scale carries
 * over to later windows through LastScale.
 */
#include "gui/simulation/simulation_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>

#include "config/config.h"
#include "gui/common/chart_properties_dialog.h"
#include "gui/common/help_viewer.h"
#include "gui/common/message_boxes.h"
#include "gui/simulation/simulation_runner.h"
#include "gui/map/population_map_view.h"
#include "gui/simulation/trajectory_view.h"
#include "gui/simulation/warning_help.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "util/output.h"

namespace vostrel {

namespace {

// The scale last chosen in any simulation window.
TScaleInfo& LastScale() {
  // One scale shared by every simulation window of the process: the constructor starts from it,
  // and ChangeScale and closeEvent write it back.
  static TScaleInfo scale;
  return scale;
}

// Turns elapsed milliseconds into a clock time; for example, 3725000 ms gives "01:02:05".
QString LongTime(qint64 ms) { return QTime(0, 0).addMSecs(int(ms)).toString("hh:mm:ss"); }

// The options are read anew for each run, so a configuration change takes effect in the next
// window; the runner fills in the reporter itself.
TRunOptions OptionsFromConfig() {
  const TConfig& c = Config();
  TRunOptions options;
  options.RandSeed = c.Cfg.RandSeed;
  options.RawDataOut = c.rawdataout;
  options.RawDataFilename = c.RawDataFilename();
  options.RawDataFolder = c.RawDataConfinement();
  options.RpcPipename = c.RpcPipename;
  options.RpcID = c.RpcID;
  options.RpcConnectTimeout = c.RpcConnectTimeout;
  options.RpcResponseTimeout = c.RpcResponseTimeout;
  return options;
}

}  // namespace

TSimulationForm::TSimulationForm(TDocument& document, QWidget* parent)
    : QDialog(parent), FDocument(document), FLastSnapshot(std::make_unique<TRunSnapshot>()) {
  setObjectName("SimulationForm");
  setWindowTitle("Simulation");
  FScaleInfo = LastScale();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolbar(this, layout);

  // ShowPage and Page use the TPage values as stack indices, so the pages must be added in the
  // order text, graph, map.
  FPages = new QStackedWidget(this);
  FText = new QPlainTextEdit(this);
  FText->setReadOnly(true);
  FText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FGraph = new TTrajectoryView(document.Model(), FScaleInfo, this);
  FMap = new TPopulationMapView(document, false, this);
  FPages->addWidget(FText);
  FPages->addWidget(FGraph);
  FPages->addWidget(FMap);

  FWarnings = new QListWidget(this);
  FWarnings->setObjectName("Warnings");
  connect(FWarnings, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenWarning(FWarnings->row(item)); });
  FSplitter = new QSplitter(Qt::Vertical, this);
  FSplitter->addWidget(FPages);
  FSplitter->addWidget(FWarnings);
  // The pages get four fifths of any extra height and the warnings list gets one fifth.
  FSplitter->setStretchFactor(0, 4);
  FSplitter->setStretchFactor(1, 1);
  FSplitter->setChildrenCollapsible(false);
  // The list stays hidden until the first warning arrives, so a run without warnings gives all the
  // room to the pages.
  FWarnings->hide();
  layout->addWidget(FSplitter, 1);

  auto* bar = new QStatusBar(this);
  bar->setObjectName("SimulationStatusBar");
  bar->setSizeGripEnabled(true);
  bar->installEventFilter(this);  // a double click toggles fast mode
  for (int k = 0; k < 4; ++k) {
    FPanels[k] = new QLabel(this);
    // Each panel starts wide enough for its longest usual text, so the bar does not jump while the
    // numbers grow; only the status panel stretches.
    FPanels[k]->setMinimumWidth(fontMetrics().horizontalAdvance(k == kStatusPanel ? "Cancelling simulation...MM"
                                                                                  : "Replication: 00000MM"));
    FPanels[k]->setMinimumHeight(fontMetrics().height() * 3 / 2);
    bar->addWidget(FPanels[k], k == kStatusPanel ? 1 : 0);
  }
  layout->addWidget(bar);

  const TConfig& c = Config();
  // Setting the delay fires valueChanged, which calls ShowPage on the current page. The configured
  // page then replaces it, and any setting other than map or trajectory means the text page.
  FDelay->setValue(c.Cfg.SimDelay);
  ShowPage(c.Cfg.SimShow == MapShow ? MapPage : c.Cfg.SimShow == TrajShow ? GraphPage : TextPage);
  resize(720, 540);
}

TSimulationForm::~TSimulationForm() {
  // Stop alone only asks the runner to halt at the end of the current replication; wait makes sure
  // the thread has ended before the window and its child runner are destroyed.
  if (FRunner) {
    FRunner->Stop();
    FRunner->wait();
  }
}

void TSimulationForm::BuildToolbar(QWidget* parent, QVBoxLayout* layout) {
  auto* toolbar = new QToolBar(parent);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* group = new QActionGroup(this);
  const char* names[3] = {"Text", "Graph", "Map"};
  const char* hints[3] = {"Display simulation text", "Display trajectory graph", "Display rerazorulation map"};
  // The buttons are added as Text, Map, Graph, but names, hints and FPageActions are indexed by
  // page value, so those arrays follow the page numbering, not the button order.
  for (int page : {int(TextPage), int(MapPage), int(GraphPage)}) {
    QAction* a = toolbar->addAction(names[page]);
    a->setToolTip(hints[page]);
    a->setCheckable(true);
    group->addAction(a);
    FPageActions[page] = a;
    connect(a, &QAction::triggered, this, [this, page] { ShowPage(TPage(page)); });
  }
  toolbar->addSeparator();
  QAction* scale = toolbar->addAction("Scale");
  scale->setObjectName("ScaleAction");
  scale->setToolTip("Set chart scale and titles");
  connect(scale, &QAction::triggered, this, &TSimulationForm::ChangeScale);
  FStopAction = toolbar->addAction("Stop");
  FStopAction->setToolTip("Stop the simulation");
  connect(FStopAction, &QAction::triggered, this, &TSimulationForm::StopSimulation);
  toolbar->addSeparator();
  FProgress = new QProgressBar(parent);
  FProgress->setToolTip("Simulation progress");
  FProgress->setMinimumWidth(200);
  toolbar->addWidget(FProgress);
  toolbar->addWidget(new QLabel("  Delay: ", parent));
  FDelay = new QDoubleSpinBox(parent);
  FDelay->setToolTip("Simulation delay");
  FDelay->setRange(0, 100);
  FDelay->setDecimals(1);
  FDelay->setSingleStep(0.1);
  FDelay->setSuffix(" s");
  toolbar->addWidget(FDelay);
  // A new delay goes through ShowPage, which passes it to the runner if one exists; on the text
  // page the runner's delay stays 0.
  connect(FDelay, &QDoubleSpinBox::valueChanged, this, [this] { ShowPage(Page()); });
  layout->addWidget(toolbar);
}

void TSimulationForm::ChangeScale() {
  TChartPropertiesDialog form(FScaleInfo, this);
  if (form.exec() != QDialog::Accepted) return;
  FScaleInfo = form.Values();
  // Stored at once, so a window opened while this one is still up starts from the new scale.
  LastScale() = FScaleInfo;
  FGraph->Redraw();
}

void TSimulationForm::ShowPage(TPage page) {
  FPages->setCurrentIndex(page);
  FPageActions[page]->setChecked(true);
  // Hidden pages are not drawn during the run; the page shown catches up at once.
  if (page == MapPage && FLastSnapshot) ShowSnapshotOnMap();
  if (page == GraphPage) FGraph->Flush();
  // The text page is never delayed.
  FDelay->setEnabled(page != TextPage);
  // The runner waits out its delay after each progress report, so the text page, which shows
  // nothing per step, runs at full speed.
  if (FRunner) FRunner->SetDelay(page == TextPage ? 0 : FDelay->value());
  // Before the first progress report the panels stay blank.
  if (FRunning) UpdateStatusBar();
}

const TRunSnapshot& TSimulationForm::LastSnapshot() const { return *FLastSnapshot; }

TSimulationForm::TPage TSimulationForm::Page() const { return TPage(FPages->currentIndex()); }

QString TSimulationForm::PanelText(TPanel panel) const { return FPanels[panel]->text(); }

QString TSimulationForm::GeneralText() const { return FText->toPlainText(); }

void TSimulationForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A later showing, such as after the window is hidden and shown again, must not start a second
  // run.
  if (FStarted) return;
  FStarted = true;
  FCancel = FDone = FRunning = false;
  FLastRep = FLastTimestep = 0;
  FWarnings->clear();
  FWarnings->hide();
  for (QLabel* panel : FPanels) panel->clear();
  // A model with no replications still gets a range of 0 to 1.
  FProgress->setRange(0, std::max(FDocument.Model().MaxRep, 1));
  FProgress->setValue(0);
  // A batch run always shows the text page, which has no delay.
  if (RunningBatch) ShowPage(TextPage);
  FStopAction->setEnabled(true);
  UpdateGeneralInformationDisplay();
  // Queued so that the window is painted before the run begins.
  QMetaObject::invokeMethod(this, &TSimulationForm::StartRun, Qt::QueuedConnection);
}

void TSimulationForm::StartRun() {
  SetStatusText(kStatusPanel, "Running simulation");
  FClock.start();
  // The runner is a child of the window and is deleted with it; the destructor stops it and waits
  // for it first.
  FRunner = new TSimulationRunner(FDocument.Model(), OptionsFromConfig(), this);
  FRunner->SetDelay(Page() == TextPage ? 0 : FDelay->value());
  FRunner->SetFast(FFast);
  // The runner emits from its own thread, so these connections are queued and the slots run on the
  // window's thread.
  connect(FRunner, &TSimulationRunner::Progress, this, [this](const TRunSnapshot& s) { OnProgress(s); });
  connect(FRunner, &TSimulationRunner::ReplicationDone, FGraph, &TTrajectoryView::AddReplication);
  connect(FRunner, &TSimulationRunner::Warning, this, &TSimulationForm::AddWarning);
  connect(FRunner, &TSimulationRunner::RunEnded, this, &TSimulationForm::OnRunEnded);
  FRunner->start();
}

void TSimulationForm::OnProgress(const TRunSnapshot& snapshot) {
  const int replication = snapshot.Replication, timeStep = snapshot.TimeStep;
  *FLastSnapshot = snapshot;
  // A report that was still queued when the run ended does not set the window running again.
  FRunning = !FDone;
  const bool newReplication = replication != FLastRep;
  FLastRep = replication;
  FLastTimestep = timeStep;
  FProgress->setValue(replication);
  // Fast mode updates only the progress bar and leaves the panels and the map alone.
  if (FFast) {
    emit ProgressShown(replication, timeStep);
    return;
  }
  // On the text page the status bar changes only when a new replication begins, because its
  // time-step panel is blank there anyway.
  if (!FCancel && (Page() != TextPage || newReplication)) UpdateStatusBar();
  // Map drawing is paced: a snapshot is drawn only when the throttle says it is due, and ShowPage
  // and OnRunEnded draw whatever was skipped.
  if (!FCancel && Page() == MapPage && FMapThrottle.Due()) ShowSnapshotOnMap();
  emit ProgressShown(replication, timeStep);
}

void TSimulationForm::ShowSnapshotOnMap() {
  const TRunSnapshot& s = *FLastSnapshot;
  // Fast-mode snapshots carry no abundances, and the stored snapshot is empty before the first
  // report; either kind leaves the map as it is.
  if (s.Abundance.isEmpty()) return;
  // Begin and End bracket the drawing so the throttle can time it.
  FMapThrottle.Begin();
  FMap->ShowRunValues(std::vector<float>(s.Abundance.begin(), s.Abundance.end()),
                      std::vector<float>(s.Capacity.begin(), s.Capacity.end()));
  FMapThrottle.End();
}

void TSimulationForm::OnRunEnded(bool completed, const QString& error, int replication, int timeStep) {
  // RunEnded is the last thing the thread emits, so this wait is short, and after it the thread
  // has ended.
  FRunner->wait();
  // A run that ended before any progress report sends replication 0, which keeps the counters as
  // they were.
  if (replication > 0) {
    FLastRep = replication;
    FLastTimestep = timeStep;
  }
  if (!error.isEmpty()) AddWarning(error);
  FElapsedMs = FClock.elapsed();
  // What the pacing of the drawings held back.
  FGraph->Flush();
  // The map is brought up to date only when it is the page on view; switching to it later does
  // this in ShowPage.
  if (Page() == MapPage) ShowSnapshotOnMap();
  FDone = true;
  FRunning = false;
  UpdateStatusBar();
  // A cancel takes precedence. A run that stopped without a cancel and without reaching its end,
  // including one that raised an error, reads as halted.
  SetStatusText(kStatusPanel, FCancel ? "Simulation cancelled" : completed ? "Simulation complete" : "Simulation halted");
  FStopAction->setEnabled(false);
  if (completed) FProgress->setValue(FProgress->maximum());
  // The beep sounds unless the BeepOnCompletion setting is false.
  if (QSettings().value("BeepOnCompletion", true).toBool()) Buzz();
  emit SimulationEnded();
  // In a batch the window closes itself; since the run is done, closeEvent asks no question.
  if (RunningBatch) close();
}

void TSimulationForm::StopSimulation() {
  // Does nothing once the run has ended or before the runner exists, so Escape and closeEvent can
  // call it at any time.
  if (FDone || !FRunner) return;
  FCancel = true;
  // The runner stops at the end of the replication in progress; OnRunEnded arrives later and
  // finishes the work.
  FRunner->Stop();
  SetStatusText(kStatusPanel, "Cancelling simulation...");
}

void TSimulationForm::AddWarning(const QString& text) {
  auto* item = new QListWidgetItem(text, FWarnings);
  // A warning with a help section gets a question icon; otherwise a warning whose text names a
  // place in the model gets an arrow, and any other warning stays plain.
  if (!RunWarningSection(text).isEmpty()) {
    item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    item->setToolTip("Double-click for the help on this warning");
  } else if (const TProblem problem = LocateProblem(text.toStdString()); problem.place != TProblemPlace::None) {
    item->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    item->setToolTip(QString("Double-click to go to %1 once the run has ended")
                         .arg(QString::fromStdString(ProblemPlaceText(problem))));
  }
  FWarnings->scrollToBottom();
  // The list is sized only when it first appears; later warnings keep whatever sizes the user has
  // set.
  if (FWarnings->isHidden()) {
    FWarnings->show();
    // Room for a few lines; the pages keep the rest.
    const int list = FWarnings->fontMetrics().lineSpacing() * 4 + 2 * FWarnings->frameWidth() + 4;
    // With a line spacing of 16 and a frame of 1 the list is 70 pixels. A 500-pixel splitter then
    // splits 430 and 70, while a 100-pixel one is taken as 210 and splits 140 and 70, so the pages
    // keep at least twice the list's height.
    const int total = std::max(FSplitter->height(), list * 3);
    FSplitter->setSizes({total - list, list});
  }
}

bool TSimulationForm::ShowWarningHelp(int row) {
  const QListWidgetItem* item = FWarnings->item(row);
  const QString section = item ? RunWarningSection(item->text()) : QString();
  // True only when the warning has a help section and the help window actually opened.
  return !section.isEmpty() && ShowUserGuide(kRunWarningsPage, section) != nullptr;
}

void TSimulationForm::OpenWarning(int row) {
  if (ShowWarningHelp(row)) return;
  const QListWidgetItem* item = FWarnings->item(row);
  if (!item) return;
  const TProblem problem = LocateProblem(item->text().toStdString());
  if (problem.place == TProblemPlace::None) return;
  // Going to the place closes the window, which would cancel a run still in progress, so this
  // waits for the run's end.
  if (!FDone) {
    SetStatusText(kStatusPanel, "Stop the run to go to " + QString::fromStdString(ProblemPlaceText(problem)));
    return;
  }
  // Kept for after the window has closed; close() runs closeEvent, which asks nothing because the
  // run is done.
  FChosenProblem = problem;
  close();
}

void TSimulationForm::UpdateGeneralInformationDisplay() {
  const TVostrel& m = FDocument.Model();
  // Any action other than fecundities or survival rates is reported as all vital rates.
  const char* dd = m.DDacting == DDactionType::Fec    ? "fecundities"
                   : m.DDacting == DDactionType::Surv ? "survival rates"
                                                      : "all vital rates";
  QStringList lines;
  lines << "Title: " + QString::fromStdString(m.Title) << "Comments:";
  // All four comment lines are listed, empty ones included, each indented under "Comments:".
  for (const std::string* c : {&m.Comment1, &m.Comment2, &m.Comment3, &m.Comment4}) lines << "  " + QString::fromStdString(*c);
  lines << QString("Replications: %1").arg(m.MaxRep) << QString("Duration: %1").arg(m.MaxDur)
        << QString("Stages: %1").arg(m.Stages()) << QString("Populations: %1").arg(m.Pops)
        << QString("Density dependence affects ") + dd
        << (m.Override ? "Constraints are ignored" : "Constraints are respected");
  FText->setPlainText(lines.join('\n'));
}

void TSimulationForm::UpdateStatusBar() {
  SetStatusText(kRepsPanel, QString("Replication: %1").arg(FLastRep));
  // After the end, the time panel shows the duration measured at RunEnded rather than a clock that
  // keeps running.
  if (FDone) {
    SetStatusText(kTimestepsPanel, QString("Time step: %1").arg(FLastTimestep));
    SetStatusText(kTimePanel, LongTime(FElapsedMs));
  } else {
    SetStatusText(kTimestepsPanel, Page() == TextPage ? QString() : QString("Time step: %1").arg(FLastTimestep));
    // Before StartRun starts the clock, the time shows as 00:00:00.
    SetStatusText(kTimePanel, LongTime(FClock.isValid() ? FClock.elapsed() : 0));
  }
}

void TSimulationForm::SetStatusText(TPanel panel, const QString& text) {
  QLabel* label = FPanels[panel];
  label->setText(text);
  // A panel widens itself when its text does not fit.
  const int needed = label->fontMetrics().horizontalAdvance(text + "MM");
  if (needed > label->minimumWidth()) label->setMinimumWidth(needed);
}

void TSimulationForm::closeEvent(QCloseEvent* event) {
  if (FRunner && !FDone) {
    // Closing while the run goes on needs the user's consent, because closing cancels the run.
    const auto answer = QMessageBox::question(this, kApplicationTitle, "This will cancel the simulation.  Is this ok?",
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      event->ignore();
      return;
    }
    StopSimulation();
    FRunner->wait();
    // Delivers the runner's queued signals, including the run's end, before the window closes, so
    // none of them reaches a closed window.
    QCoreApplication::sendPostedEvents(this);
  }
  // Saved on every close, so the next window starts from this one's scale.
  LastScale() = FScaleInfo;
  QDialog::closeEvent(event);
}

void TSimulationForm::SetFast(bool fast) {
  FFast = fast;
  if (FRunner) FRunner->SetFast(fast);
}

bool TSimulationForm::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed only on the status bar, and a double click there is consumed after
  // toggling fast mode.
  if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == "SimulationStatusBar") {
    SetFast(!FFast);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TSimulationForm::keyPressEvent(QKeyEvent* event) {
  // Escape never reaches QDialog, which would reject the dialog; during a run it only asks the
  // runner to stop, and after the end it closes the window.
  if (event->key() == Qt::Key_Escape) {
    if (FDone)
      close();
    else
      StopSimulation();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vostrel
