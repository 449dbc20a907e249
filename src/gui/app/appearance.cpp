/*
 * Chooses the application's style and palette, and keeps the choice in QSettings under one key,
 * stored as the scheme's name. ApplyAppearance first captures, once, the style name and palette
 * the platform gave the application. It then installs a new TPlainButtonsStyle over either Fusion
 * (Light, Dark) or that remembered platform style, and sets the matching palette. The light and
 * dark palettes are built by PaletteOf from tables of roles, each with an active colour and an
 * optional disabled one.
 */
#include "gui/app/appearance.h"

#include <QApplication>
#include <QProxyStyle>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

#include "gui/app/plain_buttons_style.h"

namespace vostrel {

namespace {

// The setting's value is one of the names below, so the stored setting reads as a word, not a
// number.
constexpr const char* kSchemeKey = "ColourScheme";
// Indexed by the enumeration's value, so the order must stay System, Light, Dark: ColourSchemeName
// and StoredColourScheme both convert between index and enumeration.
constexpr const char* kSchemeNames[] = {"System", "Light", "Dark"};

struct TPlatformLook {
  QString Style;
  QPalette Palette;
};

// What the platform gave the application before the first change.
const TPlatformLook& PlatformLook() {
  // A function-local static, initialised on the first call only. ApplyAppearance calls this before
  // it changes anything, so the first call records the platform's own look, and later calls (after
  // Light or Dark) still see it.
  static const TPlatformLook look{QApplication::style()->name(), QApplication::palette()};
  return look;
}

struct TRoleColours {
  QPalette::ColorRole Role;
  const char* Active;
  const char* Disabled;  // null: as active
};

// Starts from a default QPalette and sets each listed role for every colour group, then overrides
// the disabled group where a second colour is given; roles not listed keep the default palette's
// colours.
QPalette PaletteOf(std::initializer_list<TRoleColours> roles) {
  QPalette palette;
  for (const TRoleColours& r : roles) {
    palette.setColor(QPalette::All, r.Role, QColor(r.Active));
    if (r.Disabled) palette.setColor(QPalette::Disabled, r.Role, QColor(r.Disabled));
  }
  return palette;
}

}  // namespace

QString ColourSchemeName(TColourScheme scheme) { return kSchemeNames[int(scheme)]; }

TColourScheme StoredColourScheme() {
  // A missing key reads as "System"; a stored name that matches none of the names falls through
  // the loop to System as well.
  const QString name = QSettings().value(kSchemeKey, kSchemeNames[0]).toString();
  // The bound 3 is the number of entries in kSchemeNames.
  for (int k = 0; k < 3; ++k)
    if (name == kSchemeNames[k]) return TColourScheme(k);
  return TColourScheme::System;
}

void StoreColourScheme(TColourScheme scheme) { QSettings().setValue(kSchemeKey, ColourSchemeName(scheme)); }

// Greys with a trace of blue, a muted blue for selection: quiet beside the charts' colours.
QPalette LightPalette() {
  return PaletteOf({
      {QPalette::Window, "#f4f5f7", nullptr},
      {QPalette::WindowText, "#1f2329", "#8a9099"},
      {QPalette::Base, "#ffffff", "#f4f5f7"},
      {QPalette::AlternateBase, "#eef1f4", nullptr},
      {QPalette::Text, "#1f2329", "#8a9099"},
      {QPalette::PlaceholderText, "#6b727c", nullptr},
      {QPalette::Button, "#eceef2", nullptr},
      {QPalette::ButtonText, "#1f2329", "#8a9099"},
      {QPalette::BrightText, "#ffffff", nullptr},
      {QPalette::Light, "#ffffff", nullptr},
      {QPalette::Midlight, "#e3e6ea", nullptr},
      {QPalette::Mid, "#b8bec6", nullptr},
      {QPalette::Dark, "#9aa1ab", nullptr},
      {QPalette::Shadow, "#5a616b", nullptr},
      {QPalette::Highlight, "#2d6cb0", "#c5ccd6"},
      {QPalette::HighlightedText, "#ffffff", "#1f2329"},
      {QPalette::ToolTipBase, "#ffffff", nullptr},
      {QPalette::ToolTipText, "#1f2329", nullptr},
      {QPalette::Link, "#1b5fa8", nullptr},
      {QPalette::LinkVisited, "#6a3f9e", nullptr},
  });
}

QPalette DarkPalette() {
  return PaletteOf({
      {QPalette::Window, "#2a2c30", nullptr},
      {QPalette::WindowText, "#e4e6e9", "#80858d"},
      {QPalette::Base, "#1d1f22", "#25272a"},
      {QPalette::AlternateBase, "#25272b", nullptr},
      {QPalette::Text, "#e4e6e9", "#80858d"},
      {QPalette::PlaceholderText, "#8d939b", nullptr},
      {QPalette::Button, "#34363b", nullptr},
      {QPalette::ButtonText, "#e4e6e9", "#80858d"},
      {QPalette::BrightText, "#ffffff", nullptr},
      {QPalette::Light, "#4a4d53", nullptr},
      {QPalette::Midlight, "#3d4045", nullptr},
      {QPalette::Mid, "#2b2d31", nullptr},
      {QPalette::Dark, "#191a1d", nullptr},
      {QPalette::Shadow, "#0d0e0f", nullptr},
      {QPalette::Highlight, "#3b78c2", "#3a3d42"},
      {QPalette::HighlightedText, "#ffffff", "#b0b5bc"},
      {QPalette::ToolTipBase, "#3a3d42", nullptr},
      {QPalette::ToolTipText, "#e4e6e9", nullptr},
      {QPalette::Link, "#79b8ff", nullptr},
      {QPalette::LinkVisited, "#c0a3ff", nullptr},
  });
}

void ApplyAppearance(TColourScheme scheme) {
  const TPlatformLook& platform = PlatformLook();
  const bool own = scheme != TColourScheme::System;
  // Light and Dark both use Fusion; System recreates the platform's style by the name captured at
  // the first call.
  QStyle* base = QStyleFactory::create(own ? QStringLiteral("Fusion") : platform.Style);
  // The proxy takes ownership of base, and QApplication takes ownership of the proxy, so each call
  // builds both afresh.
  QApplication::setStyle(new TPlainButtonsStyle(base));
  // System restores the palette captured at the first call, not a default palette.
  QApplication::setPalette(scheme == TColourScheme::Light  ? LightPalette()
                           : scheme == TColourScheme::Dark ? DarkPalette()
                                                           : platform.Palette);
}

}  // namespace vostrel
