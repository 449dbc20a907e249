/*
 * Shows an analysis of one population's stage matrix in a dialog: a text report and four chart
 * pages. Choosing a population runs Analyse, which builds the input from the model, analyses it
 * and gives each chart view a drawing function that captures its own data, so the views can redraw
 * at any time. FAnalysed, FInput and FAnalysis hold the last analysis. SaveReport writes that
 * analysis again as text or CSV, or, when nothing was analysed, the report text shown.
 */
#include "gui/results/matrix_analysis_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engine/analysis/population_matrix.h"
#include "gui/common/model_folder.h"
#include "gui/common/help_viewer.h"
#include "gui/results/result_chart_view.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/chart/heat_map.h"
#include "report/chart/line_chart.h"
#include "util/errors.h"
#include "util/output.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

using TRows = std::vector<std::vector<double>>;

TRows Rows(const TDenseMatrix& m) {
  // An n by n copy of the dense matrix, row i holding m(i, j) for every column j.
  TRows rows(std::size_t(m.n), std::vector<double>(std::size_t(m.n)));
  for (int i = 0; i < m.n; ++i)
    for (int j = 0; j < m.n; ++j) rows[std::size_t(i)][std::size_t(j)] = m(i, j);
  return rows;
}

std::vector<std::string> Labels(const TMatrixAnalysisInput& input) {
  std::vector<std::string> labels = input.StageNames;
  // Stages without a name are numbered from 1, e.g. with 2 names and n = 4 the labels end in "3"
  // and "4"; extra names beyond n are kept.
  for (int i = int(labels.size()); i < input.Matrix.n; ++i) labels.push_back(std::to_string(i + 1));
  return labels;
}

// The transient curves over the transient phase (four times the time to convergence, at least
// 20 steps), thinned to at most some hundred points each.
TLineChart TransientChart(const TMatrixAnalysis& a) {
  const TTransientAnalysis& t = a.Transient;
  TLineChart chart;
  chart.Title = "Transient dynamics (standardised by lambda)";
  chart.XLabel = "Time step";
  chart.YLabel = "Total, relative to growth at lambda";
  // With an infinite or NaN convergence time the phase is effectively unbounded, so the whole case
  // series is used.
  const double phase = std::isfinite(a.Asymptotic.ConvergenceTime) ? 4.0 * a.Asymptotic.ConvergenceTime : 1e9;
  // E.g. a convergence time of 12.3 gives a phase of 49.2, rounded up to 50, so 51 points (steps 0
  // to 50); a time of 2 still gives 21 points from the floor of 20.
  const std::size_t size = std::min(t.Case.size(), std::size_t(std::max(20.0, std::ceil(phase))) + 1);
  // Every `every`-th point is kept: under 300 points all of them, 1000 points give every 6th,
  // about 167.
  const std::size_t every = std::max<std::size_t>(1, size / 150);
  auto series = [&](const char* label, const std::vector<double>& y) {
    TLineChartSeries s{label, {}, {}};
    // Each series is bounded by its own length too, since the bounds may hold fewer steps than the
    // case series.
    for (std::size_t k = 0; k < size && k < y.size(); k += every) {
      s.X.push_back(double(k));
      s.Y.push_back(y[k]);
    }
    return s;
  };
  chart.Series = {series("Initial abundances", t.Case), series("Upper bound", t.Upper),
                  series("Lower bound", t.Lower)};
  return chart;
}

}  // namespace

TMatrixAnalysisWindow::TMatrixAnalysisWindow(TDocument& document, int population, QWidget* parent)
    : QDialog(parent), FDocument(document) {
  setWindowTitle("Matrix Analysis");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* label = new QLabel("&Population:", this);
  FPopulation = new QComboBox(this);
  label->setBuddy(FPopulation);
  const TVostrel& model = document.Model();
  // Entries are numbered like the populations, so the entry index is the population minus 1.
  for (int p = 1; p <= model.Pops; ++p)
    FPopulation->addItem(QString("%1: %2").arg(p).arg(QString::fromStdString(model.PopList.Item(p).Name.str())));
  top->addWidget(label);
  top->addWidget(FPopulation, 1);
  layout->addLayout(top);

  FPages = new QTabWidget(this);
  FReport = new QPlainTextEdit(this);
  FReport->setReadOnly(true);
  FReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  FReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FSensitivity = new TResultChartView(this);
  FElasticity = new TResultChartView(this);
  FStochastic = new TResultChartView(this);
  FTransient = new TResultChartView(this);
  for (TResultChartView* view : {FSensitivity, FElasticity, FStochastic, FTransient})
    view->SetUnavailableText("The matrix could not be analysed: see the report.");
  FPages->addTab(FReport, "&Report");
  FPages->addTab(FSensitivity, "&Sensitivities");
  FPages->addTab(FElasticity, "&Elasticities");
  FPages->addTab(FStochastic, "Stoc&hastic elasticities");
  FPages->addTab(FTransient, "&Transient");
  layout->addWidget(FPages, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
  QPushButton* save = buttons->addButton("Sa&ve Report...", QDialogButtonBox::ActionRole);
  connect(save, &QPushButton::clicked, this, &TMatrixAnalysisWindow::SaveAs);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowUserGuide("matrix_analysis.html"); });
  layout->addWidget(buttons);

  // The handler is connected before the index is set, so the initial selection reaches Analyse.
  connect(FPopulation, &QComboBox::currentIndexChanged, this, [this](int index) { Analyse(index + 1); });
  // The requested population is clamped to 1 to Pops, e.g. 0 or a negative number selects
  // population 1.
  FPopulation->setCurrentIndex(std::clamp(population, 1, std::max(1, model.Pops)) - 1);
  if (FPopulation->currentIndex() == 0) Analyse(1);  // no change signal for the first entry
  resize(900, 640);
}

