#pragma once
// TChartPropertiesDialog: the "Chart Properties" dialog of a result window: the chart's title,
// the axis labels and, unless Autoscale is ticked, the axis ranges. OK is refused while a
// minimum is not below its maximum (the focus goes to that maximum).

#include <QDialog>

#include "results/scale_info.h"

class QCheckBox;
class QLineEdit;

namespace vostrel {

class TChartPropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  enum TField { kTitle, kXLabel, kXMin, kXMax, kYLabel, kYMin, kYMax, kFieldCount };

  TChartPropertiesDialog(const TScaleInfo& scaleInfo, QWidget* parent = nullptr);

  // The given settings with the dialog's values.
  TScaleInfo Values() const;
  QLineEdit* Field(TField field) const { return FFields[field]; }
  QCheckBox* AutoScaleBox() const { return FAutoScale; }

  void accept() override;

 private:
  void UpdateEnabled();
  bool CheckRange(TField min, TField max, const char* message);

  TScaleInfo FScaleInfo;
  QLineEdit* FFields[kFieldCount] = {};
  QCheckBox* FAutoScale = nullptr;
};

}  // namespace vostrel
