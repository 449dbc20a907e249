// The main window's menus, toolbar and their enabling rules, and the menu commands that open
// other windows (model dialogs, the simulation window, help, About).
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QMessageBox>
#include <QSettings>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include "editing/renumber_edit.h"
#include "gui/common/message_boxes.h"
#include "gui/common/theme_icon.h"
#include "gui/dialogs/model_editors.h"
#include "gui/landscape/new_landscape_dialog.h"
#include "gui/map/habitat_raster_setting.h"
#include "gui/map/population_map_view.h"
#include "gui/common/user_guide.h"
#include "gui/main/information_list_view.h"
#include "gui/main/main_window.h"
#include "gui/main/options_dialog.h"
#include "gui/results/matrix_analysis_window.h"
#include "gui/results/result_window_table.h"
#include "gui/results/result_windows.h"
#include "gui/results/results_out_of_date.h"
#include "gui/simulation/simulation_window.h"
#include "engine/run/user_library_run.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/summary/model_summary.h"
#include "util/output.h"
#include "util/version.h"

namespace vostrel {

namespace {

// The Results menu lists the result windows' table (result_window_table.h) in its order, with a
// separator before each of these.
bool SeparatorBefore(PlotKind kind) {
  return kind == pOcc || kind == pIntExt || kind == pIntExp || kind == pIntDec || kind == pTimExt;
}

// One entry of the Model menu. CreateModelMenu turns each entry into an action that opens `editor`
// on page 0 through EditModel.
struct TModelMenuItem {
  const char* text;  // nullptr: a separator
  TModelEditor editor;
};
// The order of this array is the order of the Model menu. In a separator entry the editor is
// value-initialised and never read, because CreateModelMenu adds a separator and skips to the next
// entry.
constexpr TModelMenuItem kModelItems[] = {
    {"&General Information", TModelEditor::GeneralInformation}, {nullptr, {}},
    {"Densit&y Dependence", TModelEditor::DensityDependence},   {"&Stages", TModelEditor::Stages},
    {"Se&x Structure", TModelEditor::SexStructure},             {nullptr, {}},
    {"Stag&e Matrix", TModelEditor::StageMatrix},               {"Standard De&viation Matrix", TModelEditor::StdDevMatrix},
    {nullptr, {}},                                              {"&Populations", TModelEditor::Populations},
    {"&Initial Abundances", TModelEditor::InitialAbundances},   {nullptr, {}},
    {"S&tochasticity", TModelEditor::Stochasticity},            {"&Catastrophes", TModelEditor::Catastrophes},
    {nullptr, {}},                                              {"&Dispersal", TModelEditor::Dispersal},
    {"Co&rrelation", TModelEditor::Correlation},                {nullptr, {}},
    {"Population &Management", TModelEditor::PopulationManagement}};

// The text is taken by value, so remove() changes only the copy. For example, "Se&x Structure"
// becomes "Sex Structure", the form used for the FActions keys.
QString PlainText(QString text) { return text.remove('&'); }

}  // namespace

// Each action is stored under two keys: the menu title with the item text ("File/Open..." for
// "&Open..." in "&File") and the plain text alone ("Open..."). When two menus share a text, the
// menu built later takes the plain key. "General Information" is in both View and Model, and the
// Model menu is built after the View menu, so the plain key finds the Model action. Only the
// qualified key tells them apart.
QAction* TMainForm::AddAction(QMenu* menu, const QString& text, const QString& hint, const QKeySequence& key,
                              std::function<void()> slot) {
  auto* action = new QAction(text, this);
  action->setStatusTip(hint);
  // Callers pass {} for an item without a shortcut.
  if (!key.isEmpty()) action->setShortcut(key);
  // The slot is moved into the lambda's capture. Passing `this` as the context ends the connection
  // when the window is destroyed.
  connect(action, &QAction::triggered, this, [slot = std::move(slot)] { slot(); });
  connect(action, &QAction::hovered, this, [this, action] { SetStatusText(action->statusTip()); });
  menu->addAction(action);
  // The title is read once, when the action is added. The Results menu's title changes later in
  // UpdateMenus, but its actions are still found as "Results/...".
  FActions[menu->title().remove('&') + "/" + PlainText(text)] = action;
  FActions[PlainText(text)] = action;
  return action;
}

// Returns nullptr for a text that was never added. A key must match the menu title and the item
// text exactly once "&" is removed, including any trailing "...".
QAction* TMainForm::Action(const QString& text) const {
  const auto it = FActions.find(text);
  return it == FActions.end() ? nullptr : it->second;
}

// The menus must exist before the toolbar looks up its actions by key. They must also exist before
// the aboutToHide loop, because findChildren sees only the menus created so far.
void TMainForm::CreateActions() {
  menuBar()->addMenu(CreateFileMenu());
  menuBar()->addMenu(CreateViewMenu());
  menuBar()->addMenu(CreateModelMenu());
  QMenu* simulation = new QMenu("&Simulation", this);
  AddAction(simulation, "&Run", "Run the simulation", QKeySequence("Ctrl+R"), [this] { RunSimulation(); });
  menuBar()->addMenu(simulation);
  menuBar()->addMenu(CreateResultsMenu());
  menuBar()->addMenu(CreateHelpMenu());
  // A menu's hint would otherwise stay in the status bar after the menu closed. The menus are
  // the window's children (the menu bar does not own them), submenus theirs. A command chosen
  // in the menu runs after this and may leave its own text.
  for (QMenu* menu : findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToHide, this, [this] {
      // Two places are cleared: the status bar's temporary message and the window's own status
      // label, which the hover handler in AddAction fills.
      statusBar()->clearMessage();
      SetStatusText(QString());
    });

  QToolBar* bar = addToolBar("Toolbar");
  bar->setObjectName("MainToolbar");
  bar->setMovable(false);
  // The toolbar reuses the menu's own QAction. A button is therefore enabled, disabled and
  // triggered together with its menu item. The order of the calls below is the order of the
  // buttons.
  const auto button = [&](const char* action, const char* themeName, QStyle::StandardPixmap fallback) {
    QAction* a = Action(action);
    a->setIcon(ThemeIcon(themeName, fallback, this));
    bar->addAction(a);
  };
  button("File/New", "document-new", QStyle::SP_FileIcon);
  button("File/Open...", "document-open", QStyle::SP_DialogOpenButton);
  button("File/Save", "document-save", QStyle::SP_DialogSaveButton);
  button("View/Options", "preferences-system", QStyle::SP_FileDialogDetailedView);
  button("File/Exit", "application-exit", QStyle::SP_DialogCloseButton);
}

QMenu* TMainForm::CreateFileMenu() {
  QMenu* menu = new QMenu("&File", this);
  AddAction(menu, "&New", "Start a new vostrel file", QKeySequence("Ctrl+N"), [this] { FileNew(); });
  AddAction(menu, "New from &Habitat Map...", "Make a model with one population per habitat patch of a raster", {},
            [this] { FileNewFromHabitatMap(); });
  AddAction(menu, "&Open...", "Open a file", QKeySequence("Ctrl+O"), [this] { FileOpen(); });
  AddAction(menu, "&Load Stage Structure...", "Load only the stage structure from a vostrel file", {},
            [this] { FileLoadStageStructure(); });
  menu->addSeparator();
  // The Reopen submenu sits between the first separator and Save. RebuildRecentMenu only clears
  // and refills it, so it keeps that place.
  FRecentMenu = menu->addMenu("&Reopen");
  RebuildRecentMenu();
  AddAction(menu, "&Save", "Save current file", QKeySequence("Ctrl+S"), [this] { SaveDocument(); });
  AddAction(menu, "Save &As...", "Save current file under a new name", {}, [this] { FileSaveAs(); });
  AddAction(menu, "&Export Model Summary...", "Export a summary of the model", {}, [this] { FileExportSummary(); });
  menu->addSeparator();
  // Exit calls close(), so it goes through closeEvent exactly as the window's close button does.
  AddAction(menu, "E&xit", "Exit application", QKeySequence("Alt+X"), [this] { close(); });
  return menu;
}

// Refills the submenu from FRecent and numbers the items from 1. The first file becomes "&1 name",
// which gives it the mnemonic 1. With an empty list, only the separator and the two list commands
// remain.
void TMainForm::RebuildRecentMenu() {
  if (!FRecentMenu) return;
  FRecentMenu->clear();
  const QStringList items = FRecent.Items();
  for (int k = 0; k < items.size(); ++k) {
    const QString file = items[k];
    QAction* a = FRecentMenu->addAction(QString("&%1 %2").arg(k + 1).arg(file));
    // The file name is captured by value, so each item keeps its own name.
    connect(a, &QAction::triggered, this, [this, file] { FileReopen(file); });
  }
  FRecentMenu->addSeparator();
  // After Clear or Remove Obsolete the menu is rebuilt, so the items shown match the changed list.
  connect(FRecentMenu->addAction("&Clear MRU List"), &QAction::triggered, this, [this] {
    FRecent.Clear();
    RebuildRecentMenu();
  });
  connect(FRecentMenu->addAction("&Remove Obsolete"), &QAction::triggered, this, [this] {
    FRecent.RemoveObsolete();
    RebuildRecentMenu();
  });
}

QMenu* TMainForm::CreateViewMenu() {
  QMenu* menu = new QMenu("&View", this);
  // These two items matter only for their checked state, so the work is done in the toggled
  // handlers below. Those handlers also run when UpdateMenus sets the state from the settings;
  // they then write back the value just read.
  QAction* toolbar = AddAction(menu, "&Toolbar", "Show or hide the toolbar", {}, [] {});
  QAction* status = AddAction(menu, "&Status bar", "Show or hide the status bar", {}, [] {});
  toolbar->setCheckable(true);
  status->setCheckable(true);
  connect(toolbar, &QAction::toggled, this, [this](bool on) {
    QSettings().setValue("ShowToolbar", on);
    UpdateView();
  });
  connect(status, &QAction::toggled, this, [this](bool on) {
    QSettings().setValue("ShowStatusBar", on);
    UpdateView();
  });
  menu->addSeparator();
  // The loop adds the items in the order General Information, Map, Auto. Each item stores its mode
  // number: modes[mode - 1] maps 2 to "&General Information", 1 to "&Map" and 3 to "&Auto".
  FViewGroup = new QActionGroup(this);
  const char* modes[] = {"&Map", "&General Information", "&Auto"};
  for (int mode : {2, 1, 3}) {
    QAction* a = AddAction(menu, modes[mode - 1], "Choose what the window shows", {}, [this, mode] { SetViewMode(mode); });
    a->setCheckable(true);
    // UpdateMenus checks the item whose data equals the stored ViewMode.
    a->setData(mode);
    FViewGroup->addAction(a);
  }
  menu->addSeparator();
  AddAction(menu, "&Habitat Raster...", "Show a habitat raster under the population map", {},
            [this] { ChooseHabitatRaster(); });
  AddAction(menu, "&Clear Habitat Raster", "Show the population map without the habitat raster", {}, [this] {
    // UpdateMenus runs afterwards and re-reads the map's raster, which decides whether this item
    // stays enabled.
    FMap->SetHabitatRaster(QString());
    UpdateMenus();
  });
  menu->addSeparator();
  AddAction(menu, "&Options", "Set program options", {}, [this] { ShowOptions(); });
  return menu;
}

// Stores the mode first. UpdateMenus then checks the matching item from the setting, and
// UpdateView applies it to the window.
void TMainForm::SetViewMode(int mode) {
  QSettings().setValue("ViewMode", mode);
  UpdateMenus();
  UpdateView();
}

QMenu* TMainForm::CreateModelMenu() {
  QMenu* menu = new QMenu("&Model", this);
  for (const TModelMenuItem& item : kModelItems) {
    if (!item.text) {
      menu->addSeparator();
      continue;
    }
    const TModelEditor editor = item.editor;
    // Every entry opens on page 0. Its hint is "Edit " followed by the editor's title.
    AddAction(menu, item.text, QString("Edit ") + ModelEditorTitle(editor), {}, [this, editor] { EditModel(editor, 0); });
  }
  menu->addSeparator();
  AddAction(menu, "Matrix &Analysis...", "Analyse a population's stage matrix: sensitivities, life history, transients",
            {}, [this] {
              // A modal dialog that lives only while exec() runs.
              TMatrixAnalysisWindow window(FDocument, FDocument.Model().PopIndex, this);
              window.exec();
            });
  AddAction(menu, "Load User &Library", "Load the user library the model names for its density dependence", {},
            [this] { LoadUserLibrary(); });
  AddAction(menu, "Re&number Populations...", "Number the populations along space, so that neighbours have near numbers",
            {}, [this] {
              // The document is marked changed only when the renumbering reports true, so a
              // cancelled request leaves the changed flag alone.
              if (RenumberPopulationsOnRequest(FDocument)) ModelEdited();
            });
  return menu;
}

QMenu* TMainForm::CreateResultsMenu() {
  FResultsMenu = new QMenu("&Results", this);
  // Shown while the results no longer describe the model.
  FOutOfDateNotice = FResultsMenu->addAction(OutOfDateMenuNotice());
  FOutOfDateNotice->setEnabled(false);
  FOutOfDateSeparator = FResultsMenu->addSeparator();
  // Each entry's Opener text becomes the menu item. Without "&" it is also the window title given
  // to OpenResultWindow. The entry whose plain text is "Final stage abundances" gets the hint
  // "Show final stage abundances" and the key "Results/Final stage abundances".
  for (const TResultWindowEntry& entry : ResultWindowList()) {
    if (SeparatorBefore(entry.Kind)) FResultsMenu->addSeparator();
    const QString title = PlainText(entry.Opener);
    AddAction(FResultsMenu, entry.Opener, "Show " + title.toLower(), {},
              [this, title] { OpenResultWindow(this, FDocument, title); });
  }
  return FResultsMenu;
}

QMenu* TMainForm::CreateHelpMenu() {
  QMenu* menu = new QMenu("&Help", this);
  AddAction(menu, "&Help Topics", "Open the user guide", QKeySequence(Qt::Key_F1), [this] { OpenHelp("index.html"); });
  AddAction(menu, "Avoiding &Mistakes", "Common mistakes in building models", {},
            [this] { OpenHelp("avoiding_mistakes.html"); });
  menu->addSeparator();
  AddAction(menu, "&About...", "About the program", {}, [this] { ShowAbout(); });
  return menu;
}

// Recomputes every check mark, enabled state and the Results title from the settings and the
// model. It has to run after anything that changes either of them. The order inside matters: the
// general enabling loop runs first, and the exceptions set after it override it.
void TMainForm::UpdateMenus() {
  QSettings settings;
  const TVostrel& m = FDocument.Model();
  Action("View/Toolbar")->setChecked(settings.value("ShowToolbar", true).toBool());
  Action("View/Status bar")->setChecked(settings.value("ShowStatusBar", true).toBool());
  // 3 (Auto) is the view mode when none is stored.
  const int mode = settings.value("ViewMode", 3).toInt();
  for (QAction* a : FViewGroup->actions()) a->setChecked(a->data().toInt() == mode);
  // Zero repetitions are allowed, but the duration, the population count and the stage count must
  // be positive. A model with no populations therefore cannot be run.
  Action("Simulation/Run")->setEnabled(m.MaxRep >= 0 && m.MaxDur > 0 && m.Pops > 0 && m.Stages() > 0);
  const bool results = m.State == StateType::SimResult;
  FResultsMenu->setEnabled(results);
  // This loop also enables the out-of-date notice, which is why that notice is disabled again
  // below.
  for (QAction* a : FResultsMenu->actions()) a->setEnabled(results);
  // Needs more than one stage. With a single stage this item stays disabled even when results
  // exist.
  Action("Results/Final stage abundances")->setEnabled(results && m.Stages() > 1);
  const bool outOfDate = ResultsOutOfDate(m);
  // The menu title itself signals out-of-date results; the notice and its separator below repeat
  // this inside the menu.
  FResultsMenu->setTitle(outOfDate ? OutOfDateMenuTitle() : QString("&Results"));
  FOutOfDateNotice->setVisible(outOfDate);
  FOutOfDateNotice->setEnabled(false);
  FOutOfDateSeparator->setVisible(outOfDate);
  // Offered only while the model names a user library that is not yet loaded.
  Action("Model/Load User Library")->setEnabled(m.HasUserDefinedDensityDependence() && !m.DllLoaded());
  Action("Model/Renumber Populations...")->setEnabled(m.Pops > 1);
  // Matrix analysis needs at least one population and more than one stage.
  Action("Model/Matrix Analysis...")->setEnabled(m.Pops > 0 && m.Stages() > 1);
  Action("View/Clear Habitat Raster")->setEnabled(!FMap->HabitatRaster().isEmpty());
}

// If SaveChanges returns false, the current model stays as it is. The new file is added to the
// Reopen list before LoadFile runs, so it is listed whatever LoadFile returns.
void TMainForm::FileNewFromHabitatMap() {
  if (!SaveChanges()) return;
  TNewLandscapeForm form(this);
  if (form.exec() != QDialog::Accepted) return;
  // The new model shows the raster it came from.
  SetHabitatRasterOf(form.ModelFile(), form.SuitabilityFile());
  // Later file dialogs start in the new model's folder.
  FLastFolder = QFileInfo(form.ModelFile()).absolutePath();
  FRecent.Add(form.ModelFile());
  RebuildRecentMenu();
  LoadFile(form.ModelFile().toStdString());
}

// The dialog starts in the folder of the raster now shown, or in the model file's folder when
// there is none. The preset name is the raster's file name: for a current "/data/h.asc" that gives
// the folder "/data" and the name "h.asc". An empty answer means the dialog was cancelled.
void TMainForm::ChooseHabitatRaster() {
  const QString current = FMap->HabitatRaster();
  const QString folder = current.isEmpty() ? QFileInfo(QString::fromStdString(FDocument.Filename())).absolutePath()
                                           : QFileInfo(current).absolutePath();
  const QString chosen = FRasterChooser("Habitat Raster", folder, QFileInfo(current).fileName(), false);
  if (chosen.isEmpty()) return;
  // An empty returned string means the raster was set. Otherwise the string is a message shown to
  // the user. UpdateMenus runs in both cases.
  if (const std::string problem = FMap->SetHabitatRaster(chosen); !problem.empty()) ErrorMsg(problem);
  UpdateMenus();
}

void TMainForm::ShowOptions() {
  TOptionsForm form(this);
  // Cancelling leaves the displays as they are.
  if (form.exec() != QDialog::Accepted) return;
  // The number format and the map's labels may have changed.
  UpdateGeneralInformationDisplay();
}

void TMainForm::LoadUserLibrary() {
  TVostrel& m = FDocument.Model();
  // The status line is set only when a library was loaded. UpdateMenus runs regardless; once
  // DllLoaded() holds, it greys out Load User Library.
  if (LoadUserLibraryOnRequest(m))
    SetStatusText("User library loaded: " + QString::fromStdString(m.UserDllFilename()));
  UpdateMenus();
  UpdateGeneralInformationDisplay();
}

void TMainForm::EditModel(TModelEditor editor, int page) {
  // A false result, such as a cancelled dialog, leaves the changed flag and the displays
  // untouched.
  if (!OpenModelEditor(this, FDocument, editor, page)) return;
  ModelEdited();
}

void TMainForm::GoToProblem(const TProblem& problem) {
  if (OpenProblemPlace(this, FDocument, problem)) ModelEdited();
}

// The common step after any change to the model: set the changed flag and its "[*]" mark,
// recompute the menus and refresh the information list.
void TMainForm::ModelEdited() {
  SetDirty(true);
  UpdateMenus();
  UpdateGeneralInformationDisplay();
}

// The form lives in its own block. It is therefore destroyed before the model is marked changed
// and before a chosen problem's dialog opens. The chosen problem is copied out first.
void TMainForm::RunSimulation() {
  std::optional<TProblem> chosen;
  {
    TSimulationForm form(FDocument, this);
    form.exec();
    chosen = form.ChosenProblem();
  }
  // Runs after every simulation window, whatever happened in it. The document then counts as
  // changed, and the Results menu is recomputed for the model's new state.
  ModelEdited();
  // A problem of the run's checks chosen in its warnings list.
  if (chosen) GoToProblem(*chosen);
}

void TMainForm::FileExportSummary() {
  const std::string model = FDocument.Filename();
  // The preset file name is derived from the model's file name. This dialog is a plain
  // QFileDialog, not FChooser, and an empty answer means cancel.
  const QString preset = QString::fromStdString(ModelSummaryFilename(model));
  const QString chosen = QFileDialog::getSaveFileName(this, "Export Model Summary", preset,
                                                      "HTM files (*.htm);;HTML files (*.html);;All Files (*)");
  if (chosen.isEmpty()) return;
  SaveModelSummary(FDocument.Model(), ProgramSummaryContext(model), chosen.toStdString());
}

void TMainForm::OpenHelp(const QString& page) { OpenUserGuide(page); }

void TMainForm::ShowAbout() {
  QMessageBox::about(this, "About QUARN Vostrel",
                     QString("<h3>QUARN Vostrel %1</h3>"
                             "<p>Viability analysis of stage-structured metapopulations: build a model, run it "
                             "and study the risks it shows.</p>")
                         .arg(kVersion));
}

}  // namespace vostrel
