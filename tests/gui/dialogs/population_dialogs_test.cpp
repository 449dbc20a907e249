// The dialogs of populations, initial abundances, catastrophes, dispersal, correlation and
// management driven offscreen on an example model: refusals keep a dialog open, OK writes the
// model, Cancel leaves it as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>

#include "gui/dialogs/catastrophes_dialog.h"
#include "gui/dialogs/common/number_field.h"
#include "gui/dialogs/common/number_grid.h"
#include "gui/dialogs/dialog_test_support.h"
#include "gui/dialogs/distance_function_fields.h"
#include "gui/dialogs/initial_abundances_dialog.h"
#include "gui/dialogs/management_dialog.h"
#include "gui/dialogs/pair_matrix_dialog.h"
#include "gui/dialogs/populations_dialog.h"
#include "gui/gui_test_support.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "modelfile/model_writer.h"
#include "support/message_capture.h"
#include "support/test_env.h"
#include "util/output.h"

namespace vostrel::test {
namespace {

class PopulationDialogsTest : public ::testing::Test {
 protected:
  PopulationDialogsTest() {
    SetQuestionPresenter([this](const std::string& text, TAnswer) {
      questions.push_back(text);
      return answer;
    });
  }
  ~PopulationDialogsTest() override { SetQuestionPresenter({}); }
  void Load(const std::string& name) {
    ASSERT_EQ(Input_Data(document, std::string(VOSTREL_EXAMPLES) + "/" + name, false, std::string(), false), kReadOk);
    model->InputChanged = false;
  }

  MessageCapture messages;
  std::vector<std::string> questions;
  TAnswer answer = TAnswer::Yes;
  std::unique_ptr<TVostrel> model = ProgramModel();
  TDocument document{*model};
};

TEST_F(PopulationDialogsTest, PopulationsRefuseABadFieldAndWriteTheListOnOk) {
  Load("metapopulation_dispersal.mp");
  const int pops = model->Pops;
  const std::string secondName = model->PopList.Items(2).Name.str();
  TPopulationsDialog dialog(nullptr, document);
  ASSERT_EQ(dialog.List()->count(), pops);
  dialog.AddPopulationButton()->click();
  EXPECT_EQ(dialog.List()->currentRow(), pops);
  EXPECT_EQ(dialog.Field(TPopulationField::Name)->text(), QString("Pop %1").arg(pops + 1));
  dialog.Field(TPopulationField::Cat1Prob)->setText("1.5");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(messages.Has("The catastrophe probability must be between 0 and 1, inclusive."));
  EXPECT_EQ(dialog.Pages()->currentIndex(), 3) << "the page of the refused field";
  EXPECT_EQ(model->Pops, pops) << "nothing applied";
  dialog.Field(TPopulationField::Cat1Prob)->setText("0.1");
  dialog.Field(TPopulationField::InitAbund)->setText("250");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.Changed());
  ASSERT_EQ(model->Pops, pops + 1);
  EXPECT_EQ(model->PopList.Items(pops + 1).InitAbund, "250");
  EXPECT_EQ(model->PopList.Items(pops + 1).Cat1().ProbStr(), "0.1");
  EXPECT_EQ(model->PopList.Items(2).Name.str(), secondName);
}

TEST_F(PopulationDialogsTest, ARegionalCatastropheShowsItsOneProbabilityGreyed) {
  Load("catastrophes.mp");
  ASSERT_EQ(model->Catastrophes(1).CatType(), CatKind::Whole);
  const std::string own = model->PopList.Items(1).Cat1().ProbStr();
  TPopulationsDialog dialog(nullptr, document);
  QLineEdit* probability = dialog.Field(TPopulationField::Cat1Prob);
  EXPECT_EQ(probability->text(), "0.08");
  EXPECT_FALSE(probability->isEnabled());
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(model->PopList.Items(1).Cat1().ProbStr(), own) << "the population keeps its own";
}

TEST_F(PopulationDialogsTest, CancelAfterEditsLeavesThePopulationsAsTheyWere) {
  Load("metapopulation_dispersal.mp");
  const int pops = model->Pops;
  const float rate = model->RMig(2, 1);
  TPopulationsDialog dialog(nullptr, document);
  dialog.List()->setCurrentRow(0);
  dialog.DeleteButton()->click();
  dialog.Field(TPopulationField::Name)->setText("Renamed");
  dialog.reject();
  EXPECT_EQ(model->Pops, pops);
  EXPECT_EQ(model->RMig(2, 1), rate);
  EXPECT_FALSE(dialog.Changed());
  EXPECT_FALSE(model->InputChanged);
}

TEST_F(PopulationDialogsTest, ApplyThenOkMovesThePopulationsOnce) {
  Load("metapopulation_dispersal.mp");
  const std::string first = model->PopList.Items(1).Name.str();
  const float rate = model->RMig(2, 1);
  TPopulationsDialog dialog(nullptr, document);
  dialog.List()->setCurrentRow(1);
  QPushButton* up = nullptr;
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == "Move &Up") up = b;
  ASSERT_TRUE(up);
  up->click();
  dialog.ApplyButton()->click();
  EXPECT_EQ(model->PopList.Items(2).Name.str(), first);
  EXPECT_TRUE(dialog.Changed());
  EXPECT_NE(dialog.result(), QDialog::Accepted) << "Apply keeps the dialog open";
  EXPECT_EQ(dialog.List()->item(1)->text(), QString("2: ") + QString::fromStdString(first));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(model->PopList.Items(2).Name.str(), first);
  EXPECT_EQ(model->RMig(1, 2), rate) << "the rate moved with its populations, once";
}

