// What a result window sends out: each file type it saves (checked by reading it back), the
// printed page, the clipboard in both formats, and the chart settings of the Chart Properties
// dialog saved and read back with the model.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QCheckBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPageLayout>
#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QXmlStreamReader>
#include <optional>

#include "gui/chart/chart_export.h"
#include "gui/common/chart_properties_dialog.h"
#include "gui/results/result_chart_view.h"
#include "gui/results/result_output.h"
#include "gui/results/result_window.h"
#include "gui/results/result_window_table.h"
#include "gui/dialogs/dialog_test_support.h"
#include "gui/results/result_window_test_support.h"
#include "modelfile/model_writer.h"

namespace vostrel::test {
namespace {

// Reads the whole file, or gives an empty array when the file cannot be opened, so a file that was
// never written fails the callers' emptiness and content checks instead of stopping the test.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads to the end so that `hasError` covers the whole document, not just its opening. `root`
// becomes true at the first start element named svg and stays true after that, so any svg element
// with no parse error passes.
bool ValidSvg(const QByteArray& data) {
  QXmlStreamReader xml(data);
  bool root = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && !root) root = xml.name() == u"svg";
  }
  return root && !xml.hasError();
}

// A light check only: the PDF header plus at least one page object marker, with no full parse.
bool ValidPdf(const QByteArray& data) { return data.startsWith("%PDF-") && data.contains("/Type /Page"); }

// Each test gets a model with results from 10 replications, plus a fresh temporary folder for its
// files.
class ResultOutputTest : public ResultWindowTest {
 protected:
  void SetUp() override {
    Load("single_population.mp");
    Run(10);
    messages.emplace();  // after the run, whose own capture restores the default routing
  }
  // Every file a test writes goes into the temporary folder, which is removed with the fixture.
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  // Kept optional so a test that runs the model again can replace the capture afterwards, as the
  // comparison test does.
  std::optional<MessageCapture> messages;
};

TEST_F(ResultOutputTest, SavesTheChartAsEachFileType) {
  TResultShellForm form(document, KindsOf(ResultWindowList()), pTraj);
  // Showing the form gives the chart view its on-screen size, which the PNG's pixel size is
  // compared against below.
  form.show();
  ASSERT_TRUE(form.SaveChartFile(Path("chart.png")));
  const QImage image(Path("chart.png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), form.ChartView()->size());
  ASSERT_TRUE(form.SaveChartFile(Path("chart.svg")));
  const QByteArray svg = Contents(Path("chart.svg"));
  EXPECT_TRUE(ValidSvg(svg));
  // The scale title comes from the form's own settings, so finding it shows that the SVG holds the
  // drawn chart and not an empty frame.
  EXPECT_TRUE(svg.contains(form.ScaleInfo().Title.c_str()));
  ASSERT_TRUE(form.SaveChartFile(Path("chart.pdf")));
  EXPECT_TRUE(ValidPdf(Contents(Path("chart.pdf"))));
  // Any other type is refused and writes nothing.
  EXPECT_FALSE(form.SaveChartFile(Path("chart.bmp")));
  // The refusal is reported as a message as well as by the false return.
  EXPECT_TRUE(messages->Has("Unsupported output type"));
  EXPECT_FALSE(QFile::exists(Path("chart.bmp")));
}

// Save asks for the file; a name without an extension takes the chosen type's.
TEST_F(ResultOutputTest, SaveTakesTheTypeOfTheChosenFilter) {
  // `text` chooses the text page or the chart page. `filter` is the name filter picked in the
  // dialog, `name` is typed without an extension, and `written` is the file expected on disk.
  struct Case {
    bool text;
    const char* filter;
    const char* name;
    const char* written;
  };
  const Case cases[] = {{false, "SVG drawing (*.svg)", "chart", "chart.svg"},
                        {false, "PDF document (*.pdf)", "chart", "chart.pdf"},
                        {true, "Comma-separated values (*.csv)", "table", "table.csv"},
                        {true, "Text files (*.txt)", "table", "table.txt"}};
  TResultShellForm form(document, {}, pTerExp);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    form.SetTextMode(c.text);
    // The zero-delay timer fires inside the modal loop that `form.Save()` starts, so the lambda
    // finds the open file dialog. A failed ASSERT there only leaves the lambda.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectNameFilter(c.filter);
      dialog->selectFile(Path(c.name));
      static_cast<QDialog*>(dialog)->accept();
    });
    form.Save();
    const QByteArray written = Contents(Path(c.written));
    ASSERT_FALSE(written.isEmpty());
    const QString suffix = QFileInfo(c.written).suffix();
    // The check depends on the type. CSV must hold a comma; SVG and PDF must pass the checks
    // above; plain text must equal the text lines joined by newlines plus a final newline.
    EXPECT_TRUE(suffix == "csv" ? written.contains(',') : suffix == "svg" ? ValidSvg(written)
                : suffix == "pdf"                       ? ValidPdf(written)
                                                        : written == (form.TextLines().join('\n') + '\n').toUtf8());
  }
}

