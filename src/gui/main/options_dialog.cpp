/*
 * The Options dialog. It has three tabs: number format and population capacity, the map's display
 * of populations whose K is 0, and the colour scheme. The constructor first builds the pages,
 * which create the field widgets, and then fills those fields from QSettings. Cancelling writes
 * nothing. accept() writes the settings, applies the number format at once, and applies the colour
 * scheme only when it differs from the stored one. The population capacity is written only when
 * its field was changed, and a new capacity applies only at the next start.
 */
#include "gui/main/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/capacity.h"
#include "gui/app/appearance.h"
#include "util/settings.h"
#include "util/strutil.h"

namespace vostrel {

// The pages must be built before the settings are read below, because building them creates the
// field widgets those lines fill.
TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("OptionsForm");
  setWindowTitle("Options");
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(BuildGeneralPage(), "General");
  tabs->addTab(BuildMapPage(), "Population Maps");
  tabs->addTab(BuildAppearancePage(), "Appearance");
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TOptionsForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TOptionsForm::reject);
  layout->addWidget(buttons);

  QSettings s;
  // Spin fields clamp a stored value that is out of range; a minus sign cannot be typed.
  FPrecision->setValue(s.value("Precision", 7).toInt());
  FDecimals->setValue(s.value("Decimals", 6).toInt());
  // The setting stores the opposite of the box. "MinimizeDecimals" defaults to true, so the box
  // starts unchecked.
  FShowDigits->setChecked(!s.value("MinimizeDecimals", true).toBool());
  FShowPoint->setChecked(!s.value("MinimizeDecimalPoint", false).toBool());
  FBeep->setChecked(s.value("BeepOnCompletion", true).toBool());
  // The stored style indexes the three-button array, so it is clamped to 0..2: a stored 5 selects
  // button 2.
  const int style = std::clamp(s.value("DisplayZeroKPopulationStyle", 0).toInt(), 0, 2);
  FZeroK[style]->setChecked(true);
  FZeroKText->setText(s.value("ZeroKPopulationString", ".").toString());
  // Set here explicitly because the toggled connection fires only when button 0 changes state.
  // When style 1 or 2 is chosen, button 0 never toggles, so the text field would otherwise stay
  // enabled.
  FZeroKText->setEnabled(style == 0);
  // The combo's index is taken as the scheme's numeric value; BuildAppearancePage adds the items
  // in the order System, Light, Dark.
  FColourScheme->setCurrentIndex(int(StoredColourScheme()));
  // The capacity the program runs with, unless a setting of its own waits for the next start.
  FCapacityShown = s.value(kPopulationCapacitySetting, CurrentCapacity().MaxPops).toInt();
  FCapacity->setValue(FCapacityShown);
  // Read back after the spin box has clamped the value. A stored 0 shows as 1, FCapacityShown
  // becomes 1, and accept() then treats an untouched field as unchanged.
  FCapacityShown = FCapacity->value();
}

QWidget* TOptionsForm::BuildGeneralPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  FPrecision = new QSpinBox(page);
  // Precision runs from 4 to 10 and decimals from 2 to 9.
  FPrecision->setRange(4, 10);
  FDecimals = new QSpinBox(page);
  FDecimals->setRange(2, 9);
  for (QSpinBox* field : {FPrecision, FDecimals}) field->setMaximumWidth(fontMetrics().horizontalAdvance("00000000"));
  auto* precisionLabel = new QLabel("&Precision:", page);
  precisionLabel->setBuddy(FPrecision);
  auto* decimalsLabel = new QLabel("&Decimals:", page);
  decimalsLabel->setBuddy(FDecimals);
  form->addRow(precisionLabel, FPrecision);
  form->addRow(decimalsLabel, FDecimals);
  FShowDigits = new QCheckBox("Show unnecessary decimal di&gits", page);
  FShowPoint = new QCheckBox("Show unnecessary decimal poin&t", page);
  FBeep = new QCheckBox("&Beep on simulation completion", page);
  form->addRow(FShowDigits);
  form->addRow(FShowPoint);
  form->addRow(FBeep);
  FCapacity = new QSpinBox(page);
  // The capacity can be set from 1 up to MaxMaxPops.
  FCapacity->setRange(1, MaxMaxPops);
  FCapacity->setMaximumWidth(fontMetrics().horizontalAdvance("000000000"));
  auto* capacityLabel = new QLabel("Population &capacity:", page);
  capacityLabel->setBuddy(FCapacity);
  form->addRow(capacityLabel, FCapacity);
  FCapacityNote = new QLabel(QString("The most populations a model can have. A new capacity applies when the program "
                                     "starts next (it now holds at most %1); the command-line option -POP=n, "
                                     "or POP=n in a configuration file, takes precedence.")
                                 .arg(CurrentCapacity().MaxPops),
                             page);
  FCapacityNote->setWordWrap(true);
  form->addRow(FCapacityNote);
  return page;
}

