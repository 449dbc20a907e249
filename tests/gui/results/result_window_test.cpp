// The result window offscreen: every result kind of a run and every display of the examples,
// the selectors at their bounds, Previous and Next in a circle, the messages given once per
// showing, and the pages that say why a kind cannot be shown.
#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <set>

#include "gui/results/result_chart_view.h"
#include "gui/results/result_window.h"
#include "gui/results/result_window_table.h"
#include "report/chart/kind_chart.h"
#include "gui/results/result_window_test_support.h"

namespace vostrel::test {
namespace {

// Paints the chart page offscreen; true when a chart was drawn.
bool ChartDrawn(TResultShellForm& form) {
  // A fixed size gives the offscreen view a nonzero area. `grab()` forces a paint, after which
  // `Drawn()` reports whether that paint produced a chart.
  form.ChartView()->resize(800, 560);
  form.ChartView()->grab();
  return form.ChartView()->Drawn();
}

TEST_F(ResultWindowTest, EveryResultKindOfARunShowsItsChartAndText) {
  Load("management.mp");
  Run(20);
  MessageCapture messages;
  TResultShellForm form(document, KindsOf(ResultWindowList()), pTraj);
  // Every window in the result list must have a title equal to its caption, non-empty text lines
  // mirrored exactly in the text view, and a drawn chart, with no message box raised.
  for (const TResultWindowEntry& w : ResultWindowList()) {
    SCOPED_TRACE(w.Caption);
    form.ShowKind(w.Kind);
    EXPECT_EQ(form.windowTitle(), w.Caption);
    ASSERT_TRUE(form.Available()) << form.UnavailableText().toStdString();
    EXPECT_FALSE(form.TextLines().isEmpty());
    EXPECT_EQ(form.TextView()->toPlainText(), form.TextLines().join('\n'));
    EXPECT_TRUE(ChartDrawn(form));
  }
  EXPECT_TRUE(messages.boxes.empty()) << messages.All();
}

TEST_F(ResultWindowTest, NextAndPreviousWrapAndKeepThePage) {
  Load("single_population.mp");
  Run(10);
  MessageCapture messages;
  TResultShellForm form(document, KindsOf(ResultWindowList()), pTimExp);
  form.SetTextMode(true);
  // The list is circular: Next from the last kind, `pTimExp`, wraps to `pTraj`, and Previous from
  // `pTimExp` reaches `pTimExt`. The chosen text or chart page is kept across steps.
  form.Next();
  EXPECT_EQ(form.Kind(), pTraj);
  EXPECT_EQ(form.windowTitle(), "Trajectory Summary");
  EXPECT_TRUE(form.TextMode());
  form.Previous();
  EXPECT_EQ(form.Kind(), pTimExp);
  form.SetTextMode(false);
  form.Previous();
  EXPECT_EQ(form.Kind(), pTimExt);
  EXPECT_FALSE(form.TextMode());
  // A window whose kind is not in the list cannot step.
  TResultShellForm stray(document, {pTraj, pHarv}, pIntExt);
  stray.Next();
  EXPECT_EQ(stray.Kind(), pIntExt);
  // The failed lookup is reported exactly once.
  EXPECT_EQ(messages.CountExact("Cannot find form class"), 1);
  // A text-only display forces the text page; the next chart display shows the chart again.
  TResultShellForm displays(document, KindsOf(DisplayWindowList()), pCatastr);
  // `pCatastr` is text-only, so the window opens on the text page. Next wraps to the start of the
  // display list.
  EXPECT_TRUE(displays.TextMode());
  displays.Next();
  EXPECT_EQ(displays.Kind(), pRateOfIncrease);
  displays.Next();
  EXPECT_EQ(displays.Kind(), pInitialDistribution);
  EXPECT_FALSE(displays.TextMode());
}

TEST_F(ResultWindowTest, ToolbarButtonsAnswerAltWithTheirLetter) {
  Load("single_population.mp");
  Run(10);
  TResultShellForm form(document, KindsOf(ResultWindowList()), pTraj);
  const struct {
    const char* action;
    const char* keys;
  } cases[] = {{"Scale", "Alt+S"},    {"Save", "Alt+A"}, {"Print", "Alt+P"},   {"Copy", "Alt+C"},
               {"Compare...", "Alt+E"}, {"Clear comparison", "Alt+I"},
               {"Previous", "Alt+V"}, {"Next", "Alt+N"}, {"Help", "Alt+H"},    {"Advanced", "Alt+G"}};
  // The set keeps only distinct key sequences, so a smaller set than the case list means two
  // buttons share a shortcut.
  std::set<QKeySequence> distinct;
  for (const auto& c : cases) distinct.insert(QKeySequence(c.keys));
  EXPECT_EQ(distinct.size(), std::size(cases)) << "two buttons answer the same letter";
  for (const auto& c : cases) {
    QAction* action = form.Action(c.action);
    ASSERT_TRUE(action) << c.action;
    EXPECT_EQ(action->shortcut(), QKeySequence(c.keys)) << c.action;
  }
  // Triggering the action runs the same slot the shortcut would, so the kind must change.
  form.Action("Next")->activate(QAction::Trigger);
  EXPECT_NE(form.Kind(), pTraj) << "the action behind the shortcut steps on";
}

TEST_F(ResultWindowTest, SelectorsOfferTheirRangesAndStoreTheChoice) {
  Load("metapopulation_dispersal.mp");
  Run(10);
  MessageCapture messages;
  struct Case {
    PlotKind kind;
    int low, high;
    bool enabled;
  };
  // The upper bounds come from the loaded model. At least two populations are required so that the
  // population selectors have a real range.
  const int pops = model->Pops, maxDur = model->MaxDur;
  ASSERT_GT(pops, 1);
  const Case cases[] = {
      {pTraj, 0, pops, true},   {pStruct, 0, maxDur, true},  {pStages, 1, pops, true},
      {pTimExt, 1, 2, true},    {pTimExp, 1, 2, true},       {pAveStage, 0, model->ASApops, model->ASApops > 0},
  };
  TResultShellForm form(document, KindsOf(ResultWindowList()), pTraj);
  for (const Case& c : cases) {
    SCOPED_TRACE(EncodePlotKind(c.kind));
    form.ShowKind(c.kind);
    QSpinBox* box = form.IndexBox();
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->minimum(), c.low);
    EXPECT_EQ(box->maximum(), c.high);
    EXPECT_EQ(box->isEnabled(), c.enabled);
    if (!c.enabled) continue;
    // Moving the selector to its maximum writes the index both into the form's settings and into
    // the document's stored settings.
    box->setValue(c.high);
    EXPECT_EQ(form.ScaleInfo().Index, uint32_t(c.high));
    EXPECT_EQ(document.PlotSettings()[c.kind].Index, uint32_t(c.high));
    EXPECT_TRUE(form.Available()) << form.UnavailableText().toStdString();
    // `QSpinBox` clamps values outside its range, so the stored index stays at the maximum.
    box->setValue(c.high + 1);  // beyond the bound: stays at it
    EXPECT_EQ(form.ScaleInfo().Index, uint32_t(c.high));
  }
  // Kinds without a selector hide it.
  form.ShowKind(pIntExt);
  EXPECT_TRUE(form.IndexBox()->isHidden());
}

TEST_F(ResultWindowTest, PoolingBoundFollowsTheReplications) {
  Load("single_population.mp");
  Run(10);
  MessageCapture messages;
  // 10 replications: 10 div 4 bins; 400: min(50, 400) div 4; 5: one value, disabled.
  const std::pair<int, int> cases[] = {{10, 2}, {400, 12}, {5, 1}};
  for (const auto& [replications, bound] : cases) {
    SCOPED_TRACE(replications);
    model->Replication = replications;
    // The stored value of 20 is above each bound listed, so every case checks that opening the
    // window pulls both the box and the document's setting down to the bound.
    document.PlotSettings()[pTimExt].Index = 20;  // a stored value above the bound is limited
    TResultShellForm form(document, {}, pTimExt);
    EXPECT_EQ(form.IndexBox()->maximum(), bound);
    EXPECT_EQ(form.IndexBox()->value(), bound);
    EXPECT_EQ(document.PlotSettings()[pTimExt].Index, uint32_t(bound));
    // With a single possible value, for example 5 replications giving 1, the selector is disabled.
    EXPECT_EQ(form.IndexBox()->isEnabled(), bound > 1);
  }
}

// The reason a window cannot draw is said once: on its page, not in a box as well.
TEST_F(ResultWindowTest, TooFewReplicationsIsSaidOnTheWindowsPageOnly) {
  Load("single_population.mp");
  Run(3);
  MessageCapture messages;
  TResultShellForm form(document, KindsOf(ResultWindowList()), pIntExt);
  const std::string text = "Too few replications (at least 4 are needed).";
  EXPECT_FALSE(form.Available());
  EXPECT_EQ(form.UnavailableText().toStdString(), text);
  // `Count(text)` must be zero, so the reason is given on the page and never also as a box.
  EXPECT_EQ(messages.Count(text), 0) << "not a box besides the page";
  // Switching to the text page and back must not raise the reason as a box either.
  form.SetTextMode(true);
  form.SetTextMode(false);
  EXPECT_FALSE(ChartDrawn(form));
  form.Next();
  EXPECT_EQ(form.UnavailableText().toStdString(), text) << "the next risk window says it too";
  EXPECT_EQ(messages.Count(text), 0);
  // A message that is not the reason still comes as a box.
  model->InputChanged = true;
  form.Previous();
  EXPECT_EQ(messages.Count("Warning: Input data have been changed; they may not be consistent with results."), 1)
      << messages.All();
  EXPECT_EQ(messages.Count(text), 0);
}

TEST_F(ResultWindowTest, ModelWithoutResultsSaysSo) {
  Load("single_population.mp");
  // This test needs a model that has not been run, so it checks first that no simulation results
  // exist.
  ASSERT_NE(model->State, StateType::SimResult);
  MessageCapture messages;
  TResultShellForm form(document, KindsOf(ResultWindowList()), pTraj);
  EXPECT_FALSE(form.Available());
  EXPECT_EQ(form.UnavailableText(), "Results not available - please run simulation");
  // Without results there is nothing to save or copy, so both actions are disabled.
  EXPECT_FALSE(form.Action("Save")->isEnabled());
  EXPECT_FALSE(form.Action("Copy")->isEnabled());
  // The displays of the same model are there.
  TResultShellForm display(document, KindsOf(DisplayWindowList()), pStableDistribution);
  EXPECT_TRUE(display.Available());
  EXPECT_TRUE(ChartDrawn(display));
}

TEST_F(ResultWindowTest, MissingAverageStageAbundancesAreSaidInsteadOfAnEmptyChart) {
  Load("single_population.mp");
  Run(10);
  MessageCapture messages;
  // Clearing the count of populations with average stage abundances makes that kind unavailable
  // even though the run has results.
  model->ASApops = 0;
  TResultShellForm form(document, KindsOf(ResultWindowList()), pAveStage);
  EXPECT_FALSE(form.Available());
  EXPECT_EQ(form.UnavailableText(), "Results not available - please run simulation");
  EXPECT_FALSE(ChartDrawn(form));
  form.Next();
  EXPECT_TRUE(form.Available());
}

TEST_F(ResultWindowTest, RepaintsWidenTheStoredRangesOnce) {
  Load("single_population.mp");
  Run(10);
  MessageCapture messages;
  TResultShellForm form(document, {}, pTraj);
  ASSERT_TRUE(ChartDrawn(form));
  // The first paint widens the initial range and stores it. The three later paints must leave the
  // stored settings exactly as they were after the first.
  const TScaleInfo once = document.PlotSettings()[pTraj];
  EXPECT_NE(once.yMaximum, InitialOut()[pTraj].yMaximum);  // the drawn range, widened, is stored
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ChartDrawn(form));
  EXPECT_EQ(document.PlotSettings()[pTraj], once);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ResultWindowTest, EveryDisplayKindShowsInSomeExample) {
  std::vector<PlotKind> kinds = KindsOf(DisplayWindowList());
  // The four distance and catastrophe-probability kinds are not in the display list, so they are
  // added here.
  for (PlotKind k : {pMigDist, pCorDist, pCat1ProbDist, pCat2ProbDist}) kinds.push_back(k);
  std::set<PlotKind> shown;
  for (const char* example : {"single_population.mp", "metapopulation_dispersal.mp", "catastrophes.mp",
                              "distance_functions.mp", "temporal_data.mp", "two_sexes.mp", "management.mp",
                              "matrices_and_properties.mp"}) {
    SCOPED_TRACE(example);
    auto m = ProgramModel();
    TDocument doc(*m);
    ASSERT_EQ(Input_Data(doc, std::string(VOSTREL_EXAMPLES) + "/" + example, false, std::string(), false), kReadOk);
    MessageCapture messages;
    for (PlotKind kind : kinds) {
      SCOPED_TRACE(EncodePlotKind(kind));
      // Each example is read into a fresh model. A kind counts as shown when it is available, has
      // text, and draws a chart unless it is text-only; an unavailable kind must still explain
      // why.
      TResultShellForm form(doc, {}, kind);
      if (!form.Available()) {
        EXPECT_FALSE(form.UnavailableText().isEmpty());
        continue;
      }
      EXPECT_FALSE(form.TextLines().isEmpty());
      if (!IsTextOnlyKind(kind)) {
        EXPECT_TRUE(ChartDrawn(form));
      }
      shown.insert(kind);
    }
  }
  // Every kind must be shown by at least one example.
  for (PlotKind kind : kinds) EXPECT_TRUE(shown.count(kind)) << EncodePlotKind(kind);
}

