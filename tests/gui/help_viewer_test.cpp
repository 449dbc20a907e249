// Help inside the program: Help Topics shows the guide in the help viewer, a missing page is
// said, and each run warning that refers to the help opens the guide's section on it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QTextDocument>
#include <QListWidget>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>

#include "gui/common/help_viewer.h"
#include "gui/common/user_guide.h"
#include "gui/main/main_window.h"
#include "gui/simulation/simulation_window.h"
#include "gui/simulation/warning_help.h"
#include "gui_test_support.h"
#include "modelfile/document.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

TEST(HelpViewerTest, HelpTopicsShowTheGuideInsideTheProgram) {
  // The flag's value is known at build time; without the built guide there are no pages to open,
  // so the test is skipped rather than failed.
  if (!VOSTREL_GUIDE_BUILT) GTEST_SKIP() << "the user guide is built only with VOSTREL_DOCS";
  auto model = ProgramModel();
  TDocument document(*model);
  TMainForm window(document);
  window.Action("Help/Help Topics")->trigger();
  THelpViewer* viewer = CurrentHelpViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->Source().toLocalFile().endsWith("/index.html"));
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("user guide"));
  // Closing the main window closes the guide with it.
  const QPointer<THelpViewer> guard(viewer);
  window.close();
  EXPECT_TRUE(!guard || !guard->isVisible());

  // MessageCapture gathers the messages shown while it lives; a missing page must give no viewer
  // and a message naming that page.
  MessageCapture messages;
  EXPECT_EQ(ShowUserGuide("no_such_page.html"), nullptr);
  EXPECT_TRUE(messages.Has("The user guide page no_such_page.html was not found."));
}

// The viewer reads the guide's pages and their pictures itself, through the program's reader of
// regular files: a page of the tutorial shows its pictures.
TEST(HelpViewerTest, APagesPicturesAreShown) {
  if (!VOSTREL_GUIDE_BUILT) GTEST_SKIP() << "the user guide is built only with VOSTREL_DOCS";
  THelpViewer* viewer = ShowUserGuide("tutorial.html");
  ASSERT_NE(viewer, nullptr);
  const QUrl page = viewer->Source();
  // The picture is resolved against the page's own URL, as a relative img source in that page
  // would be.
  const QUrl picture = page.resolved(QUrl("_images/stage_matrix.png"));
  // Asking the browser's loadResource exercises the viewer's own reading of files; only bytes that
  // decode into a picture give a non-null QImage.
  const QVariant image = viewer->Browser()->loadResource(QTextDocument::ImageResource, picture);
  EXPECT_FALSE(QImage::fromData(image.toByteArray()).isNull()) << picture.toString().toStdString();
  viewer->close();
}