// Save starts beside the model, whatever folder the program was started in.
TEST_F(ResultOutputTest, SaveStartsInTheModelsFolder) {
  // The expected folder is derived from the document's own file name.
  const QString modelFolder = QFileInfo(QString::fromStdString(document.Filename())).absolutePath();
  // If the working folder were already the model's folder, the test could not tell the two apart,
  // so it requires them to differ.
  ASSERT_NE(QFileInfo(modelFolder).canonicalFilePath(), QDir::current().canonicalPath());
  TResultShellForm form(document, {}, pTerExp);
  for (bool text : {false, true}) {
    SCOPED_TRACE(text);
    form.SetTextMode(text);
    QString offered;
    // The lambda only records the folder the dialog offers, then rejects the dialog so nothing is
    // written.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      offered = dialog->directory().absolutePath();
      static_cast<QDialog*>(dialog)->reject();
    });
    form.Save();
    EXPECT_EQ(QFileInfo(offered).canonicalFilePath(), QFileInfo(modelFolder).canonicalFilePath());
  }
}

// The printed (and PDF) chart keeps the proportions the window shows it in.
TEST_F(ResultOutputTest, APrintedChartKeepsItsProportions) {
  // Worked fits on a 1400 by 1000 page. A 700 by 350 shape is limited by width: scale 2 gives 1400
  // by 700, centred at top (1000 - 700) / 2 = 150. A 300 by 400 shape is limited by height: scale
  // 2.5 gives 750 by 1000, left (1400 - 750) / 2 = 325. An empty shape takes the whole page.
  const struct {
    QRectF page;
    QSizeF shape;
    QRectF fitted;
  } cases[] = {{{0, 0, 1400, 1000}, {700, 350}, {0, 150, 1400, 700}},
               {{0, 0, 1400, 1000}, {300, 400}, {325, 0, 750, 1000}},
               {{0, 0, 1400, 1000}, {}, {0, 0, 1400, 1000}}};
  for (const auto& c : cases) EXPECT_EQ(FittedChartRect(c.page, c.shape), c.fitted);
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setOutputFileName(Path("wide.pdf"));
  TRectD drawn{};
  // The drawing callback only records the rectangle it is handed. A shape of 800 by 200 must
  // arrive with its 4:1 ratio on a landscape page.
  ASSERT_TRUE(PrintChart(printer, [&](TCanvas&, const TRectD& rect) { drawn = rect; }, QSizeF(800, 200)));
  EXPECT_NEAR((drawn.right - drawn.left) / (drawn.bottom - drawn.top), 4.0, 0.01);
  TRectD saved{};
  // Saving to PDF directly goes through the same fitting, so a square shape stays square.
  ASSERT_TRUE(SaveChartPdf(Path("wide2.pdf").toStdString(), [&](TCanvas&, const TRectD& rect) { saved = rect; },
                           QSizeF(300, 300)));
  EXPECT_NEAR((saved.right - saved.left) / (saved.bottom - saved.top), 1.0, 0.01);
}

