// The populations dialog against the mistakes people make on large models: Duplicate and Add
// give names the program accepts, a new population needs no fixing before Apply, and the many
// messages of one check come in one problems list that takes the user to a population.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "gui/common/problems_dialog.h"
#include "gui/dialogs/dialog_test_support.h"
#include "gui/dialogs/populations_dialog.h"
#include "gui/gui_test_support.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "support/message_capture.h"

namespace vostrel::test {
namespace {

class PopulationProblemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Management actions make preparation check that population names differ.
    ASSERT_EQ(Input_Data(document, VOSTREL_EXAMPLES "/management.mp", false, "", false), kReadOk);
    ASSERT_GT(model->PopManList.Count(), 0);
  }
  void Rename(TPopulationsDialog& dialog, int pop, const QString& name) {
    dialog.List()->setCurrentRow(pop - 1);
    dialog.Field(TPopulationField::Name)->setText(name);
  }

  BoxCapture boxes;  // preparation's messages reach boxes, as outside a simulation
  std::unique_ptr<TVostrel> model = ProgramModel();
  TDocument document{*model};
};

TEST_F(PopulationProblemsTest, DuplicateAndAddMakeNamesThatApplyAccepts) {
  const int pops = model->Pops;
  TPopulationsDialog dialog(nullptr, document);
  for (int i = 0; i < 3; ++i) {
    dialog.List()->setCurrentRow(0);
    dialog.DuplicateButton()->click();
  }
  Rename(dialog, pops + 3, "Pop " + QString::number(pops + 4));  // what Add would name the next one
  dialog.AddPopulationButton()->click();
  dialog.ApplyButton()->click();
  // Copies start without stage abundances, of which preparation warns once.
  for (const std::string& text : boxes.texts) EXPECT_EQ(text.find("Invalid input"), std::string::npos) << text;
  ASSERT_EQ(model->Pops, pops + 4);
  std::vector<std::string> names;
  for (int p = 1; p <= model->Pops; ++p) names.push_back(model->PopList.Items(p).Name.str());
  const std::string first = names[0];
  ASSERT_EQ(first, "Source");
  EXPECT_EQ(names[1], "Copy of Sourc #3");  // 16 characters
  EXPECT_EQ(names[2], "Copy of Sourc #2");
  EXPECT_EQ(names[3], "Copy of Source");
  EXPECT_EQ(names.back(), "Pop " + std::to_string(pops + 4) + " #2");
  EXPECT_NE(model->State, StateType::NoData) << "the added population starts valid";
}

TEST_F(PopulationProblemsTest, ManyProblemsComeInOneListAndADoubleClickGoesToThePopulation) {
  TPopulationsDialog dialog(nullptr, document);
  ASSERT_GE(model->Pops, 3);
  for (int p = 1; p <= 3; ++p) Rename(dialog, p, "Same");
  int listed = 0;
  QString where;
  WithNextModal<TProblemsDialog>([&](TProblemsDialog* problems) {
    QTreeWidget* list = problems->List();
    listed = list->topLevelItemCount();
    QTreeWidgetItem* last = list->topLevelItem(listed - 1);
    where = last->text(0);
    emit list->itemActivated(last, 0);  // as a double-click does
  });
  dialog.accept();
  EXPECT_TRUE(boxes.texts.empty()) << "no box beside the list: " << boxes.All();
  EXPECT_EQ(listed, 3) << "one line for each pair of equal names";
  EXPECT_EQ(where, "Population 2: Same");
  EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays open at the problem";
  EXPECT_EQ(dialog.List()->currentRow(), 1);
}

TEST_F(PopulationProblemsTest, ASingleProblemStaysABox) {
  TPopulationsDialog dialog(nullptr, document);
  Rename(dialog, 1, "Same");
  Rename(dialog, 2, "Same");
  dialog.accept();
  ASSERT_EQ(boxes.texts.size(), 1u) << boxes.All();
  EXPECT_EQ(boxes.texts[0], "Invalid input: Please supply a unique name for population (1)");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vostrel::test
