// The program's look: dialog buttons without glyphs whatever the platform's style says, palettes
// whose texts read on their backgrounds, the Options dialog's colour scheme applied at once and
// kept, and the texts drawn on the charts' white paper readable in the dark scheme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <cmath>

#include "gui/app/appearance.h"
#include "gui/app/plain_buttons_style.h"
#include "gui/common/palette_colours.h"
#include "gui/main/options_dialog.h"

namespace vostrel::test {
namespace {

// A platform style that puts glyphs on dialog buttons, as some desktops' styles do.
class TGlyphButtonsStyle : public QProxyStyle {
 public:
  TGlyphButtonsStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

TEST(Appearance, DialogButtonsCarryNoGlyphsOverAStyleThatWantsThem) {
  QDialogButtonBox withGlyphs(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  TGlyphButtonsStyle glyphs;
  withGlyphs.setStyle(&glyphs);
  // The fixture's style does put glyphs on the buttons.
  QDialogButtonBox before(QDialogButtonBox::Ok);
  before.setStyle(&glyphs);
  before.addButton(QDialogButtonBox::Help);
  ASSERT_FALSE(before.button(QDialogButtonBox::Help)->icon().isNull());

  TPlainButtonsStyle plain(new TGlyphButtonsStyle);
  QDialogButtonBox box(QDialogButtonBox::Ok);
  box.setStyle(&plain);
  for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Help}) {
    if (!box.button(which)) box.addButton(which);
    EXPECT_TRUE(box.button(which)->icon().isNull()) << which;
  }
}

double Luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio as the web's accessibility guidelines define it (1 to 21).
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Appearance, TextsReadOnTheirBackgroundsInBothPalettes) {
  struct Pair {
    QPalette::ColorRole back, text;
    double least;  // 4.5 for body text; disabled text only needs to be seen as such
    QPalette::ColorGroup group = QPalette::Active;
  } pairs[] = {
      {QPalette::Window, QPalette::WindowText, 4.5},     {QPalette::Base, QPalette::Text, 4.5},
      {QPalette::AlternateBase, QPalette::Text, 4.5},    {QPalette::Button, QPalette::ButtonText, 4.5},
      {QPalette::Highlight, QPalette::HighlightedText, 4.5}, {QPalette::ToolTipBase, QPalette::ToolTipText, 4.5},
      {QPalette::Base, QPalette::Link, 4.5},             {QPalette::Base, QPalette::PlaceholderText, 3.0},
      {QPalette::Window, QPalette::WindowText, 2.5, QPalette::Disabled},
      {QPalette::Button, QPalette::ButtonText, 2.5, QPalette::Disabled},
  };
  for (const auto& [name, palette] : {std::pair{"light", LightPalette()}, std::pair{"dark", DarkPalette()}})
    for (const Pair& p : pairs)
      EXPECT_GE(Contrast(palette.color(p.group, p.back), palette.color(p.group, p.text)), p.least)
          << name << " palette, roles " << p.back << " / " << p.text << " (group " << p.group << ")";
  EXPECT_FALSE(IsDarkPalette(LightPalette()));
  EXPECT_TRUE(IsDarkPalette(DarkPalette()));
  // Fault messages and paper texts stay readable in either.
  EXPECT_GE(Contrast(ErrorTextColour(DarkPalette()), DarkPalette().color(QPalette::Window)), 4.5);
  EXPECT_GE(Contrast(ErrorTextColour(LightPalette()), LightPalette().color(QPalette::Window)), 4.5);
  EXPECT_GE(Contrast(PaperTextColour(), Qt::white), 4.5);
}

class AppearanceSettingTest : public ::testing::Test {
 protected:
  void SetUp() override { QSettings().clear(); }
  void TearDown() override {
    ApplyAppearance(TColourScheme::System);
    QSettings().clear();
  }
};

TEST_F(AppearanceSettingTest, OptionsApplyTheSchemeAtOnceAndKeepIt) {
  const QPalette platform = QApplication::palette();
  {
    TOptionsForm form;
    EXPECT_EQ(form.ColourSchemeField()->currentText(), "System");
    form.ColourSchemeField()->setCurrentText("Dark");
    form.accept();
  }
  EXPECT_EQ(StoredColourScheme(), TColourScheme::Dark);
  EXPECT_TRUE(IsDarkPalette(QApplication::palette()));
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
  {
    TOptionsForm form;
    EXPECT_EQ(form.ColourSchemeField()->currentText(), "Dark") << "the dialog starts from the stored scheme";
    form.ColourSchemeField()->setCurrentText("System");
    form.accept();
  }
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), platform.color(QPalette::Window))
      << "System restores the platform's colours";
  QSettings().setValue("ColourScheme", "Purple");
  EXPECT_EQ(StoredColourScheme(), TColourScheme::System) << "an unknown stored name";
}

}  // namespace
}  // namespace vostrel::test
