#include "gui/common/user_guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "util/output.h"

namespace vostrel {

QString UserGuidePage(const QString& page) {
  const QString beside = QCoreApplication::applicationDirPath() + "/../share/doc/vostrel";
  for (const QString& folder : {QString(VOSTREL_DOCS_INSTALLED), beside, QString(VOSTREL_DOCS_SOURCE)}) {
    const QFileInfo file(QDir(folder).filePath(page));
    if (file.exists()) return file.absoluteFilePath();
  }
  return {};
}

void OpenUserGuide(const QString& page) {
  const QString path = UserGuidePage(page);
  if (path.isEmpty()) {
    ErrorMsg("The user guide page " + page.toStdString() + " was not found.");
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace vostrel
