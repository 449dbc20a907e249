#include "gui/results/result_window.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/chart/chart_export.h"
#include "gui/common/model_folder.h"
#include "gui/common/user_guide.h"
#include "gui/common/chart_properties_dialog.h"
#include "gui/results/message_tap.h"
#include "gui/results/result_chart_view.h"
#include "gui/results/result_output.h"
#include "gui/results/result_window_table.h"
#include "gui/results/results_out_of_date.h"
#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "report/chart/chart_drawing.h"
#include "report/chart/chart_file.h"
#include "report/chart/display_series.h"
#include "report/chart/kind_chart.h"
#include "report/chart/kind_index.h"
#include "report/chart/kind_series.h"
#include "results/report_header.h"
#include "util/output.h"

namespace vostrel {

namespace {

// A model's name in a chart legend: its file name without the folder.
std::string ModelLabel(const std::string& filename) { return QFileInfo(QString::fromStdString(filename)).fileName().toStdString(); }

enum TPageIndex { kChartPage = 0, kTextPage = 1 };

bool IsDisplayWindowKind(PlotKind kind) {
  const auto list = DisplayWindowList();
  return std::any_of(list.begin(), list.end(), [kind](const TResultWindowEntry& w) { return w.Kind == kind; });
}

// Windows with a stage panel that the user opens and closes.
bool IsAdvanced(PlotKind kind) { return kind == pAveStage || kind == pDDvital; }
bool HasStagePanel(PlotKind kind) { return IsAdvanced(kind) || kind == pVital; }

const char* IndexLabel(PlotKind kind) {
  if (kind == pStruct) return "Ti&me step:";
  if (kind == pTimExt || kind == pTimExp) return "Steps to poo&l:";
  return "Popu&lation:";
}

struct TStageLabels {
  const char* A;
  const char* B;  // nullptr: one stage box
  const char* HintA = "";
  const char* HintB = "";
};
TStageLabels StageLabels(PlotKind kind) {
  if (kind == pDDvital) return {"&From stage:", "&To stage:", "Column of the stage matrix", "Row of the stage matrix"};
  if (kind == pVital) return {"&Fecundity of:", "S&urvival of:", "Relative fecundity of this stage",
                              "Relative survival of this stage"};
  return {"Sta&ge:", nullptr};
}

QStringList ToQt(const std::vector<std::string>& lines) {
  QStringList out;
  out.reserve(qsizetype(lines.size()));
  for (const std::string& l : lines) out << QString::fromStdString(l);
  return out;
}

}  // namespace

TResultShellForm::TResultShellForm(TDocument& document, std::vector<PlotKind> list, PlotKind kind, QWidget* parent)
    : QDialog(parent), FDocument(document), FList(std::move(list)) {
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  BuildToolbar();
  layout->addWidget(FToolbar);
  FOutOfDate = new QLabel(OutOfDateBanner(), this);
  FOutOfDate->setObjectName("OutOfDateBanner");
  FOutOfDate->setWordWrap(true);
  FOutOfDate->setMargin(6);
  FOutOfDate->setStyleSheet("background: #fff3c4; color: #5a4500; border: 1px solid #e0c060;");
  layout->addWidget(FOutOfDate);
  FAdvanced = new QWidget(this);
  auto* stages = new QHBoxLayout(FAdvanced);
  stages->setContentsMargins(6, 0, 6, 0);
  FStageA = new QComboBox(FAdvanced);
  FStageB = new QComboBox(FAdvanced);
  for (int i = 0; i < 2; ++i) {
    FStageLabel[i] = new QLabel(FAdvanced);
    FStageLabel[i]->setBuddy(i == 0 ? FStageA : FStageB);
    stages->addWidget(FStageLabel[i]);
    stages->addWidget(i == 0 ? FStageA : FStageB);
    QComboBox* box = i == 0 ? FStageA : FStageB;
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setObjectName(i == 0 ? "StageBoxA" : "StageBoxB");
    connect(box, &QComboBox::activated, this, [this, i](int index) { SetStage(i, index + 1); });
  }
  stages->addStretch();
  auto* close = new QToolButton(FAdvanced);
  close->setText("Close");
  close->setToolTip("Hide the stage choice");
  close->setAutoRaise(true);
  connect(close, &QToolButton::clicked, this, [this] { SetAdvanced(false); });
  stages->addWidget(close);
  FAdvancedClose = close;
  layout->addWidget(FAdvanced);
  BuildPages();
  layout->addWidget(FStack, 1);
  resize(820, 620);
  ShowKind(kind);
}

TResultShellForm::~TResultShellForm() = default;

void TResultShellForm::BuildToolbar() {
  FToolbar = new QToolBar(this);
  // Words only: the buttons read the same under every icon theme.
  FToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto add = [this](const QString& name, const QString& hint, auto slot) {
    QAction* a = FToolbar->addAction(name);
    a->setObjectName(QString(name).remove('&'));
    // A tool button neither underlines nor answers its "&" letter: Alt with it is a shortcut.
    a->setShortcut(QKeySequence::mnemonic(name));
    a->setShortcutContext(Qt::WindowShortcut);
    a->setToolTip(hint + " (" + a->shortcut().toString(QKeySequence::NativeText) + ")");
    a->setStatusTip(hint);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add("&Scale", "Change the chart's title, labels and axis ranges", [this] { Scale(); });
  add("S&ave", "Save the chart or the text to a file", [this] { Save(); });
  add("&Print", "Print the chart or the text", [this] { Print(); });
  add("&Copy", "Copy graph to clipboard", [this] { Copy(); });
  add("Compar&e...", "Draw the same results of other model files over this chart", [this] { Compare(); });
  add("Clear compar&ison", "Show this model's results alone again", [this] { ClearComparisons(); })
      ->setVisible(false);
  FToolbar->addSeparator();
  add("Pre&vious", "Show the previous window", [this] { Previous(); });
  add("&Next", "Show the next window", [this] { Next(); });
  FToolbar->addSeparator()->setObjectName("NavigationEnd");
  add("&Help", "Help on this window", [] { OpenUserGuide("results.html"); });
  add("Sta&ges", "Choose the stages shown", [this] { SetAdvanced(true); })
      ->setObjectName("Advanced");
  auto* selector = new QWidget(FToolbar);
  auto* row = new QHBoxLayout(selector);
  row->setContentsMargins(12, 0, 0, 0);
  FIndexLabel = new QLabel(selector);
  FIndexBox = new QSpinBox(selector);
  FIndexBox->setMinimumWidth(70);
  FIndexBox->setObjectName("IndexBox");
  FIndexLabel->setBuddy(FIndexBox);
  row->addWidget(FIndexLabel);
  row->addWidget(FIndexBox);
  connect(FIndexBox, &QSpinBox::valueChanged, this, [this](int value) { SetIndex(value); });
  FToolbar->addWidget(selector)->setObjectName("Selector");
}

void TResultShellForm::BuildPages() {
  FStack = new QStackedWidget(this);
  FPages = new QTabWidget(FStack);
  FPages->setTabPosition(QTabWidget::South);
  FChart = new TResultChartView(FPages);
  FChart->setObjectName("ChartPage");
  FChart->setFocusPolicy(Qt::StrongFocus);
  FChart->SetDraw([this](TCanvas& canvas, const TRectD& rect) { return DrawChart(canvas, rect, false); });
  FText = new QPlainTextEdit(FPages);
  FText->setObjectName("TextPage");
  FText->setReadOnly(true);
  FText->setLineWrapMode(QPlainTextEdit::NoWrap);
  FText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  connect(FText, &QPlainTextEdit::selectionChanged, this, &TResultShellForm::UpdateCopyHint);
  FPages->addTab(FChart, "Chart");
  FPages->addTab(FText, "Text");
  connect(FPages, &QTabWidget::currentChanged, this, [this](int page) {
    if (FPages->isTabVisible(kChartPage)) FWantText = page == kTextPage;
    UpdateCopyHint();
  });
  FUnavailableLabel = new QLabel(FStack);
  FUnavailableLabel->setAlignment(Qt::AlignCenter);
  FUnavailableLabel->setWordWrap(true);
  FUnavailableLabel->setMargin(24);
  FUnavailableLabel->setFrameShape(QFrame::StyledPanel);
  FUnavailableLabel->setAutoFillBackground(true);
  FUnavailableLabel->setBackgroundRole(QPalette::Base);
  FStack->addWidget(FPages);
  FStack->addWidget(FUnavailableLabel);
}

QAction* TResultShellForm::Action(const QString& name) const {
  for (QAction* a : FToolbar->actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

bool TResultShellForm::TextMode() const { return FPages->currentIndex() == kTextPage; }

void TResultShellForm::SetTextMode(bool text) {
  FWantText = text;
  FPages->setCurrentIndex(text || IsTextOnlyKind(FKind) ? kTextPage : kChartPage);
}

QString TResultShellForm::UnavailableText() const { return FAvailable ? QString() : FUnavailable; }

void TResultShellForm::ShowKind(PlotKind kind) {
  // The control that had the focus keeps it when the next window has it too.
  const QWidget* had = focusWidget();
  const QString focusName = had ? had->objectName() : QString();
  FKind = kind;
  FEntry = WindowOfKind(kind);
  FScaleInfo = FDocument.PlotSettings()[kind];
  // The displays describe the model as it is; only a run's results can be out of date.
  const auto results = ResultWindowList();
  const bool isResult = std::any_of(results.begin(), results.end(), [kind](const auto& e) { return e.Kind == kind; });
  FOutOfDate->setVisible(isResult && ResultsOutOfDate(FDocument.Model()));
  ConfigureSelectors();
  // A vital-rate element that is 0 in the matrix shows a flat line: start on one that is not.
  StartOnNonZeroElement(FDocument.Model(), kind, ChartPopulation(FDocument.Model(), FScaleInfo), FScaleInfo);
  ConfigureStageBoxes();
  UpdateTitle();
  const bool textOnly = IsTextOnlyKind(kind);
  FPages->setTabVisible(kChartPage, !textOnly);
  Action("Scale")->setVisible(!textOnly);
  // Runs are compared on the charts of their results.
  Action("Compare...")->setVisible(isResult && !textOnly);
  Action("Clear comparison")->setVisible(isResult && !textOnly && !FComparisons.empty());
  Action("Previous")->setVisible(!FList.empty());
  Action("Next")->setVisible(!FList.empty());
  Action("NavigationEnd")->setVisible(!FList.empty());
  FPages->blockSignals(true);
  FPages->setCurrentIndex(FWantText || textOnly ? kTextPage : kChartPage);
  FPages->blockSignals(false);
  // The first computation of a showing gives the kind's messages; later ones are silent.
  Recompute(true);
  UpdateCopyHint();
  QWidget* focus = focusName.isEmpty() ? nullptr : findChild<QWidget*>(focusName);
  if (!focus || !focus->isEnabled() || !focus->isVisibleTo(this)) focus = FPages->currentWidget();
  focus->setFocus();
}

void TResultShellForm::Next() { Step(+1); }

void TResultShellForm::Previous() { Step(-1); }

void TResultShellForm::Step(int by) {
  if (FList.empty()) return;
  const auto it = std::find(FList.begin(), FList.end(), FKind);
  if (it == FList.end()) {
    ErrorMsg("Cannot find form class");
    return;
  }
  const auto n = std::ptrdiff_t(FList.size());
  ShowKind(FList[std::size_t(((it - FList.begin()) + by + n) % n)]);
}

void TResultShellForm::ConfigureSelectors() {
  TVostrel& model = FDocument.Model();
  const TIndexRange range = IndexRange(model, FKind);
  const bool has = !range.What.empty();
  FIndexLabel->setVisible(has);
  FIndexBox->setVisible(has);
  Action("Selector")->setVisible(has);
  if (!has) return;
  int start = int(FScaleInfo.Index);
  // Displays (and the average stage abundances) follow the population chosen last.
  if (IsDisplayWindowKind(FKind) || FKind == pAveStage) start = model.PopIndex;
  start = std::clamp(start, range.Low, std::max(range.Low, range.High));
  FIndexLabel->setText(IndexLabel(FKind));
  FIndexBox->setToolTip(QString::fromStdString(range.What));
  FIndexBox->blockSignals(true);
  FIndexBox->setRange(range.Low, std::max(range.Low, range.High));
  FIndexBox->setSpecialValueText(range.Low == 0 && FKind != pStruct ? "All" : "");
  FIndexBox->setValue(start);
  FIndexBox->blockSignals(false);
  FIndexBox->setEnabled(range.High > range.Low);
  FScaleInfo.Index = uint32_t(start);
  FDocument.PlotSettings()[FKind].Index = uint32_t(start);
}

void TResultShellForm::ConfigureStageBoxes() {
  const bool panel = HasStagePanel(FKind);
  Action("Advanced")->setVisible(IsAdvanced(FKind) && !FScaleInfo.Advanced);
  FAdvanced->setVisible(panel && (!IsAdvanced(FKind) || FScaleInfo.Advanced));
  FAdvancedClose->setVisible(IsAdvanced(FKind));
  if (!panel) return;
  const TStageLabels labels = StageLabels(FKind);
  const std::vector<std::string> names = FDocument.Model().GetStageNames();
  uint32_t* stored[2] = {&FScaleInfo.StageA, &FScaleInfo.StageB};
  for (int i = 0; i < 2; ++i) {
    QComboBox* box = i == 0 ? FStageA : FStageB;
    const bool used = i == 0 || labels.B;
    box->setVisible(used);
    FStageLabel[i]->setVisible(used);
    if (!used) continue;
    FStageLabel[i]->setText(i == 0 ? labels.A : labels.B);
    box->setToolTip(i == 0 ? labels.HintA : labels.HintB);
    box->clear();
    for (const std::string& n : names) box->addItem(QString::fromStdString(n));
    uint32_t& stage = *stored[i];
    if (stage < 1 || stage > names.size()) stage = 1;
    box->setCurrentIndex(int(stage) - 1);
    (i == 0 ? FDocument.PlotSettings()[FKind].StageA : FDocument.PlotSettings()[FKind].StageB) = stage;
  }
}

void TResultShellForm::SetIndex(int value) {
  FScaleInfo.Index = uint32_t(value);
  FDocument.PlotSettings()[FKind].Index = uint32_t(value);
  const bool display = IsDisplayWindowKind(FKind);
  if (display && ShowsOnePopulation(FKind)) FDocument.Model().PopIndex = value;
  // A display shows another population: its messages are new.
  Recompute(display);
}

void TResultShellForm::SetStage(int which, int stage) {
  (which == 0 ? FScaleInfo.StageA : FScaleInfo.StageB) = uint32_t(stage);
  TScaleInfo& stored = FDocument.PlotSettings()[FKind];
  (which == 0 ? stored.StageA : stored.StageB) = uint32_t(stage);
  UpdateTitle();
  Recompute(false);
}

void TResultShellForm::UpdateTitle() {
  QString title = FEntry ? QString::fromUtf8(FEntry->Caption) : QString::fromStdString(EncodePlotKind(FKind));
  // The vital-rate displays name the stages they show.
  const std::string stages = StageChoiceText(FDocument.Model(), FScaleInfo, FKind);
  if (!stages.empty()) title += " - " + QString::fromStdString(stages);
  setWindowTitle(title);
}

void TResultShellForm::SetAdvanced(bool open) {
  FScaleInfo.Advanced = open;
  FDocument.PlotSettings()[FKind].Advanced = open;
  ConfigureStageBoxes();
}

bool TResultShellForm::ResultsAvailable() const {
  const TVostrel& model = FDocument.Model();
  if (!IsResultKind(FKind)) return true;
  if (model.State != StateType::SimResult) return false;
  return FKind != pAveStage || model.ASApops > 0;
}

bool TResultShellForm::Compute(std::vector<std::string>& lines, OutputKind where, bool warn) {
  TVostrel& model = FDocument.Model();
  TScaleInfo si = FScaleInfo;
  TKindSeries data(model, FDocument.PlotSettings());
  return data.Compute(si, FKind, ChartPopulation(model, si), where, lines, warn);
}

void TResultShellForm::Recompute(bool warn) {
  FAvailable = false;
  FLines.clear();
  if (!ResultsAvailable()) {
    FUnavailable = "Results not available - please run simulation";
  } else {
    // Every computation keeps its reason for refusing; only a warned one shows its messages,
    // all but the reason, which the page says.
    TMessageTap tap(warn ? TMessageTap::Hold : TMessageTap::Keep);
    std::vector<std::string> lines;
    FAvailable = Compute(lines, OutputKind::DisplayNumbers, true);
    if (FAvailable) FLines = ToQt(lines);
    else FUnavailable = tap.Last().empty() ? QString("Graph not available") : QString::fromStdString(tap.Last());
    if (warn) tap.ShowHeld(!FAvailable);
    // The compared runs' numbers follow this run's, each under its file's name.
    for (const TComparison& c : FComparisons) {
      if (!FAvailable) break;
      TScaleInfo si = FScaleInfo;
      TKindSeries data(c.Document->Model(), c.Document->PlotSettings());
      std::vector<std::string> other;
      FLines << "" << QString::fromStdString("Compared with " + c.Label + ":");
      if (data.Compute(si, FKind, ChartPopulation(c.Document->Model(), si), OutputKind::DisplayNumbers, other, false))
        FLines << ToQt(other);
      else
        FLines << "  (this kind is not available for it)";
    }
  }
  FText->setPlainText(FLines.join('\n'));
  FUnavailableLabel->setText(FUnavailable);
  FStack->setCurrentIndex(FAvailable ? 0 : 1);
  for (const char* name : {"Scale", "Save", "Print", "Copy"}) Action(name)->setEnabled(FAvailable);
  FChart->update();
}

bool TResultShellForm::DrawChart(TCanvas& canvas, const TRectD& rect, bool monochrome) {
  if (!FAvailable) return false;
  TScaleInfo si = FScaleInfo;
  TChartOptions options;
  options.Warn = false;
  options.Monochrome = monochrome;
  const std::vector<TChartOverlay> overlays = Overlays();
  return DrawKindCompared(FDocument.Model(), FDocument.PlotSettings(), si, FKind, canvas, rect, options,
                          ModelLabel(FDocument.Filename()), overlays);
}

std::vector<TChartOverlay> TResultShellForm::Overlays() const {
  std::vector<TChartOverlay> overlays;
  for (const TComparison& c : FComparisons)
    overlays.push_back(TChartOverlay{&c.Document->Model(), &c.Document->PlotSettings(), c.Label});
  return overlays;
}

TResultShellForm::TComparison::TComparison() = default;
TResultShellForm::TComparison::TComparison(TComparison&&) noexcept = default;
TResultShellForm::TComparison::~TComparison() = default;

void TResultShellForm::Compare() {
  const QStringList files = QFileDialog::getOpenFileNames(
      this, "Compare With", QFileInfo(QString::fromStdString(FDocument.Filename())).absolutePath(),
      "Rerazorulation model files (*.mp *.MP);;All Files (*)");
  for (const QString& file : files) AddComparison(file);
}

bool TResultShellForm::AddComparison(const QString& path) {
  TComparison c;
  c.Model = std::make_unique<TVostrel>(CurrentCapacity());
  c.Document = std::make_unique<TDocument>(*c.Model);
  const int read = Input_Data(*c.Document, path.toStdString(), false, std::string(), false);
  if (read >= 1 && read <= 3) return false;  // nothing usable; the reader said why
  if (c.Model->State != StateType::SimResult) {
    ErrorMsg("\"" + path.toStdString() + "\" holds no results to compare with.");
    return false;
  }
  c.Label = ModelLabel(path.toStdString());
  FComparisons.push_back(std::move(c));
  Action("Clear comparison")->setVisible(Action("Compare...")->isVisible());
  Recompute(false);  // the text page lists the compared runs too
  return true;
}

void TResultShellForm::ClearComparisons() {
  FComparisons.clear();
  Action("Clear comparison")->setVisible(false);
  Recompute(false);
}

void TResultShellForm::UpdateCopyHint() {
  QString hint = "Copy graph to clipboard";
  if (TextMode()) hint = FText->textCursor().hasSelection() ? "Copy selected results to clipboard"
                                                           : "Copy all results to clipboard";
  Action("Copy")->setToolTip(hint);
  Action("Copy")->setStatusTip(hint);
}

void TResultShellForm::Scale() {
  // An automatic chart offers the ranges it was drawn with, widened, for a fixed one.
  TScaleInfo shown = FScaleInfo;
  if (shown.AutoScale) {
    const TScaleInfo& stored = FDocument.PlotSettings()[FKind];
    shown.xMinimum = stored.xMinimum;
    shown.xMaximum = stored.xMaximum;
    shown.yMinimum = stored.yMinimum;
    shown.yMaximum = stored.yMaximum;
  }
  TChartPropertiesDialog dialog(shown, this);
  if (dialog.exec() == QDialog::Accepted) ApplyScale(dialog.Values());
}

void TResultShellForm::ApplyScale(const TScaleInfo& scaleInfo) {
  FScaleInfo = scaleInfo;
  FDocument.PlotSettings()[FKind] = scaleInfo;
  Recompute(false);
}

QSize TResultShellForm::ChartSize() const {
  // A chart page not yet laid out (a window never shown) saves at the chart files' size.
  if (!FChart->isVisible() || FChart->width() < 200 || FChart->height() < 150)
    return QSize(int(kChartFileWidth), int(kChartFileHeight));
  return FChart->size();
}

void TResultShellForm::Save() {
  QString filter;
  const QString base = QString::fromUtf8(FEntry ? FEntry->Caption : "chart");
  if (TextMode()) {
    const QString path = QFileDialog::getSaveFileName(
        this, "Save Text", BesideModel(FDocument, base + ".txt"), "Text files (*.txt);;Comma-separated values (*.csv);;All files (*)", &filter);
    if (path.isEmpty()) return;
    const bool csv = filter.startsWith("Comma") || path.endsWith(".csv", Qt::CaseInsensitive);
    SaveTextFile(WithSuffix(path, filter), csv);
    return;
  }
  const QString path = QFileDialog::getSaveFileName(
      this, "Save Chart", BesideModel(FDocument, base + ".png"), "PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)", &filter);
  if (!path.isEmpty()) SaveChartFile(WithSuffix(path, filter));
}

bool TResultShellForm::SaveChartFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  bool ok = false;
  if (suffix == "svg") {
    TScaleInfo si = FScaleInfo;
    TChartOptions options;
    options.Warn = false;
    try {
      const std::vector<TChartOverlay> overlays = Overlays();
      ok = SaveChartSvg(FDocument.Model(), FDocument.PlotSettings(), si, FKind, path.toStdString(), options,
                        ModelLabel(FDocument.Filename()), overlays);
    } catch (const std::exception&) {
      ok = false;
    }
  } else if (suffix == "png" || suffix == "pdf") {
    auto draw = [this](TCanvas& canvas, const TRectD& rect) { DrawChart(canvas, rect, false); };
    const QSize size = ChartSize();
    ok = suffix == "png" ? SaveChartPng(path.toStdString(), size.width(), size.height(), draw)
                         : SaveChartPdf(path.toStdString(), draw, QSizeF(size));
  } else {
    ErrorMsg("Unsupported output type");
    return false;
  }
  if (!ok) ErrorMsg("Cannot write the file " + path.toStdString());
  return ok;
}

bool TResultShellForm::SaveTextFile(const QString& path, bool csv) {
  QStringList lines = FLines;
  if (csv) {
    std::vector<std::string> report;
    Compute(report, OutputKind::MakeCSV, false);
    lines = ToQt(report);
  }
  const bool ok = WriteLines(path, lines);
  if (!ok) ErrorMsg("Cannot write the file " + path.toStdString());
  return ok;
}

void TResultShellForm::Print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

bool TResultShellForm::PrintTo(QPrinter& printer) {
  printer.setDocName(QString::fromStdString(FScaleInfo.Title.empty() ? std::string(FEntry ? FEntry->Caption : "")
                                                                      : FScaleInfo.Title));
  if (TextMode()) return PrintLines(printer, FLines);
  // The page keeps the chart's proportions as the window shows them.
  return PrintChart(
      printer,
      [this, &printer](TCanvas& canvas, const TRectD& rect) {
        DrawChart(canvas, rect, printer.colorMode() == QPrinter::GrayScale);
      },
      QSizeF(ChartSize()));
}

void TResultShellForm::Copy() {
  if (!TextMode()) {
    const QSize size = ChartSize();
    CopyImage(ChartImage(size.width(), size.height(),
                         [this](TCanvas& canvas, const TRectD& rect) { DrawChart(canvas, rect, false); }));
    return;
  }
  std::vector<std::string> csv;
  Compute(csv, OutputKind::MakeCSV, false);
  const QString selected = FText->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
  CopyText(selected.isEmpty() ? FLines.join('\n') : selected, ToQt(csv).join('\n'));
}

}  // namespace vostrel