TEST_F(ResultWindowTest, DisplaysFollowThePopulationChosenLast) {
  Load("metapopulation_dispersal.mp");
  MessageCapture messages;
  // The model's chosen population is where a display's selector starts, and the selector writes
  // its value back to the model.
  model->PopIndex = 2;
  TResultShellForm form(document, KindsOf(DisplayWindowList()), pDDR);
  EXPECT_EQ(form.IndexBox()->value(), 2);
  EXPECT_EQ(form.IndexBox()->minimum(), 1);
  EXPECT_EQ(form.IndexBox()->maximum(), model->Pops);
  form.IndexBox()->setValue(3);
  EXPECT_EQ(model->PopIndex, 3);
  // The replacement curve takes the population chosen last, both in its selector and in its stored
  // setting.
  form.Next();  // the replacement curve starts from it
  EXPECT_EQ(form.Kind(), pReplCurv);
  EXPECT_EQ(form.IndexBox()->value(), 3);
  EXPECT_EQ(document.PlotSettings()[pReplCurv].Index, 3u);
}

TEST_F(ResultWindowTest, StagePanelsOpenCloseAndStoreTheStages) {
  Load("single_population.mp");
  MessageCapture messages;
  const int stages = model->Stages();
  ASSERT_GT(stages, 1);
  // Out of range: the first element that is not 0 (row 1, column 2; element 1,1 is 0).
  document.PlotSettings()[pDDvital].StageA = 99;
  document.PlotSettings()[pDDvital].Advanced = false;
  // The advanced panel starts hidden because `Advanced` is stored as false. Triggering the action
  // shows the panel and stores true.
  TResultShellForm form(document, {}, pDDvital);
  EXPECT_TRUE(form.AdvancedPanel()->isHidden());
  form.Action("Advanced")->trigger();
  EXPECT_FALSE(form.AdvancedPanel()->isHidden());
  EXPECT_TRUE(document.PlotSettings()[pDDvital].Advanced);
  EXPECT_EQ(form.StageBox(0)->count(), stages);
  EXPECT_EQ(form.StageBox(0)->currentIndex(), 1);
  EXPECT_EQ(form.StageBox(1)->currentIndex(), 0);
  EXPECT_EQ(form.windowTitle(), "Density Dependence in Vital Rates - row 1 (Juvenile), column 2 (Subadult)");
  EXPECT_EQ(form.StageBox(1)->toolTip(), "Row of the stage matrix");
  // Emitting `activated` acts as a user pick of the last row. The row is stored one-based, so
  // index `stages - 1` is stored as `stages`, and the title follows the new row.
  form.StageBox(1)->activated(stages - 1);
  EXPECT_EQ(form.ScaleInfo().StageB, uint32_t(stages));
  EXPECT_EQ(document.PlotSettings()[pDDvital].StageB, uint32_t(stages));
  EXPECT_EQ(form.windowTitle(), "Density Dependence in Vital Rates - row 3 (Adult), column 2 (Subadult)");
  EXPECT_TRUE(form.Available());
  // The vital-rate changes keep their two stage boxes in view, without the open button.
  form.ShowKind(pVital);
  // For vital-rate changes the stage boxes stay visible while the Advanced action is hidden.
  EXPECT_FALSE(form.AdvancedPanel()->isHidden());
  EXPECT_TRUE(form.Action("Advanced")->isVisible() == false);
}

}  // namespace
}  // namespace vostrel::test
