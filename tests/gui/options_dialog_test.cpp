// The Options dialog: its fields start from the settings (or their defaults), keep to their
// ranges, and OK writes every setting and applies the number format at once.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

#include "config/capacity.h"
#include "gui/main/options_dialog.h"
#include "util/settings.h"
#include "util/strutil.h"
#include "gui/dialogs/dialog_test_support.h"

namespace vostrel::test {
namespace {

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { QSettings().clear(); }
  void TearDown() override {
    QSettings().clear();
    Precision = 7;
    Decimals = 6;
    MinimizeDecimals = true;
    MinimizeDecimalPoint = false;
  }
};

TEST_F(OptionsDialogTest, StartsFromTheDefaultsAndKeepsToTheRanges) {
  TOptionsForm form;
  ExpectCaptionFits(form);
  EXPECT_EQ(form.PrecisionField()->value(), 7);
  EXPECT_EQ(form.DecimalsField()->value(), 6);
  EXPECT_FALSE(form.ShowDigitsBox()->isChecked());  // MinimizeDecimals is on
  EXPECT_TRUE(form.ShowPointBox()->isChecked());    // MinimizeDecimalPoint is off
  EXPECT_TRUE(form.BeepBox()->isChecked());
  EXPECT_TRUE(form.ZeroKChoice(0)->isChecked());
  EXPECT_EQ(form.ZeroKTextField()->text(), ".");
  struct Case {
    QSpinBox* field;
    int typed, kept;
  } cases[] = {{form.PrecisionField(), 3, 4},  {form.PrecisionField(), 11, 10}, {form.PrecisionField(), -5, 4},
               {form.DecimalsField(), 1, 2},   {form.DecimalsField(), 10, 9}};
  for (const Case& c : cases) {
    c.field->setValue(c.typed);
    EXPECT_EQ(c.field->value(), c.kept) << c.typed;
  }
}

TEST_F(OptionsDialogTest, OkWritesTheSettingsAndAppliesTheNumberFormat) {
  TOptionsForm form;
  form.PrecisionField()->setValue(9);
  form.DecimalsField()->setValue(3);
  form.ShowDigitsBox()->setChecked(true);
  form.ShowPointBox()->setChecked(false);
  form.BeepBox()->setChecked(false);
  form.ZeroKChoice(1)->setChecked(true);
  EXPECT_FALSE(form.ZeroKTextField()->isEnabled()) << "the text is for the text choice only";
  form.accept();
  QSettings s;
  EXPECT_EQ(s.value("Precision").toInt(), 9);
  EXPECT_EQ(s.value("Decimals").toInt(), 3);
  EXPECT_FALSE(s.value("MinimizeDecimals").toBool());
  EXPECT_TRUE(s.value("MinimizeDecimalPoint").toBool());
  EXPECT_FALSE(s.value("BeepOnCompletion").toBool());
  EXPECT_EQ(s.value("DisplayZeroKPopulationStyle").toInt(), 1);
  EXPECT_EQ(Precision, 9u);
  EXPECT_EQ(Decimals, 3u);
  EXPECT_FALSE(MinimizeDecimals);
  EXPECT_TRUE(MinimizeDecimalPoint);
  // A second showing reads back what was written.
  TOptionsForm again;
  EXPECT_EQ(again.PrecisionField()->value(), 9);
  EXPECT_TRUE(again.ZeroKChoice(1)->isChecked());
  EXPECT_FALSE(again.BeepBox()->isChecked());
}

TEST_F(OptionsDialogTest, PopulationCapacityIsStoredOnlyWhenChangedAndSaysWhenItApplies) {
  {
    TOptionsForm form;
    EXPECT_EQ(form.CapacityField()->value(), CurrentCapacity().MaxPops) << "starts at the capacity the program holds";
    bool noted = false;
    for (QLabel* label : form.findChildren<QLabel*>())
      noted = noted || (label->text().contains("starts next") && label->text().contains("-POP=n"));
    EXPECT_TRUE(noted) << "the dialog says that a new capacity applies at the next start";
    form.accept();
    EXPECT_FALSE(QSettings().contains(kPopulationCapacitySetting)) << "an unchanged capacity is not stored";
  }
  TOptionsForm form;
  form.CapacityField()->setValue(2500);
  form.accept();
  EXPECT_EQ(QSettings().value(kPopulationCapacitySetting).toInt(), 2500);
  TOptionsForm again;
  EXPECT_EQ(again.CapacityField()->value(), 2500) << "the setting waiting for the next start";
  again.CapacityField()->setValue(9000);
  EXPECT_EQ(again.CapacityField()->value(), MaxMaxPops);
}

}  // namespace
}  // namespace vostrel::test
