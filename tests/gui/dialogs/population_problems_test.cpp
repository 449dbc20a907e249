// The populations dialog against the mistakes people make on large models: Duplicate and Add
// give names the program accepts, a new population needs no fixing before Apply, and the many
// messages of one check come in one problems list that takes the user to a population; a
// model file with many problems opens with that list, whose Go To opens the dialog there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "gui/common/problem_collector.h"
#include "gui/common/problems_dialog.h"
#include "gui/dialogs/dialog_test_support.h"
#include "gui/dialogs/model_editors.h"
#include "gui/dialogs/populations_dialog.h"
#include "gui/dialogs/stages_dialog.h"
#include "gui/gui_test_support.h"
#include "gui/main/main_window.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "support/message_capture.h"
#include "support/test_env.h"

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
  // Copies take the stage abundances of their population; no name is refused.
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
  // Three pairs of equal names: population 1 is named in two of them, said once.
  EXPECT_EQ(listed, 2) << "one line for each message, a repeated one once";
  EXPECT_EQ(where, "Population 2: Same");
  EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays open at the problem";
  EXPECT_EQ(dialog.List()->currentRow(), 1);
}

// Go To opens the Populations dialog on the population and on the page that holds the value.
TEST_F(PopulationProblemsTest, GoToOpensThePageOfTheBadValue) {
  ASSERT_GE(model->Pops, 2);
  const struct {
    const char* text;
    const char* page;
  } cases[] = {{"Invalid input: Relative fecundity variability < 0 (2)", "Std Dev"},
               {"Invalid input: Catastrophe 1 effect (2)", "Catastrophes"},
               {"Invalid input: Allee must be > 0 (2)", "Density Dep."},
               {"Invalid input: Initial abundance (2)", "General"}};
  for (const auto& c : cases) {
    QString page;
    int row = -1;
    WithNextModal<TPopulationsDialog>([&](TPopulationsDialog* dialog) {
      page = dialog->Pages()->tabText(dialog->Pages()->currentIndex());
      row = dialog->List()->currentRow();
      dialog->reject();
    });
    OpenProblemPlace(nullptr, document, LocateProblem(c.text));
    EXPECT_EQ(page, c.page) << c.text;
    EXPECT_EQ(row, 1) << c.text;
  }
}

// A long message is shown whole in the list, over as many lines as it needs.
TEST_F(PopulationProblemsTest, TheListShowsLongTextsWhole) {
  const std::string longText = "Invalid input: Rmax (1): Rmax of population 1 (Source) is \"0.5\", below 1, the least it "
                               "may be; a growth rate below 1 lets the population only shrink, whatever its density";
  TProblemsDialog dialog(nullptr, {LocateProblem(longText), LocateProblem("Invalid input: K=-5 (2)")}, model.get());
  dialog.show();
  QApplication::processEvents();
  QTreeWidget* list = dialog.List();
  EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), longText);
  const int longRow = list->visualItemRect(list->topLevelItem(0)).height();
  const int shortRow = list->visualItemRect(list->topLevelItem(1)).height();
  EXPECT_GT(longRow, shortRow) << "the long text wraps onto more lines";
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

TEST_F(PopulationProblemsTest, AModelFileWithManyProblemsOpensWithTheListAndGoToOpensTheStage) {
  for (int p = 1; p <= 3; ++p) model->PopList.Items(p).Name = "Same";
  ASSERT_GE(model->Stages(), 2);
  model->StProp[2].StName = model->StProp[1].StName;
  TempDir dir;
  const std::string path = dir.file("problems.mp");
  ASSERT_EQ(Output_Data(document, path), kWriteOk);
  boxes.texts.clear();  // saving checks the model too

  std::unique_ptr<TVostrel> opened = ProgramModel();
  TDocument openedDocument{*opened};
  TMainForm window{openedDocument};
  QStringList places;
  int stageShown = 0;
  WithNextModal<TProblemsDialog>([&](TProblemsDialog* problems) {
    QTreeWidget* list = problems->List();
    QTreeWidgetItem* stageRow = nullptr;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      places << list->topLevelItem(row)->text(0);
      if (places.back().startsWith("Stage 1")) stageRow = list->topLevelItem(row);
    }
    if (!stageRow) return problems->reject();
    WithNextModal<TStagesDialog>([&](TStagesDialog* stages) {
      stageShown = stages->Grid()->currentRow() + 1;
      stages->reject();
    });
    emit list->itemActivated(stageRow, 0);
  });
  window.LoadFile(path);
  EXPECT_TRUE(boxes.texts.empty()) << "no box beside the list: " << boxes.All();
  EXPECT_GE(places.size(), 3) << places.join(" | ").toStdString();
  EXPECT_TRUE(places.contains("Population 2: Same")) << places.join(" | ").toStdString();
  EXPECT_EQ(stageShown, 1) << "Go To opens the stages dialog on the stage";
}

TEST_F(PopulationProblemsTest, ARepeatedMessageIsListedOnceAndAListWithNowhereToGoOnlyInforms) {
  QString intro;
  int listed = 0;
  bool goTo = true;
  WithNextModal<TProblemsDialog>([&](TProblemsDialog* problems) {
    listed = problems->List()->topLevelItemCount();
    ExpectCaptionFits(*problems);
    intro = problems->findChild<QLabel*>()->text();
    for (QPushButton* b : problems->findChildren<QPushButton*>())
      if (b->text() == "&Go To") goTo = b->isVisibleTo(problems);
    problems->reject();
  });
  {
    TProblemCollector collector;
    for (const char* text : {"Invalid input: K (1)", "Invalid input: K (2)", "Invalid input: K (1)"}) ErrorMsg(text);
    EXPECT_FALSE(collector.Finish(nullptr, model.get(), {}).has_value());
  }
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(intro, "2 problems were found.");
  EXPECT_FALSE(goTo);
}

}  // namespace
}  // namespace vostrel::test
