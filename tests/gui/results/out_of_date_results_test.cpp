// Deleting a stage that the matrices use asks first, naming what uses it; once the model has
// changed after its run, the Results menu and the result windows say that the results are out
// of date, until the model is run again.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "gui/dialogs/stages_dialog.h"
#include "gui/main/main_window.h"
#include "gui/results/result_window.h"
#include "gui/results/result_window_table.h"
#include "result_window_test_support.h"
#include "util/output.h"

namespace vostrel::test {
namespace {

TEST_F(ResultWindowTest, DeletingAUsedStageAsksFirstAndLeavesTheResultsOutOfDate) {
  TMainForm window(document);  // starts a new document
  Load("two_sexes.mp");
  Run(5);
  window.UpdateMenus();
  EXPECT_EQ(window.ResultsMenu()->title(), "&Results");
  MessageCapture messages;  // the result windows' warning about changed input
  const auto banner = [this] {
    TResultShellForm form(document, KindsOf(ResultWindowList()), pTraj);
    return form.OutOfDateLabel()->isVisibleTo(&form);
  };
  EXPECT_FALSE(banner());

  std::vector<std::string> questions;
  TAnswer answer = TAnswer::No;
  SetQuestionPresenter([&](const std::string& text, TAnswer) {
    questions.push_back(text);
    return answer;
  });
  const int stages = model->Stages();
  const std::string matrix = model->Mult[1].MatName.str();
  TStagesDialog dialog(nullptr, *model);
  dialog.Grid()->selectRow(1);
  dialog.DeleteStageButton()->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("stage matrix \"" + matrix + "\""), std::string::npos) << questions[0];
  EXPECT_NE(questions[0].find("initial abundances"), std::string::npos) << questions[0];
  EXPECT_EQ(dialog.Grid()->rowCount(), stages);  // No keeps the stage
  answer = TAnswer::Yes;
  dialog.DeleteStageButton()->click();
  EXPECT_EQ(dialog.Grid()->rowCount(), stages - 1);
  // A stage added in the dialog holds no values yet: it goes without a question.
  dialog.AddStageButton()->click();
  dialog.DeleteStageButton()->click();
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(dialog.Grid()->rowCount(), stages - 1);
  SetQuestionPresenter({});

  dialog.accept();
  ASSERT_EQ(model->Stages(), stages - 1);
  window.UpdateMenus();
  EXPECT_EQ(window.ResultsMenu()->title(), "&Results (out of date)");
  EXPECT_TRUE(window.ResultsMenu()->actions().front()->isVisible());
  EXPECT_TRUE(banner());

  Run(5);
  window.UpdateMenus();
  EXPECT_EQ(window.ResultsMenu()->title(), "&Results");
  EXPECT_FALSE(window.ResultsMenu()->actions().front()->isVisible());
  EXPECT_FALSE(banner());
}

}  // namespace
}  // namespace vostrel::test