// The "¶" links Sphinx puts after every heading are not shown.
TEST(HelpViewerTest, HeadingsComeWithoutTheirParagraphSignLinks) {
  TempDir dir;
  const std::string page = dir.file("page.html");
  // The heading carries a headerlink anchor holding the sign, and the paragraph holds the same
  // sign as plain text, so the checks below can tell a removed link from a removed character.
  WriteFileBytes(page,
                 "<html><body><section id=\"stages\"><h1>Stages<a class=\"headerlink\" href=\"#stages\" "
                 "title=\"Link to this heading\">\xC2\xB6</a></h1><p>Text \xC2\xB6 kept.</p></section></body></html>");
  THelpViewer viewer;
  ASSERT_TRUE(viewer.Show(QUrl::fromLocalFile(QString::fromStdString(page))));
  const QString text = viewer.Browser()->toPlainText();
  EXPECT_TRUE(text.contains("Stages")) << text.toStdString();
  EXPECT_FALSE(text.contains(QString::fromUtf8("Stages\xC2\xB6"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Text \xC2\xB6 kept."))) << "only the heading links go";
}

TEST(HelpViewerTest, RunWarningsOpenTheirSection) {
  if (!VOSTREL_GUIDE_BUILT) GTEST_SKIP() << "the user guide is built only with VOSTREL_DOCS";
  // The page is read once as raw HTML so that each expected section id can be checked against the
  // built guide, not only against RunWarningSection's mapping.
  const QString page = UserGuidePage(kRunWarningsPage);
  ASSERT_FALSE(page.isEmpty());
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string html = file.readAll().toStdString();
  auto model = ProgramModel();
  TDocument document(*model);
  // The form is only built; its warning list and help lookup are used, with no simulation run.
  TSimulationForm form(document);  // not shown: no run
  const struct {
    const char* warning;
    const char* section;
  } cases[] = {
      {"Overflow error.  See the user guide, page Warnings and messages (warnings.html).", "warning-overflow-error"},
      {"Round-off error.  See the user guide, page Warnings and messages (warnings.html).", "warning-round-off-error"},
      {"Density dependence may be inconsistent with the stage matrix (diff.=15%) in population 2 (Marsh).  See the "
       "user guide, page Warnings and messages (warnings.html).",
       "warning-density-dependence-may-be-inconsistent-with-the-stage-matrix"},
      {"Stage matrix incompatible with density dependence (Pop 3).  See the user guide, page Warnings and messages "
       "(warnings.html).",
       "warning-stage-matrix-incompatible-with-density-dependence"},
      {"Truncations (col. sum >1) = 6  (~  0.1%)", "warning-truncations"},
      {"Truncations due to dens.dep. = over 2 billion!", "warning-truncations-due-to-dens"},
      {"Replications shared random numbers (2 used more than their share: up to 9 numbers for a share of 8).  "
       "See the user guide, page Warnings and messages (warnings.html).",
       "warning-replications-shared-random-numbers"},
      {"Constraints are not set", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    EXPECT_EQ(RunWarningSection(c.warning), c.section);
    form.AddWarning(c.warning);
    // The test takes the warning just added to be the last row of the list.
    const int row = form.Warnings()->count() - 1;
    // An empty section marks a warning with no help entry: the form must refuse to open the guide,
    // and no viewer is checked.
    if (*c.section == 0) {
      EXPECT_FALSE(form.ShowWarningHelp(row));
      continue;
    }
    // The anchor must exist in the page, so a renamed heading in the guide fails here rather than
    // opening the page at its top.
    EXPECT_NE(html.find(std::string("id=\"") + c.section + "\""), std::string::npos);
    ASSERT_TRUE(form.ShowWarningHelp(row));
    THelpViewer* viewer = CurrentHelpViewer();
    ASSERT_NE(viewer, nullptr);
    // Each warning reuses the current viewer, which must now be at this warning's anchor on the
    // run-warnings page.
    EXPECT_EQ(viewer->Source().fragment(), c.section);
    EXPECT_TRUE(viewer->Source().toLocalFile().endsWith(kRunWarningsPage));
  }
  // The last viewer is closed so that it does not stay open into later tests.
  if (THelpViewer* viewer = CurrentHelpViewer()) viewer->close();
}


// Opened from a modal dialog the guide belongs to the dialog, which would otherwise block it;
// opened again from the main window it is a window of its own, shown.
TEST(HelpViewerTest, AModalDialogGetsAGuideItDoesNotBlock) {
  if (!VOSTREL_GUIDE_BUILT) GTEST_SKIP() << "the user guide is built only with VOSTREL_DOCS";
  ASSERT_NE(ShowUserGuide("index.html"), nullptr);
  QDialog dialog;
  THelpViewer* beside = nullptr;
  // A zero-delay shot runs inside exec()'s event loop, while the dialog is the active modal
  // widget; reject() then ends exec().
  QTimer::singleShot(0, [&] {
    beside = ShowUserGuide("model_dialogs.html", "stages");
    dialog.reject();
  });
  dialog.exec();
  ASSERT_NE(beside, nullptr);
  // A viewer parented to the modal dialog is not blocked by it, and the requested anchor is kept.
  EXPECT_EQ(beside->parentWidget(), &dialog);
  EXPECT_EQ(beside->Source().fragment(), "stages");
  // With no modal dialog left, opening the guide gives a different viewer without a parent, and
  // that viewer is visible.
  THelpViewer* again = ShowUserGuide("index.html");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, beside);
  EXPECT_EQ(again->parentWidget(), nullptr);
  EXPECT_TRUE(again->isVisible());
  again->close();
}

}  // namespace
}  // namespace vostrel::test
