// A new user's session with the model dialogs, from a new model: two stages, a stage matrix
// with the default constraints, standard deviations filled from it, the general information;
// the saved file reads back into the same model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "gui/dialogs/common/number_field.h"
#include "gui/dialogs/common/number_grid.h"
#include "gui/dialogs/general_information_dialog.h"
#include "gui/dialogs/stage_matrix_dialog.h"
#include "gui/dialogs/stages_dialog.h"
#include "gui/dialogs/std_dev_matrix_dialog.h"
#include "gui/dialogs/dialog_test_support.h"
#include "gui/gui_test_support.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

TEST(NewModelSession, StagesMatricesAndGeneralInformationSaveAndReadBack) {
  MessageCapture messages;
  SetQuestionPresenter([](const std::string&, TAnswer) { return TAnswer::Yes; });
  auto model = ProgramModel();
  TDocument document{*model};
  {
    TStagesDialog stages(nullptr, *model);
    stages.Grid()->item(0, TStagesDialog::ColName)->setText("Juvenile");
    stages.Grid()->selectRow(0);
    stages.AddStageButton()->click();
    stages.Grid()->item(1, TStagesDialog::ColName)->setText("Adult");
    stages.accept();
    ASSERT_EQ(stages.result(), QDialog::Accepted);
  }
  {
    TStageMatrixDialog matrix(nullptr, *model);
    ASSERT_EQ(matrix.Grid()->rowCount(), 2);
    matrix.Grid()->TypeCell(1, 2, "1.2");
    matrix.Grid()->TypeCell(2, 1, "0.3");
    matrix.Grid()->TypeCell(2, 2, "0.8");
    ClickInNextBox("&Fill with defaults");
    matrix.accept();  // no constraints yet: the question, answered with the defaults
    EXPECT_EQ(matrix.result(), QDialog::Rejected);
    matrix.accept();
    ASSERT_EQ(matrix.result(), QDialog::Accepted);
  }
  {
    TStdDevMatrixDialog sd(nullptr, *model);
    WithNextModal<TFillStdDevDialog>([](TFillStdDevDialog* fill) {
      fill->FecundityCV()->setText("0.2");
      fill->SurvivalCV()->setText("0.1");
      fill->accept();
    });
    sd.AutoFillButton()->click();
    sd.accept();
    ASSERT_EQ(sd.result(), QDialog::Accepted);
  }
  {
    TGeneralInformationDialog info(nullptr, document);
    info.TitleField()->setText("Session");
    info.Replications()->setText("100");
    info.Duration()->setText("30");
    info.accept();
    ASSERT_EQ(info.result(), QDialog::Accepted);
  }
  SetQuestionPresenter({});

  TempDir dir;
  ASSERT_EQ(Output_Data(document, dir.file("session.mp"), TYesNoPrompt::tyNo, true), 0);
  auto reread = ProgramModel();
  TDocument second{*reread};
  ASSERT_EQ(Input_Data(second, dir.file("session.mp"), false, "", false), 0);
  EXPECT_EQ(reread->Stages(), 2);
  EXPECT_EQ(reread->StProp[2].StName.str(), "Adult");
  EXPECT_EQ(reread->StMat[1](1, 2), 1.2);
  EXPECT_EQ(reread->ConstraintsMatrix.RCCells(2, 2), 1.0);
  EXPECT_EQ(reread->ConstraintsMatrix.RCCells(1, 2), 0.0);
  EXPECT_NEAR(reread->SDevMat[1](1, 2), 0.24, 1e-9);  // fecundity 1.2 x 0.2
  EXPECT_NEAR(reread->SDevMat[1](2, 2), 0.02, 1e-9);  // survival 0.8: 0.1 x (1 - 0.8)
  EXPECT_EQ(reread->MaxDur, 30);
  EXPECT_EQ(reread->Title, "Session");
  ASSERT_EQ(Output_Data(second, dir.file("again.mp"), TYesNoPrompt::tyNo, true), 0);
  EXPECT_EQ(ReadAll(dir.file("again.mp")), ReadAll(dir.file("session.mp")));
}

}  // namespace
}  // namespace vostrel::test
