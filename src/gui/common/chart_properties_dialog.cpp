#include "gui/common/chart_properties_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "gui/common/message_boxes.h"

namespace vostrel {

namespace {

constexpr double kLimit = 2147483647.0;

QDoubleSpinBox* NumberField(QWidget* parent, double value) {
  auto* field = new QDoubleSpinBox(parent);
  field->setRange(-kLimit, kLimit);
  field->setDecimals(4);
  field->setValue(value);
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance("-2147483647.0000MM"));
  return field;
}

}  // namespace

TChartPropertiesForm::TChartPropertiesForm(const TScaleInfo& scale, QWidget* parent) : QDialog(parent), FScale(scale) {
  setObjectName("ChartPropertiesForm");
  setWindowTitle("Chart Properties");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  FTitle = new QLineEdit(QString::fromStdString(scale.Title), this);
  FAuto = new QCheckBox("&Autoscale", this);
  FAuto->setChecked(scale.AutoScale);
  grid->addWidget(label("&Title:", FTitle), 0, 0);
  grid->addWidget(FTitle, 0, 1, 1, 4);
  grid->addWidget(FAuto, 1, 1, 1, 4);
  const char* axisTexts[2][3] = {{"&X-Axis Label:", "&Minimum:", "Max&imum:"}, {"&Y-Axis Label:", "Mi&nimum:", "Maxim&um:"}};
  const double mins[2] = {scale.xMinimum, scale.yMinimum}, maxs[2] = {scale.xMaximum, scale.yMaximum};
  const std::string* labels[2] = {&scale.XLabel, &scale.YLabel};
  for (int axis = 0; axis < 2; ++axis) {
    const int row = 2 + 2 * axis;
    FLabel[axis] = new QLineEdit(QString::fromStdString(*labels[axis]), this);
    FMin[axis] = NumberField(this, mins[axis]);
    FMax[axis] = NumberField(this, maxs[axis]);
    grid->addWidget(label(axisTexts[axis][0], FLabel[axis]), row, 0);
    grid->addWidget(FLabel[axis], row, 1, 1, 4);
    grid->addWidget(label(axisTexts[axis][1], FMin[axis]), row + 1, 1);
    grid->addWidget(FMin[axis], row + 1, 2);
    grid->addWidget(label(axisTexts[axis][2], FMax[axis]), row + 1, 3);
    grid->addWidget(FMax[axis], row + 1, 4);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TChartPropertiesForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TChartPropertiesForm::reject);
  layout->addWidget(buttons);
  const auto enableRanges = [this](bool automatic) {
    for (int axis = 0; axis < 2; ++axis) {
      FMin[axis]->setEnabled(!automatic);
      FMax[axis]->setEnabled(!automatic);
    }
  };
  connect(FAuto, &QCheckBox::toggled, this, enableRanges);
  enableRanges(scale.AutoScale);
}

TScaleInfo TChartPropertiesForm::Scale() const {
  TScaleInfo s = FScale;
  s.Title = FTitle->text().toStdString();
  s.XLabel = FLabel[0]->text().toStdString();
  s.YLabel = FLabel[1]->text().toStdString();
  s.xMinimum = FMin[0]->value();
  s.xMaximum = FMax[0]->value();
  s.yMinimum = FMin[1]->value();
  s.yMaximum = FMax[1]->value();
  s.AutoScale = FAuto->isChecked();
  if (s.AutoScale) s.xTicSp = s.yTicSp = 0;
  return s;
}

void TChartPropertiesForm::accept() {
  if (!FAuto->isChecked()) {
    const char* axisNames[2] = {"x", "y"};
    for (int axis = 0; axis < 2; ++axis) {
      if (FMin[axis]->value() < FMax[axis]->value()) continue;
      QMessageBox::critical(this, kApplicationTitle,
                            QString("Maximum %1-axis value must be greater than minimum value.").arg(axisNames[axis]));
      FMax[axis]->setFocus();
      return;
    }
  }
  QDialog::accept();
}

}  // namespace vostrel
