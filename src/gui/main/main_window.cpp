/*
 * TMainForm shows the document it holds by reference either as the information list or as the
 * population map, stacked in one central widget, and carries out the File commands. Opening runs
 * LoadFile, which reads with Input_Data and then, by the result code, keeps the model, keeps it as
 * an unsaved untitled copy, or goes back to the previous file. Saving runs SaveChanges,
 * SaveDocument and SaveFile down to Output_Data. The dirty flag and FPromptForFilename tie these
 * together: an untitled or partly read model must be saved through Save As. After each change the
 * Update calls refresh the caption, list, map, menus and view; file dialogs go through FChooser
 * and FRasterChooser.
 */
#include "gui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

#include <exception>

#include "gui/common/busy_notice.h"
#include "gui/common/help_viewer.h"
#include "gui/common/message_boxes.h"
#include "gui/common/problem_collector.h"
#include "gui/common/vector_state.h"
#include "gui/main/information_list_view.h"
#include "gui/map/habitat_raster_setting.h"
#include "gui/map/population_map_view.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/local_files.h"
#include "modelfile/model_file_lines.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "config/config.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/trace.h"

namespace vostrel {

namespace {

constexpr const char* kModelFilter = "Rerazorulation model files (*.mp *.MP);;All Files (*)";

QString FromStd(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TMainForm::TMainForm(TDocument& document, QWidget* parent) : QMainWindow(parent), FDocument(document) {
  setObjectName("MainForm");
  FInfoList = new TInformationListView(this);
  FMap = new TPopulationMapView(document, true, this);
  // A click on a population opens the populations dialog on it.
  connect(FMap, &TPopulationMapView::PopulationClicked, this, [this](int population) {
    // PopIndex is set first so the populations dialog opens on the clicked population.
    FDocument.Model().PopIndex = population;
    EditModel(TModelEditor::Populations, 0);
  });
  FViews = new QStackedWidget(this);
  FViews->addWidget(FInfoList);
  FViews->addWidget(FMap);
  setCentralWidget(FViews);
  connect(FInfoList, &TInformationListView::EditRequested, this, [this](int line) {
    // The line indexes GeneralInformationData directly, which holds because the list's rows are
    // built from that table in the same order.
    const TGeneralInformationRec& rec = GeneralInformationData[std::size_t(line)];
    EditModel(rec.FEditor, rec.FEditorPage);
  });
  connect(FInfoList, &TInformationListView::HintChanged, this, &TMainForm::SetStatusText);

  // The status bar's single panel, one and a half times as tall as its font.
  FStatusLabel = new QLabel(this);
  FStatusLabel->setMinimumHeight(fontMetrics().height() * 3 / 2);
  statusBar()->addWidget(FStatusLabel, 1);

  CreateActions();
  // With no name the dialog starts in the folder alone; the save dialog adds no suffix itself,
  // SaveDocument does.
  FChooser = [this](const QString& caption, const QString& folder, const QString& name, bool save) {
    const QString start = name.isEmpty() ? folder : QDir(folder).filePath(name);
    return save ? QFileDialog::getSaveFileName(this, caption, start, kModelFilter)
                : QFileDialog::getOpenFileName(this, caption, start, kModelFilter);
  };
  FRasterChooser = [this](const QString& caption, const QString& folder, const QString& name, bool) {
    return QFileDialog::getOpenFileName(
        this, caption, name.isEmpty() ? folder : QDir(folder).filePath(name), RasterFileFilter());
  };
  // Room for the map and the comment lines of the information list, within the screen.
  const QSize room = screen() ? screen()->availableGeometry().size() * 0.9 : QSize(1100, 740);
  // For example, a 1000×700 available screen gives room 900×630, which caps 1100×740 to 900×630; a
  // 700×500 screen gives 630×450, and expandedTo raises the result to 800×560 even past the
  // screen.
  resize(QSize(1100, 740).boundedTo(room).expandedTo(QSize(800, 560)));
  InitializeNewDocument();
  UpdateCaption();
  UpdateGeneralInformationDisplay();
  UpdateMenus();
}

TMainForm::~TMainForm() = default;

void TMainForm::InitializeNewDocument() {
  FDocument.Model().Initialize();
  FDocument.SetFilename(kUntitledDocument);
  FDocument.PlotSettings().InitializeOut();
  FPromptForFilename = true;
  SetDirty(false);
}

int TMainForm::LoadFile(const std::string& modelFilename) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ODS("LoadFile " + modelFilename);
  // The model to come back to when the file cannot be opened: the file it was read from or
  // last saved to (the user was asked about unsaved changes before), else a new model.
  const std::string previous = FPromptForFilename ? std::string() : FDocument.Filename();
  InitializeNewDocument();
  // Starts as an error code so that an exception from the reader counts as a failed open.
  int code = kReadModelError;
  // A model with a problem in each of its populations says so in one list, not a box each.
  TProblemCollector problems;
  TBusyNotice notice(this, "Opening " + QFileInfo(FromStd(modelFilename)).fileName() + "\u2026",
                    ModelFileTakesLong(FromStd(modelFilename)));
  // The window system's drawing may have left the vector registers' upper halves in use, which
  // slows the reader's computing of the distance matrices several times over.
  ClearUpperVectorState();
  try {
    code = Input_Data(FDocument, modelFilename, false, std::string(), true);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
  }
  notice.Close();
  // "File not loaded": nothing of the file is kept.
  const bool failed =
      code != kReadOk && (code <= kReadNotModelFile || code == kReadTooManyPopulations || code == kReadModelError);
  if (code == kReadOk) {
    FPromptForFilename = false;
    SetDirty(false);
    FDocument.PlotSettings().InitializeOut();
  } else if (!failed) {
    // Read in part (results or surplus matrices left out): the user must save it under a new name.
    FDocument.SetFilename(kUntitledDocument);
    FPromptForFilename = true;
    SetDirty(true);
  } else {
    RestoreDocument(previous);
  }
  // The advice is appended after the document is settled and names the capacity the current model
  // reports.
  if (code == kReadTooManyPopulations) problems.Amend(kMsgTooManyPopulations, PopulationCapacityAdvice(FDocument.Model().MaxPops()));
  QApplication::restoreOverrideCursor();
  UpdateCaption();
  UpdateGeneralInformationDisplay();
  UpdateMenus();
  UpdateView();
  // When the file failed, no place in the replaced model is offered to go to; a problem the user
  // picks is then shown with GoToProblem.
  const std::optional<TProblem> chosen = problems.Finish(this, &FDocument.Model(), failed ? TReachablePlaces{} : kEveryPlace);
  if (chosen) GoToProblem(*chosen);
  return code;
}

void TMainForm::RestoreDocument(const std::string& previous) {
  InitializeNewDocument();
  FDocument.SetMapFile(std::string());
  if (previous.empty() || previous == kUntitledDocument) return;
  // Read again quietly: its messages were shown when it was opened.
  const MessagePresenter presenter = CurrentMessagePresenter();
  // The presenter is put back right after the read, even when it threw, because the exception is
  // caught and dropped here.
  SetMessagePresenter([](MessageKind, const std::string&) {});
  int code = kReadModelError;
  try {
    code = Input_Data(FDocument, previous, false, std::string(), false);
  } catch (const std::exception&) {
  }
  SetMessagePresenter(presenter);
  if (code == kReadOk) {
    FPromptForFilename = false;
    SetDirty(false);
  } else {
    // If the previous file cannot be read again either, the window is left with a new, empty
    // model.
    InitializeNewDocument();
    FDocument.SetMapFile(std::string());
  }
}

std::string TMainForm::PopulationCapacityAdvice(int capacity) {
  return QString("\n\nTo open it, raise the population capacity: in View > Options, General page, set \"Population "
                 "capacity\" above %1 and start the program again (or start it with the option -POP=n, n "
                 "populations at most).")
      .arg(capacity)
      .toStdString();
}

bool TMainForm::SaveChanges() {
  // Batch runs and unchanged models go on without asking; true lets the caller proceed, false
  // stops it.
  if (RunningBatch || !FDirty) return true;
  std::string text = "The model has changed.  Save changes?";
  const TVostrel& m = FDocument.Model();
  if (m.State == StateType::SimResult && m.InputChanged) text += "\r\n\r\nResults will not be saved.";
  QMessageBox box(QMessageBox::Question, kApplicationTitle, FromStd(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  // Yes passes on SaveDocument's result, so cancelling its Save As dialog also cancels the close
  // or open; Cancel or closing the box returns false.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return SaveDocument();
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

// The folder is the current file's folder, else the last folder chosen in a dialog, else the
// configured data path.
QString TMainForm::DefaultFolder() const {
  const std::string& name = FDocument.Filename();
  if (name != kUntitledDocument) return QFileInfo(FromStd(name)).absolutePath();
  if (!FLastFolder.isEmpty()) return FLastFolder;
  return FromStd(Config().GetDefaultDataPath());
}

bool TMainForm::SaveDocument() {
  const QString current = FromStd(FDocument.Filename());
  const QString noted = QFileInfo(current).absolutePath();
  QString chosen = QFileInfo(current).absoluteFilePath();
  if (FPromptForFilename) {
    chosen = FChooser("Save As", noted, QFileInfo(current).fileName(), true);
    if (chosen.isEmpty()) return false;
    // A name without a suffix gets ".mp", e.g. "wolves" becomes "wolves.mp"; "wolves.txt" is kept
    // as typed.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += ".mp";
    FLastFolder = QFileInfo(chosen).absolutePath();
  }
  FRecent.Add(chosen);
  RebuildRecentMenu();
  // The warning comes only when the folder changes and the model refers to files that have to sit
  // beside it.
  if (QFileInfo(chosen).absolutePath() != noted && AnyLocalFilesReferenced(FDocument.Model())) {
    const int answer = QMessageBox::question(
        this, kApplicationTitle,
        "The rerazorulation model appears to reference files that must reside in the same directory.  Since you "
        "are saving the model to a different directory, you must move or copy these files yourself.\r\n\r\n"
        "Proceed with save?",
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return false;
  }
  // True only when the writer reports kWriteOk.
  return SaveFile(chosen.toStdString()) == kWriteOk;
}

int TMainForm::SaveFile(const std::string& filename) {
  // The habitat raster under the map goes with the model to its new name.
  const QString raster = FMap->HabitatRaster();
  FDocument.SetFilename(filename);
  FPromptForFilename = false;
  SetDirty(false);
  int code = kWriteError;
  try {
    code = Output_Data(FDocument, filename);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
  }
  // The raster setting is recorded for the new file name only after a successful write, and only
  // if the map had a raster.
  if (code == kWriteOk && !raster.isEmpty()) SetHabitatRasterOf(FromStd(filename), raster);
  UpdateCaption();
  return code;
}

void TMainForm::UpdateCaption() {
  // "[*]" marks unsaved changes (setWindowModified).
  setWindowTitle(QString(kApplicationTitle) + " - " + QFileInfo(FromStd(FDocument.Filename())).fileName() + "[*]");
}

void TMainForm::UpdateGeneralInformationDisplay() {
  FInfoList->ShowModel(FDocument.Model());
  FMap->ModelChanged();
  UpdateView();
}

void TMainForm::UpdateView() {
  QSettings settings;
  // The toolbar and status bar show unless the settings turn them off.
  if (auto* bar = findChild<QToolBar*>("MainToolbar")) bar->setVisible(settings.value("ShowToolbar", true).toBool());
  statusBar()->setVisible(settings.value("ShowStatusBar", true).toBool());
  // ViewMode 1 always shows the map and 2 always the list; any other value, 3 by default, shows
  // the map only when the model has more than one population.
  const int mode = settings.value("ViewMode", 3).toInt();
  const bool map = mode == 1 || (mode != 2 && FDocument.Model().Pops > 1);
  FViews->setCurrentWidget(map ? static_cast<QWidget*>(FMap) : FInfoList);
}

bool TMainForm::ShowsMap() const { return FViews->currentWidget() == FMap; }

void TMainForm::SetStatusText(const QString& text) {
  FStatusLabel->setText(text);
  // repaint draws the text at once, so it appears even while long work keeps the event loop from
  // running.
  FStatusLabel->repaint();
}

QString TMainForm::StatusText() const { return FStatusLabel->text(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!SaveChanges()) {
    event->ignore();
    return;
  }
  // The guide's window belongs to no other window; it goes with the program.
  if (THelpViewer* help = CurrentHelpViewer()) help->close();
  event->accept();
}

void TMainForm::FileNew() {
  if (!SaveChanges()) return;
  InitializeNewDocument();
  FDocument.SetMapFile(std::string());
  UpdateCaption();
  UpdateGeneralInformationDisplay();
  UpdateMenus();
  // A new model opens the general information dialog straight away.
  EditModel(TModelEditor::GeneralInformation, 0);
}

void TMainForm::FileOpen() {
  if (!SaveChanges()) return;
  const QString chosen = FChooser("Open", DefaultFolder(), QString(), false);
  if (chosen.isEmpty()) return;
  FLastFolder = QFileInfo(chosen).absolutePath();
  FRecent.Add(chosen);
  RebuildRecentMenu();
  // The file joins the recent list before it is read, so it stays there even if opening fails.
  LoadFile(chosen.toStdString());
}

void TMainForm::FileReopen(const QString& filename) {
  if (!SaveChanges()) return;
  FRecent.Add(filename);
  RebuildRecentMenu();
  LoadFile(filename.toStdString());
}

void TMainForm::FileLoadStageStructure() {
  const QString chosen = FChooser("Load Stage Structure", DefaultFolder(), QString(), false);
  if (chosen.isEmpty()) return;
  FRecent.Add(chosen);
  RebuildRecentMenu();
  int code = kReadModelError;
  try {
    code = Input_Data(FDocument, chosen.toStdString(), true, FDocument.Filename(), true);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
  }
  // Success or a partial read (codes above kReadNotModelFile) marks the model changed; a failed
  // read leaves the dirty flag as it was.
  if (code == kReadOk || code > kReadNotModelFile) SetDirty(true);
  UpdateGeneralInformationDisplay();
  UpdateMenus();
}

void TMainForm::FileSaveAs() {
  // If the user cancels the dialog, SaveFile is never reached and the flag stays set, so the next
  // Save asks for a name again.
  FPromptForFilename = true;
  SaveDocument();
}

}  // namespace vostrel
