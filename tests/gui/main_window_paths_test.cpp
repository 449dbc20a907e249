// More of the main window's paths: New, Load Stage Structure, every model file of the
// examples and the test fixtures opened through the load path (whatever the reader says, the
// window stays usable), and printing a chart into a PDF file.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QPrinter>

#include "gui/chart/chart_export.h"
#include "gui/common/message_boxes.h"
#include "gui/main/information_list_view.h"
#include "gui/main/main_window.h"
#include "gui_test_support.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/result_codes.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

std::string Example(const std::string& name) { return std::string(VOSTREL_EXAMPLES) + "/" + name; }

class MainWindowPathsTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallMessageBoxes(&window); }
  void TearDown() override { RemoveMessageBoxes(); }

  std::unique_ptr<TVostrel> model = ProgramModel();
  TDocument document{*model};
  TMainForm window{document};
};

TEST_F(MainWindowPathsTest, NewStartsAnUntitledDocumentAfterTheQuestion) {
  ASSERT_EQ(window.LoadFile(Example("two_sexes.mp")), kReadOk);
  window.SetDirty(true);
  TModalCloser closer;  // the save question is cancelled: nothing changes
  window.Action("File/New")->trigger();
  EXPECT_EQ(window.windowTitle(), "QUARN Vostrel - two_sexes.mp[*]") << "Cancel keeps the document";
  window.SetDirty(false);  // no question now; the closer closes the dialog New opens
  window.Action("File/New")->trigger();
  EXPECT_EQ(window.windowTitle(), "QUARN Vostrel - Untitled.mp[*]");
  EXPECT_TRUE(window.PromptForFilename());
  EXPECT_EQ(model->Pops, 1);
}

TEST_F(MainWindowPathsTest, LoadStageStructureTakesOnlyTheStages) {
  ASSERT_EQ(window.LoadFile(Example("metapopulation_dispersal.mp")), kReadOk);
  const int pops = model->Pops;
  const std::string title = model->Title;
  window.SetFileChooser([](const QString&, const QString&, const QString&, bool) {
    return QString::fromStdString(Example("two_sexes.mp"));
  });
  TModalCloser closer;
  window.Action("File/Load Stage Structure...")->trigger();
  EXPECT_TRUE(window.Dirty());
  EXPECT_EQ(model->Pops, pops);
  EXPECT_EQ(model->Title, title);
  TVostrel other(model->Capacity());
  TDocument otherDocument(other);
  TMainForm otherWindow(otherDocument);
  ASSERT_EQ(otherWindow.LoadFile(Example("two_sexes.mp")), kReadOk);
  EXPECT_EQ(model->Stages(), other.Stages());
  EXPECT_EQ(window.InformationList()->ValueText(9), QString::number(other.Stages()));
}

TEST_F(MainWindowPathsTest, EveryModelFileOpensWithoutHarm) {
  QStringList files;
  for (const char* root : {VOSTREL_EXAMPLES, VOSTREL_FIXTURES}) {
    QDirIterator it(root, {"*.mp", "*.MP"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
  }
  ASSERT_GT(files.size(), 8);
  TModalCloser closer;  // the reader's messages and questions
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const int code = window.LoadFile(file.toStdString());
    if (code == kReadOk) {
      EXPECT_EQ(window.windowTitle(), "QUARN Vostrel - " + QFileInfo(file).fileName() + "[*]");
    }
    EXPECT_EQ(window.InformationList()->topLevelItemCount(), 21);
  }
  // Still usable: a good model opens after all of them.
  ASSERT_EQ(window.LoadFile(Example("single_population.mp")), kReadOk);
  EXPECT_EQ(window.windowTitle(), "QUARN Vostrel - single_population.mp[*]");
}

TEST(PrintToPdfTest, PrinterWritesAPdfFile) {
  TempDir dir;
  const QString path = QString::fromStdString(dir.file("printed.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  ASSERT_TRUE(PrintChart(printer, [](TCanvas& canvas, const TRectD& rect) {
    canvas.Line({rect.left, rect.top}, {rect.right, rect.bottom}, TPen{clBlack});
  }));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(4) == "%PDF");
}

}  // namespace
}  // namespace vostrel::test
