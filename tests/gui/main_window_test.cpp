// The main window driven offscreen: opening every example, the caption and the information
// list, the save-changes question and its three answers, Save As into another folder with
// the data-file question, a damaged file's message, recent files, and the enabling rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSettings>

#include "config/capacity.h"
#include "gui/common/message_boxes.h"
#include "gui/main/information_list_view.h"
#include "gui/main/main_window.h"
#include "gui/main/recent_files.h"
#include "gui_test_support.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/result_codes.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// Members are initialized in declaration order, so the model exists before the document built from
// it, and the document exists before the window built from that. Each test gets its own temporary
// folder.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing the application settings starts each test with an empty recent-files list and no
    // stored state, so the recent-files test cannot see paths left by an earlier test.
    QSettings().clear();
    // Routes this window's message boxes to the test hooks so that AnswerNextBox can answer and
    // record them. TearDown removes the hooks again.
    InstallMessageBoxes(&window);
  }
  void TearDown() override { RemoveMessageBoxes(); }
  // Copies an example (and its data files) into the temporary folder.
  std::string CopyExample(const std::string& name) {
    // Every file of the examples folder is copied, not only the named one, so that a model which
    // references data files beside it still finds them in the temporary folder. QFile::copy does
    // not overwrite an existing file, so a second call in one test keeps the first copies.
    for (const QFileInfo& f : QDir(VOSTREL_EXAMPLES).entryInfoList(QDir::Files))
      QFile::copy(f.absoluteFilePath(), QString::fromStdString(dir.file(f.fileName().toStdString())));
    return dir.file(name);
  }

  std::unique_ptr<TVostrel> model = ProgramModel();
  TDocument document{*model};
  TMainForm window{document};
  TempDir dir;
};

// A window over a fresh model shows the untitled caption and will ask for a name when saving. It
// is unchanged and holds no results, so the trajectory summary stays disabled.
TEST_F(MainWindowTest, NewDocumentCaptionAndRunRule) {
  EXPECT_EQ(window.windowTitle(), "QUARN Vostrel - Untitled.mp[*]");
  EXPECT_TRUE(window.PromptForFilename());
  EXPECT_FALSE(window.Dirty());
  EXPECT_FALSE(window.Action("Results/Trajectory summary")->isEnabled());
}

// All examples load into the same window in turn, so each check also shows that a load fully
// replaces the caption, the list and the enabling state left by the previous model.
TEST_F(MainWindowTest, OpensEveryExample) {
  for (const char* name : {"single_population.mp", "metapopulation_dispersal.mp", "catastrophes.mp", "two_sexes.mp",
                           "management.mp", "temporal_data.mp", "distance_functions.mp", "matrices_and_properties.mp"}) {
    SCOPED_TRACE(name);
    const std::string path = CopyExample(name);
    ASSERT_EQ(window.LoadFile(path), kReadOk);
    EXPECT_EQ(window.windowTitle(), QString("QUARN Vostrel - ") + name + "[*]");
    EXPECT_FALSE(window.Dirty());
    EXPECT_EQ(window.InformationList()->topLevelItemCount(), 21);
    // The information list always has 21 rows. Row 0 holds the title, row 13 the population count
    // and row 14 the initial abundance total.
    EXPECT_EQ(window.InformationList()->ValueText(13), QString::number(model->Pops));
    // The initial abundances line is not empty: it says what they come to.
    long total = 0;
    // Populations are numbered from 1 to Pops inclusive. For example, initial abundances of 100
    // and 50 give "total 150 individuals".
    for (int p = 1; p <= model->Pops; ++p) total += model->PopList.Items(p).InitN;
    EXPECT_EQ(window.InformationList()->ValueText(14), QString("total %1 individuals").arg(total));
    EXPECT_EQ(window.InformationList()->ValueText(0), QString::fromStdString(model->Title));
    // This entry is enabled only when the loaded model carries simulation results and has more
    // than one stage.
    EXPECT_EQ(window.Action("Results/Final stage abundances")->isEnabled(),
              model->State == StateType::SimResult && model->Stages() > 1);
    EXPECT_TRUE(window.Action("Simulation/Run")->isEnabled());
  }
}

TEST_F(MainWindowTest, DamagedFileGivesTheReadersMessageAndLeavesANewDocument) {
  const std::string bad = dir.file("damaged.mp");
  WriteFileBytes(bad, "this is not a model\r\n");
  QString seen;
  AnswerNextBox(QMessageBox::Ok, &seen);
  const int code = window.LoadFile(bad);
  // The exact failure code is left to the reader. Every read failure is at or above
  // kReadCannotOpen.
  EXPECT_GE(code, kReadCannotOpen);
  EXPECT_FALSE(seen.isEmpty()) << "the reader's message must reach a message box";
  EXPECT_EQ(window.windowTitle(), "QUARN Vostrel - Untitled.mp[*]");
  EXPECT_TRUE(window.PromptForFilename());
}