QWidget* TOptionsForm::BuildMapPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* box = new QGroupBox("When K is 0, display a population as:", page);
  auto* grid = new QFormLayout(box);
  auto* group = new QButtonGroup(box);
  // The array index is the stored style number, and the same index is used as each button's id in
  // the group below.
  FZeroK[0] = new QRadioButton("The following &text:", box);
  FZeroK[1] = new QRadioButton("&Nothing", box);
  FZeroK[2] = new QRadioButton("The &population name", box);
  FZeroKText = new QLineEdit(box);
  grid->addRow(FZeroK[0], FZeroKText);
  grid->addRow(FZeroK[1]);
  grid->addRow(FZeroK[2]);
  for (int k = 0; k < 3; ++k) group->addButton(FZeroK[k], k);
  connect(FZeroK[0], &QRadioButton::toggled, FZeroKText, &QLineEdit::setEnabled);
  layout->addWidget(box);
  layout->addStretch(1);
  return page;
}

QWidget* TOptionsForm::BuildAppearancePage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  FColourScheme = new QComboBox(page);
  for (TColourScheme scheme : {TColourScheme::System, TColourScheme::Light, TColourScheme::Dark})
    FColourScheme->addItem(ColourSchemeName(scheme));
  auto* label = new QLabel("&Colour scheme:", page);
  label->setBuddy(FColourScheme);
  form->addRow(label, FColourScheme);
  auto* note = new QLabel("System follows the desktop's style and colours. Charts and maps keep their white "
                          "paper and configured colours in every scheme.", page);
  note->setWordWrap(true);
  form->addRow(note);
  return page;
}

void TOptionsForm::accept() {
  QSettings s;
  s.setValue("Precision", FPrecision->value());
  s.setValue("Decimals", FDecimals->value());
  s.setValue("MinimizeDecimals", !FShowDigits->isChecked());
  s.setValue("MinimizeDecimalPoint", !FShowPoint->isChecked());
  s.setValue("BeepOnCompletion", FBeep->isChecked());
  // The style is the index of the checked button; 0 is used if none is checked.
  int style = 0;
  for (int k = 0; k < 3; ++k)
    if (FZeroK[k]->isChecked()) style = k;
  s.setValue("DisplayZeroKPopulationStyle", style);
  // The text is saved whichever style is chosen, so it is still there if style 0 is chosen later.
  s.setValue("ZeroKPopulationString", FZeroKText->text());
  // Stored only when changed, so that a capacity given with -POP does not become the setting.
  if (FCapacity->value() != FCapacityShown) s.setValue(kPopulationCapacitySetting, FCapacity->value());
  // The number format applies at once.
  Precision = unsigned(FPrecision->value());
  Decimals = unsigned(FDecimals->value());
  MinimizeDecimals = !FShowDigits->isChecked();
  MinimizeDecimalPoint = !FShowPoint->isChecked();
  // The scheme is stored and applied only when it differs from the stored one, so keeping the same
  // scheme changes nothing.
  const auto scheme = TColourScheme(FColourScheme->currentIndex());
  if (scheme != StoredColourScheme()) {
    StoreColourScheme(scheme);
    ApplyAppearance(scheme);
  }
  // Called last, so by the time exec() returns Accepted every setting has been written.
  // ShowOptions then refreshes the main window's displays.
  QDialog::accept();
}

}  // namespace vostrel
