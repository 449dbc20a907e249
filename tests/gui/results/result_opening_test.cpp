// Opening the result windows: a Results menu item by its text, a population display from
// the "Population Display" window's buttons (enabled as the model allows), and a distance
// function shown alone. The modal windows are closed by a queued invocation.
#include <QAction>
#include <QApplication>
#include <QSpinBox>
#include <QPushButton>
#include <QTimer>

#include "gui/results/population_display_dialog.h"
#include "gui/results/result_window.h"
#include "gui/results/result_window_table.h"
#include "gui/results/result_windows.h"
#include "gui/results/result_window_test_support.h"

namespace vostrel::test {
namespace {

// What the next modal result window shows, then closes it.
struct TSeen {
  PlotKind kind = nullpp;
  QString caption;
  bool previousShown = false;
  int population = 0;
};
void CloseNextResultWindow(TSeen& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* form = qobject_cast<TResultShellForm*>(QApplication::activeModalWidget());
    if (!form) return;
    seen.kind = form->Kind();
    seen.caption = form->windowTitle();
    seen.previousShown = form->Action("Previous")->isVisible();
    seen.population = form->IndexBox()->isHidden() ? 0 : form->IndexBox()->value();
    form->reject();
  });
}

TEST_F(ResultWindowTest, MenuItemsOpenTheirWindows) {
  Load("single_population.mp");
  Run(10);
  MessageCapture messages;
  const std::pair<const char*, PlotKind> cases[] = {
      {"Trajectory summary", pTraj}, {"Local extinction duration", pYrBelow}, {"Time to quasi-explosion", pTimExp}};
  for (const auto& [item, kind] : cases) {
    SCOPED_TRACE(item);
    TSeen seen;
    CloseNextResultWindow(seen);
    OpenResultWindow(nullptr, document, item);
    EXPECT_EQ(seen.kind, kind);
    EXPECT_TRUE(seen.previousShown);
  }
}

TEST_F(ResultWindowTest, DisplaysOpenForTheirPopulationAndFunctionsAlone) {
  Load("metapopulation_dispersal.mp");
  MessageCapture messages;
  TSeen seen;
  CloseNextResultWindow(seen);
  OpenModelDisplay(nullptr, document, pReplCurv, 2);
  EXPECT_EQ(seen.kind, pReplCurv);
  EXPECT_EQ(seen.caption, "Replacement Curve");
  EXPECT_EQ(seen.population, 2);
  EXPECT_TRUE(seen.previousShown);
  CloseNextResultWindow(seen);
  OpenModelDisplay(nullptr, document, pMigDist, 0);
  EXPECT_EQ(seen.caption, "Dispersal Function");
  EXPECT_FALSE(seen.previousShown);
}

TEST_F(ResultWindowTest, PopulationDisplayButtonsFollowTheModel) {
  Load("single_population.mp");
  MessageCapture messages;
  {
    TPopulationDisplayForm form(document, 1);
    for (const TResultWindowEntry& w : DisplayWindowList()) EXPECT_TRUE(form.Button(w.Kind)->isEnabled()) << w.Caption;
    // A button opens its display in this window's place.
    TSeen seen;
    CloseNextResultWindow(seen);
    form.Button(pStableDistribution)->click();
    EXPECT_EQ(seen.kind, pStableDistribution);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  // One stage: no stage-matrix analysis; user-defined density dependence everywhere: no curves.
  model->SetStages(1);
  model->SetPopSpecificDD(false);
  model->SetDDforAllPop(DDType::UserDefined);
  for (int p = 1; p <= model->Pops; ++p) model->PopList.Items(p).DensDep = DDType::UserDefined;
  TPopulationDisplayForm form(document, 1);
  for (PlotKind k : {pRateOfIncrease, pInitialDistribution, pStableDistribution, pReproductiveValue,
                     pAverageResidence, pSensElas, pDDR, pReplCurv, pDDvital})
    EXPECT_FALSE(form.Button(k)->isEnabled()) << EncodePlotKind(k);
  for (PlotKind k : {pHabitat, pVital, pDDMig, pCatastr}) EXPECT_TRUE(form.Button(k)->isEnabled()) << EncodePlotKind(k);
}

}  // namespace
}  // namespace vostrel::test