// A model with more populations than the program holds is not loaded: the window keeps the
// model it had, its name and its unchanged state, and the box says how to raise the capacity.
TEST_F(MainWindowTest, AFailedOpenOfATooLargeModelKeepsThePreviousModel) {
  // A capacity of three populations makes the four-population example too large. A separate model,
  // document and window with that capacity take over the message boxes.
  CapacityLimits limits = CurrentCapacity();
  limits.MaxPops = 3;
  TVostrel small(limits);
  TDocument smallDocument{small};
  TMainForm smallWindow{smallDocument};
  InstallMessageBoxes(&smallWindow);
  const std::string tooLarge = CopyExample("metapopulation_dispersal.mp");  // four populations
  const std::string previous = CopyExample("single_population.mp");

  QString text;
  AnswerNextBox(QMessageBox::Ok, &text);
  // In the first attempt nothing is loaded yet, so the failure leaves a new, unchanged, untitled
  // model with one population.
  EXPECT_EQ(smallWindow.LoadFile(tooLarge), kReadTooManyPopulations);
  EXPECT_TRUE(text.contains("the program holds at most 3 populations")) << text.toStdString();
  EXPECT_TRUE(text.contains("Population capacity") && text.contains("-POP=n")) << text.toStdString();
  EXPECT_EQ(smallWindow.windowTitle(), "QUARN Vostrel - Untitled.mp[*]");
  EXPECT_FALSE(smallWindow.Dirty()) << "a new model in place of nothing, unchanged";
  EXPECT_TRUE(smallWindow.PromptForFilename());
  EXPECT_EQ(small.Pops, 1);

  // In the second attempt a good model is loaded first. The failed open must then keep its file
  // name, title, population count and clean state.
  ASSERT_EQ(smallWindow.LoadFile(previous), kReadOk);
  const std::string title = small.Title;
  AnswerNextBox(QMessageBox::Ok, &text);
  EXPECT_EQ(smallWindow.LoadFile(tooLarge), kReadTooManyPopulations);
  EXPECT_EQ(smallWindow.windowTitle(), "QUARN Vostrel - single_population.mp[*]");
  EXPECT_FALSE(smallWindow.Dirty());
  EXPECT_FALSE(smallWindow.PromptForFilename());
  EXPECT_EQ(smallDocument.Filename(), previous);
  EXPECT_EQ(small.Title, title);
  EXPECT_EQ(small.Pops, 1);
  EXPECT_TRUE(smallWindow.SaveChanges()) << "nothing to save: Exit does not ask";
  // Points the message boxes back at the fixture's window, which is the one SetUp installed them
  // for.
  InstallMessageBoxes(&window);
}

// The title bar marks unsaved changes: an edit sets the mark, saving clears it.
TEST_F(MainWindowTest, TheTitleBarMarksUnsavedChanges) {
  const std::string path = CopyExample("single_population.mp");
  ASSERT_EQ(window.LoadFile(path), kReadOk);
  EXPECT_FALSE(window.isWindowModified());
  window.SetDirty(true);
  EXPECT_TRUE(window.isWindowModified());
  ASSERT_EQ(window.SaveFile(path), kWriteOk);
  EXPECT_FALSE(window.isWindowModified());
  window.SetDirty(true);
  // Starting a new document clears the modified mark even though the window was just marked dirty.
  window.InitializeNewDocument();
  EXPECT_FALSE(window.isWindowModified()) << "a new model is unchanged";
}

// A menu item's hint leaves the status bar when its menu closes, for every menu and submenu.
TEST_F(MainWindowTest, AMenuHintLeavesTheStatusBarWhenTheMenuCloses) {
  int menus = 0;
  for (QAction* top : window.menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    // Checks the top menu together with every submenu found among its children, so that submenus
    // such as Reopen are covered too.
    for (QMenu* each : QList<QMenu*>{menu} + menu->findChildren<QMenu*>()) {
      SCOPED_TRACE(each->title().toStdString());
      window.SetStatusText("Open a file");  // what hovering an item leaves
      // Emitting aboutToHide directly stands for the menu closing, without ever showing it.
      emit each->aboutToHide();
      EXPECT_EQ(window.StatusText(), "");
      EXPECT_EQ(window.statusBar()->currentMessage(), "");
      ++menus;
    }
  }
  EXPECT_GE(menus, 7) << "File, its Reopen, View, Model, Simulation, Results, Help";
  // A hint shown by hovering is what is cleared.
  window.Action("File/Open...")->hover();
  EXPECT_EQ(window.StatusText(), "Open a file");
}

TEST_F(MainWindowTest, SaveChangesQuestionAndItsThreeAnswers) {
  const std::string path = CopyExample("single_population.mp");
  ASSERT_EQ(window.LoadFile(path), kReadOk);
  // An unchanged model returns true without any box, so no answer needs to be armed.
  EXPECT_TRUE(window.SaveChanges()) << "an unchanged model is not asked about";

  model->Title = "Changed title";
  window.SetDirty(true);
  QString text;
  AnswerNextBox(QMessageBox::Cancel, &text);
  // Cancel stops the caller: false is returned and the model stays dirty.
  EXPECT_FALSE(window.SaveChanges());
  EXPECT_EQ(text, "The model has changed.  Save changes?");
  EXPECT_TRUE(window.Dirty());

  AnswerNextBox(QMessageBox::No);
  EXPECT_TRUE(window.SaveChanges());
  EXPECT_TRUE(window.Dirty()) << "No goes on without saving";

  // Yes writes the model to the path it was loaded from and clears the dirty flag. The changed
  // title is then found in the saved file.
  AnswerNextBox(QMessageBox::Yes);
  EXPECT_TRUE(window.SaveChanges());
  EXPECT_FALSE(window.Dirty());
  EXPECT_NE(ReadFileBytes(path).find("Changed title"), std::string::npos);
}

