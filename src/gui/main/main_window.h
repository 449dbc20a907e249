#pragma once
// TMainForm: the program's one document window. It holds the current model as a document
// with its file name, a changed flag (FDirty) and a flag that saving must ask for a name
// (FPromptForFilename); it shows the general information list; its menus and toolbar open,
// save and create models, run the simulation window, and open help. Every path that would
// drop changes (New, Open, a recent file, closing) passes through SaveChanges.

#include <QMainWindow>
#include <functional>
#include <map>
#include <string>

#include "editing/problem_place.h"
#include "gui/main/general_information.h"
#include "gui/main/recent_files.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStackedWidget;

namespace vostrel {

class TDocument;
class TInformationListView;
class TPopulationMapView;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // Asks for a file name: (caption, folder, preset name, saving) → the chosen name or empty.
  // The default shows a file dialog; tests replace it.
  using TFileChooser = std::function<QString(const QString& caption, const QString& folder, const QString& name, bool save)>;

  // `document` (not owned) outlives the window.
  explicit TMainForm(TDocument& document, QWidget* parent = nullptr);
  ~TMainForm() override;

  void InitializeNewDocument();
  // Opens a model file. When the file cannot be opened ("File not loaded"), the previous
  // model is read again from its file (or a new model takes its place), unchanged.
  int LoadFile(const std::string& modelFilename);
  // What the desktop program adds to "Too many populations": how to raise the capacity.
  static std::string PopulationCapacityAdvice(int capacity);
  bool SaveChanges();
  bool SaveDocument();
  int SaveFile(const std::string& filename);
  void SetStatusText(const QString& text);

  bool Dirty() const { return FDirty; }
  bool PromptForFilename() const { return FPromptForFilename; }
  // The changed flag, shown in the title bar ("[*]" of the caption).
  void SetDirty(bool dirty) {
    FDirty = dirty;
    setWindowModified(dirty);
  }
  TDocument& Document() { return FDocument; }
  TInformationListView* InformationList() const { return FInfoList; }
  TPopulationMapView* Map() const { return FMap; }
  // The map is shown (else the information list).
  bool ShowsMap() const;
  QString StatusText() const;
  // The action of a menu item, by its text without "&" (for the tests and the toolbar).
  QAction* Action(const QString& text) const;
  QMenu* ResultsMenu() const { return FResultsMenu; }
  void SetFileChooser(TFileChooser chooser) { FChooser = std::move(chooser); }
  // The same for View > Habitat Raster (caption, folder, current raster).
  void SetRasterChooser(TFileChooser chooser) { FRasterChooser = std::move(chooser); }

  void UpdateCaption();
  void UpdateGeneralInformationDisplay();
  void UpdateMenus();
  void UpdateView();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  QMenu* CreateFileMenu();
  QMenu* CreateViewMenu();
  QMenu* CreateModelMenu();
  QMenu* CreateResultsMenu();
  QMenu* CreateHelpMenu();
  QAction* AddAction(QMenu* menu, const QString& text, const QString& hint, const QKeySequence& key,
                     std::function<void()> slot);
  void RebuildRecentMenu();
  // After a failed open: `previous` (a model file's name, or empty) read again, else a new model.
  void RestoreDocument(const std::string& previous);

  void FileNew();
  // A new model made from a habitat map (the dialog writes it), then opened.
  void FileNewFromHabitatMap();
  void ChooseHabitatRaster();
  void FileOpen();
  void FileReopen(const QString& filename);
  void FileLoadStageStructure();
  void FileSaveAs();
  void FileExportSummary();
  void SetViewMode(int mode);
  void EditModel(TModelEditor editor, int page);
  // Opens the dialog where a problem lies (chosen in a problems list).
  void GoToProblem(const TProblem& problem);
  void ModelEdited();
  void RunSimulation();
  void LoadUserLibrary();
  void ShowOptions();
  void OpenHelp(const QString& page);
  void ShowAbout();
  QString DefaultFolder() const;

  TDocument& FDocument;
  bool FPromptForFilename = true;
  bool FDirty = false;
  TInformationListView* FInfoList = nullptr;
  TPopulationMapView* FMap = nullptr;
  QStackedWidget* FViews = nullptr;
  QLabel* FStatusLabel = nullptr;
  QMenu* FRecentMenu = nullptr;
  QMenu* FResultsMenu = nullptr;
  QAction* FOutOfDateNotice = nullptr;  // the Results menu's first line while its results are out of date
  QAction* FOutOfDateSeparator = nullptr;
  QActionGroup* FViewGroup = nullptr;
  std::map<QString, QAction*> FActions;
  TRecentFiles FRecent;
  TFileChooser FChooser;
  TFileChooser FRasterChooser;
  QString FLastFolder;
};

}  // namespace vostrel