TEST_F(ResultOutputTest, SavesTheTextPageAsTextAndCommaSeparatedValues) {
  TResultShellForm form(document, {}, pIntExt);
  ASSERT_TRUE(form.SaveTextFile(Path("risk.txt"), false));
  // The text file is the text lines joined by newlines, with a final newline.
  EXPECT_EQ(QString::fromUtf8(Contents(Path("risk.txt"))), form.TextLines().join('\n') + '\n');
  ASSERT_TRUE(form.SaveTextFile(Path("risk.csv"), true));
  // Skipping empty parts drops the piece after the final newline, so `last()` is the final data
  // row.
  const QStringList csv = QString::fromUtf8(Contents(Path("risk.csv"))).split('\n', Qt::SkipEmptyParts);
  ASSERT_GT(csv.size(), 5);
  EXPECT_TRUE(csv.last().contains(','));
  // The comma-separated report is a separate rendering and must not simply repeat the plain text
  // lines.
  EXPECT_NE(csv, form.TextLines());
  // The subfolder does not exist inside the temporary folder, so the write fails and the method
  // returns false.
  EXPECT_FALSE(form.SaveTextFile(Path("missing/risk.txt"), false));
}

TEST_F(ResultOutputTest, PrintsEitherPageToPdf) {
  TResultShellForm form(document, {}, pTimExt);
  for (bool text : {false, true}) {
    SCOPED_TRACE(text);
    form.SetTextMode(text);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = Path(text ? "text.pdf" : "chart.pdf");
    printer.setOutputFileName(path);
    ASSERT_TRUE(form.PrintTo(printer));
    EXPECT_TRUE(ValidPdf(Contents(path)));
  }
}

TEST_F(ResultOutputTest, CopiesTextWithItsCommaSeparatedReportAndTheChartAsAnImage) {
  TResultShellForm form(document, {}, pTerExt);
  form.SetTextMode(true);
  EXPECT_EQ(form.Action("Copy")->toolTip(), "Copy all results to clipboard");
  form.Copy();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // Unlike the saved text file, the clipboard text has no trailing newline.
  EXPECT_EQ(data->text(), form.TextLines().join('\n'));
  // The comma-separated report goes under its own MIME type next to the plain text and must differ
  // from it.
  const QString csv = QString::fromUtf8(data->data(kCsvMimeType));
  EXPECT_TRUE(csv.contains(','));
  EXPECT_NE(csv, data->text());
  // A selection is copied alone.
  QTextCursor cursor = form.TextView()->textCursor();
  cursor.movePosition(QTextCursor::Start);
  // With `KeepAnchor` the cursor selects from the document start to the end of the first line,
  // which should switch both the tooltip and the copy to the selection only.
  cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
  form.TextView()->setTextCursor(cursor);
  EXPECT_EQ(form.Action("Copy")->toolTip(), "Copy selected results to clipboard");
  form.Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), form.TextLines().first());

  form.SetTextMode(false);
  EXPECT_EQ(form.Action("Copy")->toolTip(), "Copy graph to clipboard");
  form.Copy();
  const QImage image = QApplication::clipboard()->image();
  ASSERT_FALSE(image.isNull());
  // Copying in chart mode places an image on the clipboard instead of text, and its width must be
  // greater than 300.
  EXPECT_GT(image.width(), 300);
}

