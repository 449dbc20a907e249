#pragma once
// TChartPropertiesForm: the "Chart Properties" dialog of a chart: its title, automatic
// scaling, and the label and range of each axis (the ranges only without automatic scaling).
// OK is refused while a range's minimum is not below its maximum. Choosing automatic scaling
// resets the tick spacings, so the next drawing picks its own.

#include <QDialog>

#include "results/scale_info.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

namespace vostrel {

class TChartPropertiesForm : public QDialog {
  Q_OBJECT
 public:
  TChartPropertiesForm(const TScaleInfo& scale, QWidget* parent = nullptr);

  // The settings as the dialog holds them (what OK accepts).
  TScaleInfo Scale() const;
  void accept() override;

  QLineEdit* TitleField() const { return FTitle; }
  QCheckBox* AutoscaleBox() const { return FAuto; }
  QLineEdit* AxisLabelField(int axis) const { return FLabel[axis]; }
  QDoubleSpinBox* MinimumField(int axis) const { return FMin[axis]; }
  QDoubleSpinBox* MaximumField(int axis) const { return FMax[axis]; }

 private:
  TScaleInfo FScale;
  QLineEdit* FTitle = nullptr;
  QCheckBox* FAuto = nullptr;
  QLineEdit* FLabel[2] = {};
  QDoubleSpinBox* FMin[2] = {};
  QDoubleSpinBox* FMax[2] = {};
};

}  // namespace vostrel
