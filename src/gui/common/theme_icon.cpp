#include "gui/common/theme_icon.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStandardPaths>
#include <QWidget>

namespace vostrel {

QIcon ThemeIcon(const QString& name, QStyle::StandardPixmap fallback, const QWidget* widget) {
  QIcon icon = QIcon::fromTheme(name);
  // A theme of scalable icons without the image plugin to read them gives empty pixmaps.
  if (!icon.isNull() && !icon.pixmap(16).isNull()) return icon;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return style->standardIcon(fallback, nullptr, widget);
}

void UseCommonIconThemeWhereNone() {
  // Without a theme of the platform's Qt looks in none (not even the fallback theme): take the
  // common one as the theme itself.
  const QString theme = QIcon::themeName();
  if (theme.isEmpty() || theme == "hicolor") QIcon::setThemeName("Adwaita");
  // A platform without a desktop may name no folders of icon themes at all: the usual ones.
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    if (const QString icons = QDir(data).filePath("icons"); !paths.contains(icons)) paths << icons;
  QIcon::setThemeSearchPaths(paths);
}

}  // namespace vostrel