// When the model holds results and its input changed after the run, the question gains a second
// paragraph. A blank CRLF line separates it, and it warns that results are not saved.
TEST_F(MainWindowTest, ResultsChangedAfterTheRunAddTheSecondParagraph) {
  ASSERT_EQ(window.LoadFile(CopyExample("single_population.mp")), kReadOk);
  model->State = StateType::SimResult;
  model->InputChanged = true;
  window.SetDirty(true);
  QString text;
  AnswerNextBox(QMessageBox::Cancel, &text);
  window.SaveChanges();
  EXPECT_EQ(text, "The model has changed.  Save changes?\r\n\r\nResults will not be saved.");
}

TEST_F(MainWindowTest, SaveAsIntoAnotherFolderAsksAboutDataFiles) {
  ASSERT_EQ(window.LoadFile(CopyExample("temporal_data.mp")), kReadOk);
  TempDir other;
  const QString target = QString::fromStdString(other.file("moved.mp"));
  // The chooser answers only save dialogs with the target and returns an empty name otherwise.
  window.SetFileChooser([&](const QString&, const QString&, const QString&, bool save) { return save ? target : QString(); });
  window.SetDirty(true);

  QString text;
  // Answering No to the data-file question abandons the save: nothing is written and the model
  // stays dirty.
  AnswerNextBox(QMessageBox::No, &text);
  window.Action("File/Save As...")->trigger();
  EXPECT_TRUE(text.startsWith("The rerazorulation model appears to reference files"));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(window.Dirty());

  // Yes goes ahead. The file is written, the flag clears, and the caption takes the new name.
  AnswerNextBox(QMessageBox::Yes, &text);
  window.Action("File/Save As...")->trigger();
  EXPECT_TRUE(QFileInfo::exists(target)) << text.toStdString();
  EXPECT_FALSE(window.Dirty());
  EXPECT_EQ(window.windowTitle(), "QUARN Vostrel - moved.mp[*]");
}

TEST_F(MainWindowTest, RecentFilesKeepTheNewestFirstAndReopen) {
  // The path b needs no copy of its own: CopyExample has already copied every example into the
  // folder.
  const std::string a = CopyExample("single_population.mp"), b = dir.file("two_sexes.mp");
  window.SetFileChooser([&](const QString&, const QString&, const QString&, bool) { return QString::fromStdString(a); });
  window.Action("File/Open...")->trigger();
  window.SetFileChooser([&](const QString&, const QString&, const QString&, bool) { return QString::fromStdString(b); });
  window.Action("File/Open...")->trigger();
  EXPECT_EQ(window.windowTitle(), "QUARN Vostrel - two_sexes.mp[*]");

  // A fresh TRecentFiles reads the list that the window's opens stored in the settings, newest
  // first.
  TRecentFiles recent;
  ASSERT_GE(recent.Items().size(), 2);
  EXPECT_EQ(recent.Items()[0], QString::fromStdString(b));
  EXPECT_EQ(recent.Items()[1], QString::fromStdString(a));
  // Adding a path already listed moves it to the front without leaving a duplicate.
  recent.Add(QString::fromStdString(a));
  EXPECT_EQ(recent.Items()[0], QString::fromStdString(a));
  EXPECT_EQ(recent.Items().count(QString::fromStdString(a)), 1);

  QFile::remove(QString::fromStdString(b));
  // RemoveObsolete drops entries whose file no longer exists.
  recent.RemoveObsolete();
  EXPECT_FALSE(recent.Items().contains(QString::fromStdString(b)));
  // Twelve more additions show that the list is capped at kMaxItems.
  for (int k = 0; k < 12; ++k) recent.Add(QString("/nowhere/%1.mp").arg(k));
  EXPECT_EQ(recent.Items().size(), TRecentFiles::kMaxItems);
}

TEST_F(MainWindowTest, ModelMenuOpensTheModelDialogAndCancelChangesNothing) {
  QString title;
  // The zero-delay timer fires once the dialog's modal loop is running. It records the dialog's
  // title and rejects it, so that trigger returns. Rejecting must leave the model's input
  // unchanged.
  QTimer::singleShot(0, [&title] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      title = dialog->windowTitle();
      dialog->reject();
    }
  });
  window.Action("Model/Populations")->trigger();
  EXPECT_EQ(title, "Populations");
  EXPECT_FALSE(window.Document().Model().InputChanged);
}

}  // namespace
}  // namespace vostrel::test
