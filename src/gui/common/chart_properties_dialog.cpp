/*
 * Edits a copy of a chart's scale settings: the title, the axis labels and the manual axis ranges,
 * with an autoscale check box that disables the four range fields while it is checked. The
 * constructor fills the line edits in FFields, indexed by TField, from the given TScaleInfo.
 * Values returns that TScaleInfo with the edited members replaced. accept refuses to close while a
 * manual range's minimum is not below its maximum.
 */
#include "gui/common/chart_properties_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/common/user_guide.h"
#include "util/output.h"

namespace vostrel {

namespace {

// The validators' bounds, the largest 32-bit int, so typed numbers stay within ±2147483647.
constexpr double kLimit = 2147483647;

// Ten significant digits, so 1234567.891 shows in full rather than as 1.23457e+06 with the default
// six.
QString Number(double value) { return QString::number(value, 'g', 10); }

}  // namespace

TChartPropertiesDialog::TChartPropertiesDialog(const TScaleInfo& scaleInfo, QWidget* parent)
    : QDialog(parent), FScaleInfo(scaleInfo) {
  setWindowTitle("Chart Properties");
  for (QLineEdit*& f : FFields) f = new QLineEdit(this);
  FFields[kTitle]->setText(QString::fromStdString(scaleInfo.Title));
  FFields[kXLabel]->setText(QString::fromStdString(scaleInfo.XLabel));
  FFields[kYLabel]->setText(QString::fromStdString(scaleInfo.YLabel));
  const std::pair<TField, double> numbers[] = {{kXMin, scaleInfo.xMinimum},
                                               {kXMax, scaleInfo.xMaximum},
                                               {kYMin, scaleInfo.yMinimum},
                                               {kYMax, scaleInfo.yMaximum}};
  for (const auto& [field, value] : numbers) {
    // Six decimals, parented to its field so it is deleted with it; standard notation makes the
    // validator refuse exponent forms such as 1e5.
    auto* validator = new QDoubleValidator(-kLimit, kLimit, 6, FFields[field]);
    validator->setNotation(QDoubleValidator::StandardNotation);
    FFields[field]->setValidator(validator);
    FFields[field]->setText(Number(value));
  }
  FAutoScale = new QCheckBox("&Autoscale", this);
  FAutoScale->setChecked(scaleInfo.AutoScale);
  // Toggling re-runs UpdateEnabled; the constructor calls it once at its end to match the initial
  // check.
  connect(FAutoScale, &QCheckBox::toggled, this, &TChartPropertiesDialog::UpdateEnabled);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  top->addRow("&Title:", FFields[kTitle]);
  layout->addLayout(top);
  layout->addWidget(FAutoScale);
  // Builds one group box per axis: a row for the label, then minimum and maximum with their labels
  // on one row. The labels are buddies, so their & shortcuts move the focus to the fields.
  auto axisBox = [this, layout](const char* caption, const char* label, TField labelField, const char* min,
                                TField minField, const char* max, TField maxField) {
    auto* box = new QGroupBox(caption, this);
    auto* form = new QFormLayout(box);
    form->addRow(label, FFields[labelField]);
    auto* range = new QHBoxLayout;
    auto* minLabel = new QLabel(min, box);
    minLabel->setBuddy(FFields[minField]);
    auto* maxLabel = new QLabel(max, box);
    maxLabel->setBuddy(FFields[maxField]);
    range->addWidget(minLabel);
    range->addWidget(FFields[minField]);
    range->addWidget(maxLabel);
    range->addWidget(FFields[maxField]);
    form->addRow(range);
    layout->addWidget(box);
  };
  axisBox("X axis", "&X-Axis Label:", kXLabel, "&Minimum:", kXMin, "Max&imum:", kXMax);
  axisBox("Y axis", "&Y-Axis Label:", kYLabel, "Mi&nimum:", kYMin, "Maxim&um:", kYMax);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TChartPropertiesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TChartPropertiesDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenUserGuide("windows.html"); });
  layout->addWidget(buttons);
  setMinimumWidth(420);
  UpdateEnabled();
}

void TChartPropertiesDialog::UpdateEnabled() {
  const bool manual = !FAutoScale->isChecked();
  for (TField f : {kXMin, kXMax, kYMin, kYMax}) FFields[f]->setEnabled(manual);
}

TScaleInfo TChartPropertiesDialog::Values() const {
  // Starting from the stored copy keeps every member the dialog does not show.
  TScaleInfo si = FScaleInfo;
  si.Title = FFields[kTitle]->text().toStdString();
  si.XLabel = FFields[kXLabel]->text().toStdString();
  si.YLabel = FFields[kYLabel]->text().toStdString();
  si.AutoScale = FAutoScale->isChecked();
  si.xMinimum = FFields[kXMin]->text().toDouble();
  si.xMaximum = FFields[kXMax]->text().toDouble();
  si.yMinimum = FFields[kYMin]->text().toDouble();
  si.yMaximum = FFields[kYMax]->text().toDouble();
  return si;
}

bool TChartPropertiesDialog::CheckRange(TField min, TField max, const char* message) {
  // Equal values fail too: the minimum must be strictly below the maximum, so 0 and 0 is refused.
  if (FFields[min]->text().toDouble() < FFields[max]->text().toDouble()) return true;
  ErrorMsg(message);
  // The maximum field takes the focus with its text selected, so it can be retyped at once.
  FFields[max]->setFocus();
  FFields[max]->selectAll();
  return false;
}

void TChartPropertiesDialog::accept() {
  // With autoscale on, no range is checked, so any numbers in the disabled fields are accepted.
  if (!FAutoScale->isChecked()) {
    if (!CheckRange(kXMin, kXMax, "Maximum x-axis value must be greater than minimum value.")) return;
    if (!CheckRange(kYMin, kYMax, "Maximum y-axis value must be greater than minimum value.")) return;
  }
  QDialog::accept();
}

}  // namespace vostrel
