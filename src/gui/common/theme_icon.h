#pragma once
// Icons of the desktop's icon theme (freedesktop names), with the style's own icon where the
// theme has none or cannot draw it.

#include <QIcon>
#include <QStyle>

class QWidget;

namespace vostrel {

QIcon ThemeIcon(const QString& name, QStyle::StandardPixmap fallback, const QWidget* widget = nullptr);

// Lets icons come from a common full-colour theme (Adwaita) when the platform names no theme of
// its own (a bare X server, a window manager without a desktop, the offscreen platform), and
// looks for themes in the usual folders when the platform names none.
void UseCommonIconThemeWhereNone();

}  // namespace vostrel