TEST_F(PopulationDialogsTest, DispersalGridRefusesABadCellAndAutoFillsFromTheFunction) {
  Load("metapopulation_dispersal.mp");
  TPairMatrixDialog dialog(nullptr, document, TPairMatrixKind::Dispersal);
  TNumberGrid* grid = dialog.Grid();
  ASSERT_TRUE(grid);
  grid->TypeCell(1, 2, "1.5");
  EXPECT_TRUE(grid->IsHighlighted(1, 2));
  EXPECT_EQ(dialog.CellMessage(), "Number must be between 0 and 1");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(messages.Has("Please correct the highlighted cells."));

  dialog.FunctionFields()->Field(TDistanceParameter::A)->setText("0.5");
  dialog.FunctionFields()->Field(TDistanceParameter::B)->setText("10");
  dialog.FunctionFields()->Field(TDistanceParameter::C)->setText("1");
  dialog.FunctionFields()->Field(TDistanceParameter::Dmax)->setText("1000000");
  dialog.AutoFillButton()->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Will now fill the dispersal matrix"), std::string::npos);
  EXPECT_FALSE(grid->HasHighlightedCells());
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(model->Map_Migr);
  EXPECT_GT(model->RMig(1, 2), 0.0f);
  EXPECT_EQ(model->Mig.a, 0.5f);
}

TEST_F(PopulationDialogsTest, CorrelationCellsFollowTheirMirrorAndItsRefusal) {
  Load("metapopulation_dispersal.mp");
  TPairMatrixDialog dialog(nullptr, document, TPairMatrixKind::Correlation);
  TNumberGrid* grid = dialog.Grid();
  ASSERT_TRUE(grid);
  grid->TypeCell(2, 1, "-2");
  EXPECT_EQ(grid->CellText(1, 2), "-2");
  EXPECT_TRUE(grid->IsHighlighted(2, 1));
  EXPECT_TRUE(grid->IsHighlighted(1, 2));
  EXPECT_EQ(dialog.CellMessage(), "Number must be between -1 and 1");
  grid->TypeCell(1, 2, "-0.3");
  EXPECT_EQ(grid->CellText(2, 1), "-0.3");
  EXPECT_FALSE(grid->HasHighlightedCells());
  EXPECT_EQ(dialog.CellMessage(), "");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FLOAT_EQ(model->Corr.sym(2, 1), -0.3f);
}

TEST_F(PopulationDialogsTest, DispersalGridOf500PopulationsFillsAndApplies) {
  model->Pops = kMaxPopulationsForMatrixGrid;
  for (int p = 1; p <= model->Pops; ++p) {
    model->PopList.Items(p).Name = "P" + std::to_string(p);
    model->PopList.Items(p).X_coord = float(p);
  }
  model->Mig = {0.05f, 10.0f, 1.0f, 3.0f};
  TPairMatrixDialog dialog(nullptr, document, TPairMatrixKind::Dispersal);
  TNumberGrid* grid = dialog.Grid();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->rowCount(), 500);
  dialog.AutoFillButton()->click();
  const double nearest = *grid->Number(500, 499);
  EXPECT_GT(nearest, 0.0);
  EXPECT_EQ(*grid->Number(500, 1), 0.0) << "beyond Dmax";
  EXPECT_EQ(grid->CellText(500, 500), "") << "no dispersal to itself";
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_NEAR(model->RMig(500, 499), nearest, 1e-6) << "the grid shows it shorter";
  EXPECT_TRUE(model->Map_Migr);
}

