// The simulation window's Scale button redraws the graph on the scale chosen in the Chart
// Properties dialog, which the next simulation window starts from.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "gui/common/chart_properties_dialog.h"
#include "gui/simulation/simulation_window.h"
#include "gui_test_support.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"

namespace vostrel::test {
namespace {

// Answers the next Chart Properties dialog: a fixed range, or automatic scaling.
void AnswerScale(bool autoscale) {
  QTimer::singleShot(0, [autoscale] {
    auto* form = qobject_cast<TChartPropertiesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->AutoScaleBox()->setChecked(autoscale);
    form->Field(TChartPropertiesDialog::kTitle)->setText("Mine");
    form->Field(TChartPropertiesDialog::kXMin)->setText("0");
    form->Field(TChartPropertiesDialog::kXMax)->setText("20");
    form->Field(TChartPropertiesDialog::kYMin)->setText("0");
    form->Field(TChartPropertiesDialog::kYMax)->setText("5000");
    form->accept();
  });
}

TEST(ChartPropertiesDialogTest, ScaleButtonRedrawsAndIsRememberedForTheNextWindow) {
  auto model = ProgramModel();
  TDocument document(*model);
  ASSERT_EQ(Input_Data(document, std::string(VOSTREL_EXAMPLES) + "/catastrophes.mp", false, std::string(), false),
            kReadOk);
  model->MaxRep = 3;
  {
    TSimulationForm form(document);
    form.ShowPage(TSimulationForm::GraphPage);
    form.show();
    AnswerScale(false);
    form.ChangeScale();
    EXPECT_FALSE(form.ScaleInfo().AutoScale);
    EXPECT_EQ(form.ScaleInfo().Title, "Mine");
    EXPECT_EQ(form.ScaleInfo().xMaximum, 20);
    form.StopSimulation();
  }
  TSimulationForm next(document);
  EXPECT_FALSE(next.ScaleInfo().AutoScale);
  EXPECT_EQ(next.ScaleInfo().yMaximum, 5000);
  AnswerScale(true);  // back to automatic scaling for the windows of other tests
  next.ChangeScale();
  EXPECT_TRUE(next.ScaleInfo().AutoScale);
}

}  // namespace
}  // namespace vostrel::test
