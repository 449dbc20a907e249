// The Chart Properties dialog refuses a range whose minimum is not below its maximum, and the
// simulation window's Scale button redraws the graph on the chosen scale, which the next
// simulation window starts from.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include "gui/common/chart_properties_dialog.h"
#include "gui/simulation/simulation_window.h"
#include "gui_test_support.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"

namespace vostrel::test {
namespace {

TEST(ChartPropertiesDialogTest, RangesMustRiseUnlessAutoscaled) {
  struct Case {
    bool autoscale;
    double x1, x2, y1, y2;
    const char* refusal;  // null: accepted
  } cases[] = {
      {false, 10, 5, 0, 1, "Maximum x-axis value must be greater than minimum value."},
      {false, 0, 50, 3, 3, "Maximum y-axis value must be greater than minimum value."},
      {false, 0, 50, -2, 7, nullptr},
      {true, 10, 5, 3, 3, nullptr},  // the ranges are not used
  };
  TScaleInfo start;
  start.xTicSp = start.yTicSp = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal ? c.refusal : "accepted");
    TChartPropertiesForm form(start);
    form.AutoscaleBox()->setChecked(c.autoscale);
    form.MinimumField(0)->setValue(c.x1);
    form.MaximumField(0)->setValue(c.x2);
    form.MinimumField(1)->setValue(c.y1);
    form.MaximumField(1)->setValue(c.y2);
    EXPECT_EQ(form.MinimumField(0)->isEnabled(), !c.autoscale);
    QString seen;
    if (c.refusal) AnswerNextBox(QMessageBox::Ok, &seen);
    form.accept();
    EXPECT_EQ(seen, c.refusal ? QString(c.refusal) : QString());
    EXPECT_EQ(form.result() == QDialog::Accepted, c.refusal == nullptr);
    if (!c.refusal) {
      const TScaleInfo s = form.Scale();
      EXPECT_EQ(s.AutoScale, c.autoscale);
      EXPECT_EQ(s.yMaximum, c.y2);
      EXPECT_EQ(s.xTicSp, c.autoscale ? 0 : 5) << "automatic scaling resets the tick spacing";
    }
  }
}

// Answers the next Chart Properties dialog: a fixed range, or automatic scaling.
void AnswerScale(bool autoscale) {
  QTimer::singleShot(0, [autoscale] {
    auto* form = qobject_cast<TChartPropertiesForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->AutoscaleBox()->setChecked(autoscale);
    form->TitleField()->setText("Mine");
    form->MinimumField(0)->setValue(0);
    form->MaximumField(0)->setValue(20);
    form->MinimumField(1)->setValue(0);
    form->MaximumField(1)->setValue(5000);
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
