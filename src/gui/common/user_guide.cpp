#include "gui/common/user_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "gui/common/help_viewer.h"

namespace vostrel {

QString UserGuidePage(const QString& page) {
  const QString beside = QCoreApplication::applicationDirPath() + "/../share/doc/vostrel";
  for (const QString& folder : {QString(VOSTREL_DOCS_INSTALLED), beside, QString(VOSTREL_DOCS_SOURCE)}) {
    const QFileInfo file(QDir(folder).filePath(page));
    if (file.exists()) return file.absoluteFilePath();
  }
  return {};
}

void OpenUserGuide(const QString& page, const QString& section) { ShowUserGuide(page, section); }

}  // namespace vostrel
