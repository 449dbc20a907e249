#pragma once
// TResultShellForm: the one window that shows the result kinds of a run and the displays of
// a model, one kind at a time, as a chart page and a text page of the same series. Which kind
// it shows, its caption and its selectors come from the window table; Previous and Next walk
// the given list of kinds in a circle and keep the page. The tool bar offers Scale (the chart
// settings, kept in the document so they are saved with the model), Save, Print and Copy, and
// Compare, which draws the runs of other model files over the chart.
//
// The kind's messages (too few replications, no results, ...) are given once per showing, by
// the first computation; repaints and page switches are silent.

#include <QDialog>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "results/plot_kind.h"
#include "results/scale_info.h"

class QAction;
class QSize;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QWidget;

namespace vostrel {

class TDocument;
class TVostrel;
class TResultChartView;
struct TResultWindowEntry;
class TCanvas;
struct TChartOverlay;
struct TRectD;

class TResultShellForm : public QDialog {
  Q_OBJECT
 public:
  // `document` (not owned) outlives the window. `list` is what Previous and Next walk (empty:
  // they are hidden); `kind` is shown first.
  TResultShellForm(TDocument& document, std::vector<PlotKind> list, PlotKind kind, QWidget* parent = nullptr);
  ~TResultShellForm() override;

  // Shows `kind` in place of the current one, on the same page.
  void ShowKind(PlotKind kind);
  void Next();
  void Previous();

  PlotKind Kind() const { return FKind; }
  const TScaleInfo& ScaleInfo() const { return FScaleInfo; }
  bool TextMode() const;
  void SetTextMode(bool text);
  // The kind can be shown (its results exist and its computation succeeded).
  bool Available() const { return FAvailable; }
  // What the window says instead of the pages when the kind cannot be shown.
  QString UnavailableText() const;
  QStringList TextLines() const { return FLines; }
  QSpinBox* IndexBox() const { return FIndexBox; }
  QComboBox* StageBox(int which) const { return which == 0 ? FStageA : FStageB; }
  QWidget* AdvancedPanel() const { return FAdvanced; }
  QAction* Action(const QString& name) const;
  // The banner that says the results are out of date (shown only then).
  QLabel* OutOfDateLabel() const { return FOutOfDate; }
  TResultChartView* ChartView() const { return FChart; }
  QPlainTextEdit* TextView() const { return FText; }

  // The commands, as the tool bar gives them (Scale opens the dialog; Save, Print and Copy
  // act on the page shown).
  void Scale();
  // The chart settings as the Chart Properties dialog would set them.
  void ApplyScale(const TScaleInfo& scaleInfo);
  void Save();
  void Print();
  void Copy();
  // The chart as a PNG, SVG or PDF file by the name's extension; false with a message when
  // the type is not one of these or the file cannot be written.
  bool SaveChartFile(const QString& path);
  // The text page as text, or its comma-separated report.
  bool SaveTextFile(const QString& path, bool csv);
  // The page shown, on the printer.
  bool PrintTo(QPrinter& printer);
  // Compare: the same kind of the runs kept in other model files, drawn over the chart (and so
  // saved, printed and copied with it) with a legend, for every kind the window then shows.
  void Compare();
  // False, after the reader's or a message, when the file cannot be read or holds no results.
  bool AddComparison(const QString& path);
  void ClearComparisons();
  int Comparisons() const { return int(FComparisons.size()); }

 private:
  void BuildToolbar();
  // Shows the kind `by` places along the list, in a circle.
  void Step(int by);
  void BuildPages();
  void ConfigureSelectors();
  void ConfigureStageBoxes();
  void SetIndex(int value);
  void SetStage(int which, int index);
  // The kind's caption, with the stages a vital-rate display shows.
  void UpdateTitle();
  void SetAdvanced(bool open);
  void Recompute(bool warn);
  bool Compute(std::vector<std::string>& lines, OutputKind where, bool warn);
  bool DrawChart(TCanvas& canvas, const TRectD& rect, bool monochrome);
  std::vector<TChartOverlay> Overlays() const;
  void UpdateCopyHint();
  bool ResultsAvailable() const;
  QSize ChartSize() const;

  struct TComparison {
    TComparison();
    TComparison(TComparison&&) noexcept;
    ~TComparison();
    std::unique_ptr<TVostrel> Model;
    std::unique_ptr<TDocument> Document;
    std::string Label;
  };

  TDocument& FDocument;
  std::vector<TComparison> FComparisons;
  std::vector<PlotKind> FList;
  PlotKind FKind = nullpp;
  const TResultWindowEntry* FEntry = nullptr;
  TScaleInfo FScaleInfo;
  bool FAvailable = false;
  QString FUnavailable;
  QStringList FLines;
  bool FWantText = false;  // the page the user chose, kept across kinds

  QToolBar* FToolbar = nullptr;
  QLabel* FOutOfDate = nullptr;
  QLabel* FIndexLabel = nullptr;
  QSpinBox* FIndexBox = nullptr;
  QLabel* FStageLabel[2] = {};
  QWidget* FAdvancedClose = nullptr;
  QComboBox* FStageA = nullptr;
  QComboBox* FStageB = nullptr;
  QWidget* FAdvanced = nullptr;  // the stage boxes
  QStackedWidget* FStack = nullptr;
  QTabWidget* FPages = nullptr;
  QLabel* FUnavailableLabel = nullptr;
  TResultChartView* FChart = nullptr;
  QPlainTextEdit* FText = nullptr;
};

}  // namespace vostrel
