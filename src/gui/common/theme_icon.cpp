#include "gui/common/theme_icon.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace vostrel {

QIcon ThemeIcon(const QString& name, QStyle::StandardPixmap fallback, const QWidget* widget) {
  QIcon icon = QIcon::fromTheme(name);
  // A theme of scalable icons without the image plugin to read them gives empty pixmaps.
  if (!icon.isNull() && !icon.pixmap(16).isNull()) return icon;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return style->standardIcon(fallback, nullptr, widget);
}

void UseFallbackIconTheme() {
  if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
    QIcon::setFallbackThemeName("Adwaita");
}

}  // namespace vostrel