void TMatrixAnalysisWindow::Analyse(int population) {
  TMatrixAnalysisInput input;
  std::string problem;
  {
    // The stage analysis speaks through the reporting routines; here the report says it.
    const MessagePresenter saved = CurrentMessagePresenter();
    SetMessagePresenter([&problem](MessageKind, const std::string& text) { problem = text; });
    // A population out of range skips building the input and counts as not analysed.
    FAnalysed = population >= 1 && population <= FDocument.Model().Pops &&
                PopulationMatrixInput(FDocument.Model(), population, input);
    SetMessagePresenter(saved);
  }
  FInput = input;
  FAnalysis = FAnalysed ? AnalyseMatrix(FInput) : TMatrixAnalysis{};
  // An analysis without valid asymptotic results counts as failed, which leaves every chart page
  // on its unavailable text.
  FAnalysed = FAnalysed && FAnalysis.Asymptotic.Valid;
  QStringList lines;
  // The report is written whenever the input has a matrix, even after a failed analysis; otherwise
  // the last message or a default sentence is shown.
  if (FInput.Matrix.n > 0) {
    for (const std::string& line : MatrixAnalysisReport(FInput, FAnalysis, false)) lines << QString::fromStdString(line);
  } else {
    lines << QString::fromStdString(problem.empty() ? "This population's matrix cannot be analysed." : problem);
  }
  FReport->setPlainText(lines.join('\n'));

  const std::vector<std::string> labels = Labels(FInput);
  const TMatrixAnalysis& a = FAnalysis;
  const bool ok = FAnalysed;
  // Each view gets a function that returns false when there is nothing to draw, and the view then
  // shows its unavailable text. The map and `ok` are captured by value, so the function outlives
  // this call.
  const auto heatMap = [ok](const char* title, std::vector<std::string> labels, std::vector<std::vector<double>> rows) {
    return [ok, map = THeatMap{title, std::move(labels), std::move(rows)}](TCanvas& canvas, const TRectD& rect) {
      if (!ok || map.Values.empty()) return false;
      DrawHeatMap(canvas, rect, map);
      return true;
    };
  };
  FSensitivity->SetDraw(heatMap("Sensitivities of lambda", labels, ok ? Rows(a.Asymptotic.Sensitivity) : TRows{}));
  FElasticity->SetDraw(heatMap("Elasticities of lambda", labels, ok ? Rows(a.Asymptotic.Elasticity) : TRows{}));
  // Of the stochastic growth rate, over the matrices the model's stochasticity draws.
  const bool stochastic = ok && a.Stochastic && a.Stochastic->Valid;
  FStochastic->SetDraw(heatMap("Stochastic elasticities of log lambda_s", labels,
                               stochastic ? Rows(a.Stochastic->Total) : TRows{}));
  // After a valid analysis the text names the stochastic problem; otherwise the problem string is
  // empty, and only the general sentence remains.
  FStochastic->SetUnavailableText(
      QString::fromStdString(ok && a.Stochastic ? a.Stochastic->Problem : std::string())
          .prepend(ok ? "The stochastic elasticities could not be found: " : "The matrix could not be analysed: see the report."));
  // The chart is built even after a failure, from the empty analysis (zero points), and the
  // function then returns false.
  FTransient->SetDraw([ok, chart = TransientChart(a)](TCanvas& canvas, const TRectD& rect) {
    if (!ok) return false;
    DrawLineChart(canvas, rect, chart, TChartColors{});
    return true;
  });
  // Each view is repainted so the new functions draw at once.
  for (TResultChartView* view : {FSensitivity, FElasticity, FStochastic, FTransient}) view->update();
}

bool TMatrixAnalysisWindow::SaveReport(const QString& path) {
  // The extension alone picks CSV, in any letter case, e.g. ".CSV".
  const bool csv = QFileInfo(path).suffix().compare("csv", Qt::CaseInsensitive) == 0;
  TextFileWriter writer;
  const std::vector<std::string> lines =
      FAnalysed ? MatrixAnalysisReport(FInput, FAnalysis, csv) : std::vector<std::string>{FReport->toPlainText().toStdString()};
  for (const std::string& line : lines) writer.WriteLine(line);
  try {
    // A failure to write is shown as an error and returned as false.
    writer.Commit(path.toStdString(), false);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return false;
  }
  return true;
}

void TMatrixAnalysisWindow::SaveAs() {
  const QString path = QFileDialog::getSaveFileName(this, "Save Matrix Analysis", ModelFolder(FDocument),
                                                    "Text files (*.txt);;CSV files (*.csv);;All Files (*)");
  // A cancelled dialog gives an empty path, and nothing is written.
  if (!path.isEmpty()) SaveReport(path);
}

}  // namespace vostrel