TEST_F(ResultOutputTest, ChartPropertiesRefuseAnEmptyRangeAndAreSavedWithTheModel) {
  TResultShellForm form(document, {}, pTraj);
  bool stayedOpen = false;
  // This runs while `form.Scale()` shows the modal dialog. Unchecking automatic scaling enables
  // the range fields. The first accept, with x minimum 10 above maximum 5, is refused and leaves
  // the dialog visible, which is recorded before the maximum is raised to 40 and the dialog is
  // accepted.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TChartPropertiesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ExpectCaptionFits(*dialog);
    dialog->Field(TChartPropertiesDialog::kTitle)->setText("Lake trajectory");
    dialog->AutoScaleBox()->setChecked(false);
    EXPECT_TRUE(dialog->Field(TChartPropertiesDialog::kXMin)->isEnabled());
    dialog->Field(TChartPropertiesDialog::kXMin)->setText("10");
    dialog->Field(TChartPropertiesDialog::kXMax)->setText("5");
    dialog->Field(TChartPropertiesDialog::kYMin)->setText("0");
    dialog->Field(TChartPropertiesDialog::kYMax)->setText("500");
    dialog->accept();
    stayedOpen = dialog->isVisible();
    dialog->Field(TChartPropertiesDialog::kXMax)->setText("40");
    dialog->accept();
  });
  form.Scale();
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(messages->Has("Maximum x-axis value must be greater than minimum value."));
  // The accepted settings are stored in the document under the plot kind, and the form's copy
  // equals them.
  const TScaleInfo& stored = document.PlotSettings()[pTraj];
  EXPECT_EQ(stored.Title, "Lake trajectory");
  EXPECT_FALSE(stored.AutoScale);
  EXPECT_EQ(form.ScaleInfo(), stored);
  // The chart is drawn with them.
  ASSERT_TRUE(form.SaveChartFile(Path("scaled.svg")));
  EXPECT_TRUE(Contents(Path("scaled.svg")).contains("Lake trajectory"));

  // Round trip: the model is written out, then read into a brand-new model and document, and the
  // chart settings are compared after the read.
  const std::string saved = Path("saved.mp").toStdString();
  ASSERT_EQ(Output_Data(document, saved), kWriteOk);
  auto again = ProgramModel();
  TDocument reloaded(*again);
  ASSERT_EQ(Input_Data(reloaded, saved, false, std::string(), false), kReadOk);
  const TScaleInfo& read = reloaded.PlotSettings()[pTraj];
  EXPECT_EQ(read.Title, "Lake trajectory");
  EXPECT_FALSE(read.AutoScale);
  EXPECT_DOUBLE_EQ(read.xMinimum, 10);
  EXPECT_DOUBLE_EQ(read.xMaximum, 40);
  EXPECT_DOUBLE_EQ(read.yMaximum, 500);
}

// Equal bounds are refused as well as reversed ones. The x axis is checked first, and a negative y
// minimum is accepted.
TEST(ChartPropertiesDialogTest, RefusesEachAxisWhoseMinimumIsNotBelowItsMaximum) {
  struct Case {
    const char *xMin, *xMax, *yMin, *yMax;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"10", "5", "0", "1", "Maximum x-axis value must be greater than minimum value."},
      {"5", "5", "0", "1", "Maximum x-axis value must be greater than minimum value."},
      {"0", "5", "2", "1", "Maximum y-axis value must be greater than minimum value."},
      {"0", "5", "-1", "1", nullptr},
  };
  for (const Case& c : cases) {
    // The trace shows the four field texts of the failing case.
    SCOPED_TRACE(c.xMin + std::string(" ") + c.xMax + " " + c.yMin + " " + c.yMax);
    MessageCapture messages;
    TScaleInfo si;
    si.AutoScale = false;
    // Automatic scaling is off, as in the test above where unchecking it enables the range fields.
    TChartPropertiesDialog dialog(si);
    dialog.Field(TChartPropertiesDialog::kXMin)->setText(c.xMin);
    dialog.Field(TChartPropertiesDialog::kXMax)->setText(c.xMax);
    dialog.Field(TChartPropertiesDialog::kYMin)->setText(c.yMin);
    dialog.Field(TChartPropertiesDialog::kYMax)->setText(c.yMax);
    dialog.accept();
    if (c.message) {
      // Exactly one box appears, holding the message for the first axis that fails.
      EXPECT_EQ(messages.boxes, std::vector<std::string>{c.message});
      EXPECT_NE(dialog.result(), QDialog::Accepted);
    } else {
      EXPECT_TRUE(messages.boxes.empty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_DOUBLE_EQ(dialog.Values().yMinimum, -1);
    }
  }
}