TEST_F(PopulationDialogsTest, CorrelationBeyond500PopulationsShowsTheTextInsteadOfTheGrid) {
  model->Pops = 501;
  TPairMatrixDialog dialog(nullptr, document, TPairMatrixKind::Correlation);
  EXPECT_EQ(dialog.Grid(), nullptr);
  bool found = false;
  for (QLabel* label : dialog.findChildren<QLabel*>())
    found = found || label->text().startsWith("The matrix cannot be edited when the number of populations is very large.");
  EXPECT_TRUE(found);
}

TEST_F(PopulationDialogsTest, InitialAbundancesAutoFillIsUndoneByCancel) {
  Load("matrices_and_properties.mp");
  const double before = model->StInit(1, 1);
  model->StInit(1, 1) = before + 7;
  {
    TInitialAbundancesDialog dialog(nullptr, *model);
    dialog.AutoFillButton()->click();
    ASSERT_EQ(questions.size(), 1u);
    dialog.reject();
  }
  EXPECT_DOUBLE_EQ(model->StInit(1, 1), before + 7);
  TInitialAbundancesDialog dialog(nullptr, *model);
  EXPECT_FALSE(dialog.ContinueButton()->isEnabled());
  dialog.Grid()->TypeCell(1, 1, "-3");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  dialog.Grid()->TypeCell(1, 1, "12");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(model->StInit(1, 1), 12.0);
  EXPECT_TRUE(dialog.Changed());
}

// The visible label of the dialog whose text contains `part`; null when none.
QLabel* LabelWith(QWidget& dialog, const QString& part) {
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (!label->isHidden() && label->text().contains(part)) return label;
  return nullptr;
}

// Stage abundances typed in the dialog are saved as typed: the population's initial abundance
// becomes their sum at once (shown in the grid's last column while typing, and in the
// Populations dialog after OK), so that the scaling of every row to its population's total,
// which preparation and saving do, changes nothing.
TEST_F(PopulationDialogsTest, TypedStageAbundancesBecomeThePopulationsTotalAndAreSavedAsTyped) {
  Load("metapopulation_dispersal.mp");
  const int stages = model->Stages();
  ASSERT_GE(stages, 2);
  const std::string secondTotal = model->PopList.Items(2).InitAbund;
  TInitialAbundancesDialog dialog(nullptr, *model);
  TNumberGrid* grid = dialog.Grid();
  ASSERT_EQ(grid->columnCount(), stages + 1) << "a last column shows each population's initial abundance";
  int total = 0;
  for (int s = 1; s <= stages; ++s) {
    grid->TypeCell(1, s, QString::number(10 * s));
    total += 10 * s;
  }
  EXPECT_EQ(grid->CellText(1, stages + 1), QString::number(total));
  EXPECT_EQ(grid->CellText(2, stages + 1), QString::fromStdString(secondTotal));
  EXPECT_TRUE(LabelWith(dialog, "sum")) << "the dialog says how rows and totals go together";
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);

  TPopulationsDialog populations(nullptr, document);
  populations.List()->setCurrentRow(0);
  EXPECT_EQ(populations.Field(TPopulationField::InitAbund)->text(), QString::number(total));
  populations.reject();

  TempDir dir;
  ASSERT_EQ(Output_Data(document, dir.file("typed.mp"), TYesNoPrompt::tyNo, true), 0);
  auto reread = ProgramModel();
  TDocument second{*reread};
  ASSERT_EQ(Input_Data(second, dir.file("typed.mp"), false, std::string(), false), kReadOk);
  EXPECT_EQ(reread->PopList.Items(1).InitAbund, std::to_string(total));
  for (int s = 1; s <= stages; ++s) EXPECT_DOUBLE_EQ(reread->StInit(1, s), 10.0 * s) << s;
}

