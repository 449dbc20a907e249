#pragma once
// TOptionsForm: the program options. The number format (precision, decimals and whether
// unnecessary decimal digits and points are shown), the beep at the end of a simulation, and
// how the population map labels a population whose carrying capacity is 0, the population
// capacity the program takes when it starts next (setting PopulationCapacity), and the colour
// scheme of the windows. It reads the
// program settings when created; Accept (OK) writes them and applies the number format to the
// program's number formatting at once.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vostrel {

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TOptionsForm(QWidget* parent = nullptr);

  void accept() override;

  QSpinBox* PrecisionField() const { return FPrecision; }
  QSpinBox* DecimalsField() const { return FDecimals; }
  QCheckBox* ShowDigitsBox() const { return FShowDigits; }
  QCheckBox* ShowPointBox() const { return FShowPoint; }
  QCheckBox* BeepBox() const { return FBeep; }
  // The zero-capacity choices, in the order of the setting's values: text, nothing, name.
  QRadioButton* ZeroKChoice(int style) const { return FZeroK[style]; }
  QLineEdit* ZeroKTextField() const { return FZeroKText; }
  QComboBox* ColourSchemeField() const { return FColourScheme; }
  QSpinBox* CapacityField() const { return FCapacity; }

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildMapPage();
  QWidget* BuildAppearancePage();

  QSpinBox* FPrecision = nullptr;
  QSpinBox* FDecimals = nullptr;
  QCheckBox* FShowDigits = nullptr;
  QCheckBox* FShowPoint = nullptr;
  QCheckBox* FBeep = nullptr;
  QRadioButton* FZeroK[3] = {};
  QLineEdit* FZeroKText = nullptr;
  QComboBox* FColourScheme = nullptr;
  QSpinBox* FCapacity = nullptr;
  QLabel* FCapacityNote = nullptr;
  int FCapacityShown = 0;
};

}  // namespace vostrel
