// The simulation window driven offscreen: a run to its end on the worker thread, a stopped
// run, the text page, and a warning of the run shown in the list.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QApplication>
#include <chrono>
#include <QListWidget>
#include <QMouseEvent>
#include <QStatusBar>

#include "gui/map/population_map_view.h"
#include "gui/simulation/simulation_runner.h"
#include "gui/simulation/simulation_window.h"
#include "gui/simulation/trajectory_view.h"
#include "gui_test_support.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "support/test_env.h"
#include "util/output.h"

namespace vostrel::test {
namespace {

class SimulationWindowTest : public ::testing::Test {
 protected:
  void Load(const std::string& name) {
    ASSERT_EQ(Input_Data(document, std::string(VOSTREL_EXAMPLES) + "/" + name, false, std::string(), false), kReadOk);
  }
  // Shows the window and runs the event loop until the run has ended.
  void RunToEnd(TSimulationForm& form) {
    QEventLoop loop;
    QObject::connect(&form, &TSimulationForm::SimulationEnded, &loop, &QEventLoop::quit);
    form.show();
    if (!form.Done()) loop.exec();
  }

  std::unique_ptr<TVostrel> model = ProgramModel();
  TDocument document{*model};
};

TEST_F(SimulationWindowTest, RunsToTheEndOnTheWorkerThread) {
  Load("metapopulation_dispersal.mp");
  TSimulationForm form(document);
  form.ShowPage(TSimulationForm::GraphPage);
  RunToEnd(form);
  EXPECT_EQ(form.PanelText(TSimulationForm::kStatusPanel), "Simulation complete");
  EXPECT_EQ(form.PanelText(TSimulationForm::kRepsPanel), QString("Replication: %1").arg(model->MaxRep));
  EXPECT_EQ(form.PanelText(TSimulationForm::kTimestepsPanel), QString("Time step: %1").arg(model->MaxDur));
  EXPECT_EQ(model->State, StateType::SimResult);
  EXPECT_TRUE(form.GeneralText().contains(QString("Replications: %1").arg(model->MaxRep)));
  // This model's run warns about its density dependence: the warning is in the list.
  ASSERT_FALSE(form.Warnings()->isHidden());
  EXPECT_TRUE(form.Warnings()->item(0)->text().startsWith("Density dependence may be inconsistent"));
}

TEST_F(SimulationWindowTest, StopEndsTheRunAtTheNextReport) {
  Load("single_population.mp");
  TSimulationForm form(document);
  bool stopped = false;
  QObject::connect(&form, &TSimulationForm::ProgressShown, &form, [&] {
    if (!stopped) {
      stopped = true;
      form.StopSimulation();
    }
  });
  RunToEnd(form);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(form.PanelText(TSimulationForm::kStatusPanel), "Simulation cancelled");
  // The replication in progress ran to its end, and the status bar says so.
  EXPECT_EQ(form.PanelText(TSimulationForm::kTimestepsPanel), QString("Time step: %1").arg(model->MaxDur));
}

TEST_F(SimulationWindowTest, DoubleClickOnTheStatusBarRunsWithoutDrawing) {
  Load("catastrophes.mp");
  model->MaxRep = 40;  // enough to see it, quick to run
  TSimulationForm form(document);
  form.ShowPage(TSimulationForm::MapPage);
  auto* bar = form.findChild<QStatusBar*>("SimulationStatusBar");
  ASSERT_NE(bar, nullptr);
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &click);
  ASSERT_TRUE(form.Fast());
  const std::vector<TMapPopulation> before = form.Map()->Populations();
  RunToEnd(form);
  EXPECT_EQ(form.PanelText(TSimulationForm::kStatusPanel), "Simulation complete");
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(form.Map()->Populations()[i].Abundance, before[i].Abundance);
  QApplication::sendEvent(bar, &click);
  EXPECT_FALSE(form.Fast());
}

TEST_F(SimulationWindowTest, RunnerReportsAtMostOnceAnIntervalAndEveryReplicationEnds) {
  Load("catastrophes.mp");
  model->MaxRep = 40;  // enough to see it, quick to run
  TSimulationRunner runner(*model, TRunOptions{});
  runner.SetReportInterval(std::chrono::hours(1));
  int reports = 0, ended = 0, lastReplication = 0;
  bool complete = false;
  QEventLoop loop;  // every signal is queued to this thread, in order
  QObject::connect(&runner, &TSimulationRunner::Progress, &loop, [&](const TRunSnapshot& s) {
    ++reports;
    EXPECT_EQ(s.Abundance.size(), model->Pops);
  });
  QObject::connect(&runner, &TSimulationRunner::ReplicationDone, &loop,
                   [&](int replication, const QVector<float>& totals, float minimum, float maximum) {
                     ++ended;
                     lastReplication = replication;
                     EXPECT_LE(totals.size(), model->MaxDur + 1);
                     EXPECT_GE(totals.size(), 2);
                     EXPECT_LE(minimum, maximum);
                   });
  QObject::connect(&runner, &TSimulationRunner::RunEnded, &loop, [&](bool completed) {
    complete = completed;
    loop.quit();
  });
  runner.start();
  loop.exec();
  EXPECT_TRUE(complete);
  EXPECT_EQ(reports, 1) << "only the first step within the interval";
  EXPECT_EQ(ended, model->MaxRep);
  EXPECT_EQ(lastReplication, model->MaxRep);
}

TEST_F(SimulationWindowTest, RunWarningsGoToTheListWithoutABox) {
  Load("single_population.mp");
  TSimulationForm form(document);
  form.AddWarning("a warning of the run");
  EXPECT_FALSE(form.Warnings()->isHidden());
  EXPECT_EQ(form.Warnings()->item(0)->text(), "a warning of the run");
}

// A message in the warnings list that names a population (as the model's checks give them):
// once the run has ended, a double-click closes the window and names the place, which the main
// window then opens.
TEST_F(SimulationWindowTest, AMessageThatNamesAPopulationLeadsThereOnceTheRunHasEnded) {
  Load("management.mp");
  TSimulationForm form(document);
  form.AddWarning("Invalid input: Please supply a unique name for population (2)");
  form.OpenWarning(0);
  EXPECT_FALSE(form.ChosenProblem().has_value()) << "not while the run goes on";
  RunToEnd(form);  // starting the run cleared the list
  form.AddWarning("Invalid input: Please supply a unique name for population (2)");
  form.OpenWarning(form.Warnings()->count() - 1);
  ASSERT_TRUE(form.ChosenProblem().has_value());
  EXPECT_EQ(form.ChosenProblem()->place, TProblemPlace::Population);
  EXPECT_EQ(form.ChosenProblem()->index, 2);
  EXPECT_FALSE(form.isVisible());
}

// The darkest pixel of a column of the plot area (lighter lines are higher values).
int DarkestInColumn(const QImage& image, int x) {
  int darkest = 255;
  for (int y = image.height() / 5; y < image.height() * 4 / 5; ++y) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

// The graph waits for 5 replications and says so; a run of many replications draws its lines
// translucent, so that a bundle of them is lighter than the same lines of a run of few.
TEST_F(SimulationWindowTest, GraphWaitsForReplicationsAndFadesTheLinesOfManyReplications) {
  EXPECT_EQ(TrajectoryLineOpacity(10), 1.0);
  EXPECT_EQ(TrajectoryLineOpacity(200), 1.0);
  EXPECT_LT(TrajectoryLineOpacity(2000), 0.2);
  EXPECT_GT(TrajectoryLineOpacity(1000000), 0.0);

  Load("single_population.mp");
  int darkest[2] = {};
  for (const int replications : {10, 5000}) {
    SCOPED_TRACE(replications);
    model->MaxRep = replications;
    TScaleInfo scale;
    TTrajectoryView view(*model, scale);
    view.resize(500, 400);
    view.Redraw();
    const QVector<float> line(model->MaxDur + 1, 1000.0f);
    for (int r = 1; r <= 4; ++r) view.AddReplication(r, line, 1000, 1000);
    view.Flush();
    EXPECT_TRUE(view.WaitingText().startsWith("Waiting for replications")) << view.WaitingText().toStdString();
    for (int r = 5; r <= 8; ++r) view.AddReplication(r, line, 1000, 1000);
    view.Flush();
    EXPECT_EQ(view.WaitingText(), QString());
    EXPECT_EQ(view.LinesDrawn(), 3);
    darkest[replications > 10] = DarkestInColumn(view.Image(), view.Image().width() * 3 / 4);
  }
  EXPECT_GT(darkest[1], darkest[0] + 60);
  // A run too short for the graph says so instead of waiting.
  model->MaxRep = 3;
  TScaleInfo scale;
  TTrajectoryView shortRun(*model, scale);
  EXPECT_TRUE(shortRun.WaitingText().startsWith("Too few replications")) << shortRun.WaitingText().toStdString();
}

// Automatic axes start from the first replications; a later one that leaves them (above or
// below) makes them grow to hold every line, at once and after a new size, instead of cutting
// it at the border.
TEST_F(SimulationWindowTest, TheAxesGrowToAReplicationBeyondThem) {
  Load("single_population.mp");
  model->MaxRep = 20;
  const struct {
    const char* name;
    float minimum, maximum;
  } cases[] = {{"above", 1000, 12810}, {"below", 40, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TScaleInfo scale;
    TTrajectoryView view(*model, scale);
    view.resize(500, 400);
    view.Redraw();
    const QVector<float> line(model->MaxDur + 1, 1000.0f);
    for (int r = 1; r <= 8; ++r) view.AddReplication(r, line, 1000, 1000);
    view.Flush();
    ASSERT_TRUE(scale.yMaximum < c.maximum || scale.yMinimum > c.minimum) << "the case must leave the first axes";
    QVector<float> beyond = line;
    beyond[beyond.size() / 2] = c.name == std::string("above") ? c.maximum : c.minimum;
    view.AddReplication(9, beyond, c.minimum, c.maximum);
    view.AddReplication(10, line, 1000, 1000);
    view.Flush();
    EXPECT_GE(scale.yMaximum, c.maximum);
    EXPECT_LE(scale.yMinimum, c.minimum);
    EXPECT_EQ(view.LinesDrawn(), 5) << "every line from the 6th on, drawn again on the grown axes";
    view.resize(600, 450);
    view.Redraw();
    EXPECT_GE(scale.yMaximum, c.maximum);
    EXPECT_LE(scale.yMinimum, c.minimum);
  }
  // A page hidden during the run draws every line at once when it is shown: the axes hold them
  // all, the late ones too.
  TScaleInfo scale;
  TTrajectoryView hidden(*model, scale);
  const QVector<float> line(model->MaxDur + 1, 1000.0f);
  for (int r = 1; r <= 9; ++r) hidden.AddReplication(r, line, 1000, r == 9 ? 5000 : 1000);
  hidden.resize(500, 400);
  hidden.Redraw();
  EXPECT_GE(scale.yMaximum, 5000);
}

}  // namespace
}  // namespace vostrel::test