// A row that does not sum to a whole number cannot be its population's total (individuals are
// counted whole): the dialog says, as it is typed, that the run uses the row scaled.
TEST_F(PopulationDialogsTest, InitialAbundancesSayWhenARowWillBeScaled) {
  Load("metapopulation_dispersal.mp");
  const int stages = model->Stages();
  ASSERT_GE(stages, 2);
  TInitialAbundancesDialog dialog(nullptr, *model);
  for (int s = 1; s <= stages; ++s) dialog.Grid()->TypeCell(2, s, s == 1 ? "10.25" : "10");
  EXPECT_EQ(dialog.Grid()->CellText(2, stages + 1), QString::number(10 * stages));
  const QLabel* note = LabelWith(dialog, "scaled");
  ASSERT_TRUE(note);
  const QString name = QString::fromStdString(model->PopList.Items(2).Name.str());
  EXPECT_TRUE(note->text().contains(name)) << note->text().toStdString();
  dialog.Grid()->TypeCell(2, 1, "10");
  EXPECT_FALSE(LabelWith(dialog, "scaled")) << "gone with the fraction";
}

TEST_F(PopulationDialogsTest, DuplicateCopiesTheStageAbundances) {
  Load("metapopulation_dispersal.mp");
  const int pops = model->Pops, stages = model->Stages();
  ASSERT_GE(stages, 2);
  std::vector<double> row;
  for (int s = 1; s <= stages; ++s) row.push_back(model->StInit(1, s));
  TPopulationsDialog dialog(nullptr, document);
  dialog.List()->setCurrentRow(0);
  dialog.DuplicateButton()->click();
  EXPECT_EQ(dialog.List()->currentRow(), 1);
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(model->Pops, pops + 1);
  for (int s = 1; s <= stages; ++s) {
    EXPECT_DOUBLE_EQ(model->StInit(2, s), row[std::size_t(s - 1)]) << s;
    EXPECT_DOUBLE_EQ(model->StInit(1, s), row[std::size_t(s - 1)]) << s;
  }
  EXPECT_FALSE(messages.Has("Equal distribution")) << messages.All();
}

// At the population capacity Add and Duplicate are greyed, and the dialog says why and what to do.
TEST_F(PopulationDialogsTest, AtThePopulationCapacityAddAndDuplicateSayWhyTheyAreGreyed) {
  auto small = std::make_unique<TVostrel>(TestCapacity(2, 4, 3, 50, 10));
  TDocument smallDocument{*small};
  small->Pops = 2;
  small->PopList.Items(1).Name = "A";
  small->PopList.Items(2).Name = "B";
  TPopulationsDialog dialog(nullptr, smallDocument);
  for (QPushButton* button : {dialog.AddPopulationButton(), dialog.DuplicateButton()}) {
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().contains("-POP=")) << button->toolTip().toStdString();
  }
  const QLabel* note = LabelWith(dialog, "-POP=");
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->text().contains("2 populations")) << note->text().toStdString();
  dialog.List()->setCurrentRow(1);
  dialog.DeleteButton()->click();
  EXPECT_TRUE(dialog.AddPopulationButton()->isEnabled());
  EXPECT_EQ(dialog.AddPopulationButton()->toolTip(), "");
  EXPECT_FALSE(LabelWith(dialog, "-POP="));
}

TEST_F(PopulationDialogsTest, ManagementRefusesAProportionAboveOneAndWritesTheAction) {
  Load("metapopulation_dispersal.mp");
  const int actions = model->NPopManage();
  TManagementDialog dialog(nullptr, *model);
  dialog.AddActionButton()->click();
  ASSERT_EQ(dialog.List()->count(), actions + 1);
  // The list's line follows the populations as they are chosen, not only once another is selected.
  dialog.FromPopulation()->setCurrentIndex(1);
  dialog.ToPopulation()->setCurrentIndex(1);
  const QString line = dialog.List()->item(actions)->text();
  EXPECT_TRUE(line.contains(QString::fromStdString(model->PopList.Items(2).Name.str()))) << line.toStdString();
  EXPECT_FALSE(line.contains("all populations")) << line.toStdString();
  dialog.ProportionButton()->setChecked(true);
  dialog.ProportionField()->setText("1.5");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(messages.Has("The proportion must be a number between 0 and 1, inclusive."));
  dialog.ProportionField()->setText("0.25");
  dialog.LastTime()->setValue(0);
  dialog.FirstTime()->setValue(3);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(messages.Has("\"to\" value cannot be less than \"from\" value"));
  dialog.LastTime()->setValue(model->MaxDur);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(model->NPopManage(), actions + 1);
  const TPopMan& action = model->PopManList.Item(actions + 1);
  EXPECT_EQ(action.Amount, PopManAmountKind::ManProp);
  EXPECT_FLOAT_EQ(action.Prop, 0.25f);
  EXPECT_EQ(action.BegTime, 3);
  EXPECT_TRUE(model->InputChanged);
}