// Compare draws the same kind of another model file's run over the chart, with a legend that
// names both files, in the saved chart and in the next window too; a file without results is
// refused with a message.
TEST_F(ResultOutputTest, ComparisonDrawsAnotherRunOverTheChartWithALegend) {
  const std::string own = document.Filename();
  // The space in one file name ends up in the legend label checked below.
  const std::string other = Path("other option.mp").toStdString(), plain = Path("no results.mp").toStdString();
  // The copy written with `tyYes` is expected to hold this run's results. The one written with
  // `tyNo` is later refused as holding none.
  ASSERT_EQ(Output_Data(document, other, TYesNoPrompt::tyYes, false), 0);
  ASSERT_EQ(Output_Data(document, plain, TYesNoPrompt::tyNo, false), 0);
  // Setting the file name back after the two writes makes the form label this run with the model's
  // own file name.
  document.SetFilename(own);
  Run(30);  // this model's run differs from the one kept in the other file
  // The new run's own capture restores the default message routing, so a new capture is needed, as
  // in `SetUp`.
  messages.emplace();
  const QByteArray otherLabel = "other option.mp", ownLabel = QFileInfo(QString::fromStdString(own)).fileName().toUtf8();

  TResultShellForm form(document, KindsOf(ResultWindowList()), pTraj);
  form.show();
  ASSERT_TRUE(form.SaveChartFile(Path("alone.svg")));
  // Before any comparison is added, the chart names only this model.
  EXPECT_FALSE(Contents(Path("alone.svg")).contains(otherLabel));
  EXPECT_FALSE(form.AddComparison(QString::fromStdString(plain)));
  EXPECT_TRUE(messages->Has("holds no results to compare with."));
  ASSERT_TRUE(form.AddComparison(QString::fromStdString(other)));
  EXPECT_EQ(form.Comparisons(), 1);
  ASSERT_TRUE(form.SaveChartFile(Path("compared.svg")));
  const QByteArray compared = Contents(Path("compared.svg"));
  EXPECT_TRUE(ValidSvg(compared));
  EXPECT_TRUE(compared.contains(otherLabel));
  EXPECT_TRUE(compared.contains(ownLabel));
  // The compared run adds drawn lines, so the SVG has more polylines than the chart drawn alone.
  EXPECT_GT(compared.count("<polyline"), Contents(Path("alone.svg")).count("<polyline"));
  // The text page lists the compared run's numbers under its name.
  const QString text = form.TextView()->toPlainText();
  EXPECT_TRUE(text.contains("Compared with other option.mp:")) << text.toStdString();
  // The same kind of the same model: as many lines as this run's own report.
  const QStringList lines = text.split('\n');
  const qsizetype heading = lines.indexOf("Compared with other option.mp:");
  ASSERT_GT(heading, 1);
  // The number of lines after the heading must equal `heading - 1`. For example, a heading at
  // index 11 means 10 lines are expected after it.
  EXPECT_EQ(lines.size() - heading - 1, heading - 1) << text.toStdString();
  // The comparison stays with the window as it steps to the next kind.
  form.Next();
  ASSERT_TRUE(form.SaveChartFile(Path("next.svg")));
  EXPECT_TRUE(Contents(Path("next.svg")).contains(otherLabel));
  // Clearing removes the other run from both the chart and the text page.
  form.ClearComparisons();
  ASSERT_TRUE(form.SaveChartFile(Path("cleared.svg")));
  EXPECT_FALSE(Contents(Path("cleared.svg")).contains(otherLabel));
  EXPECT_FALSE(form.TextView()->toPlainText().contains("Compared with"));
}

}  // namespace
}  // namespace vostrel::test