TEST_F(PopulationDialogsTest, CatastrophesRefuseARegionalProbabilityAboveOne) {
  Load("catastrophes.mp");
  TCatastrophesDialog dialog(nullptr, document, 2);
  EXPECT_EQ(dialog.Tabs()->currentIndex(), 1);
  const auto& page = dialog.Page(2);
  page.extent->setCurrentIndex(1);
  page.probability->setText("2");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(messages.Has("The catastrophe probability must be between 0 and 1, inclusive."));
  page.probability->setText("0.2");
  page.name->setText("Storm");
  page.abundances->TypeCell(1, 1, "0.5");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(model->Cat2().Name(), "Storm");
  EXPECT_EQ(model->Cat2().CatType(), CatKind::Whole);
  EXPECT_EQ(model->Cat2().ProbStr(), "0.2");
  EXPECT_FLOAT_EQ(model->Cat2EffNst(1, 1), 0.5f);
}

// Closes the next modal window and gives its title.
void CloseNextModal(QString* title) {
  WithNextModal<QDialog>([title](QDialog* dialog) {
    *title = dialog->windowTitle();
    dialog->reject();
  });
}

TEST_F(PopulationDialogsTest, DisplayAndViewFunctionOpenTheirWindowsAndTheModelKeepsItsFunction) {
  Load("metapopulation_dispersal.mp");
  QString title;
  TPopulationsDialog populations(nullptr, document);
  CloseNextModal(&title);
  populations.DisplayButton()->click();
  EXPECT_FALSE(title.isEmpty());

  const TriFunctionType own = model->Mig;
  TPairMatrixDialog dispersal(nullptr, document, TPairMatrixKind::Dispersal);
  dispersal.FunctionFields()->Field(TDistanceParameter::A)->setText("0.3");
  title.clear();
  CloseNextModal(&title);
  QPushButton* view = nullptr;
  for (QPushButton* b : dispersal.findChildren<QPushButton*>())
    if (b->text() == "&View Function") view = b;
  ASSERT_TRUE(view);
  view->click();
  EXPECT_FALSE(title.isEmpty());
  EXPECT_EQ(model->Mig, own) << "the edited function is the model's only after OK";
}

// Every dialog leaves its caption room, and its Help opens a section of the guide that exists.
TEST_F(PopulationDialogsTest, CaptionFitsAndHelpOpensASectionOfTheGuideThatExists) {
  Load("catastrophes.mp");
  TPopulationsDialog populations(nullptr, document);
  TInitialAbundancesDialog abundances(nullptr, *model);
  TCatastrophesDialog catastrophes(nullptr, document, 1);
  TCatastrophesEdit edit(*model);
  TAdvancedCatastropheDialog advanced(nullptr, document, edit, 1);
  TDistanceFunctionEdit function(TriFunctionType{});
  TProbabilityDistanceDialog vector(nullptr, document, 1, function);
  TPairMatrixDialog dispersal(nullptr, document, TPairMatrixKind::Dispersal);
  TPairMatrixDialog correlation(nullptr, document, TPairMatrixKind::Correlation);
  TManagementDialog management(nullptr, *model);
  for (TModelDialog* d : std::initializer_list<TModelDialog*>{
           &populations, &abundances, &catastrophes, &advanced, &vector, &dispersal, &correlation, &management}) {
    SCOPED_TRACE(d->HelpTopic().toStdString());
    ExpectCaptionFits(*d);
    if (!VOSTREL_GUIDE_BUILT) continue;  // the user guide is built only with VOSTREL_DOCS
    const QUrl url = HelpTopicUrl(d->HelpTopic());
    ASSERT_FALSE(url.isEmpty());
    EXPECT_NE(ReadAll(url.toLocalFile().toStdString()).find("id=\"" + d->HelpTopic().toStdString() + "\""),
              std::string::npos);
  }
}

}  // namespace
}  // namespace vostrel::test
