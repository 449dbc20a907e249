#include "gui/common/model_folder.h"

#include <QDir>
#include <QFileInfo>

#include "config/config.h"
#include "modelfile/document.h"

namespace vostrel {

QString ModelFolder(const TDocument& document) {
  const std::string& name = document.Filename();
  if (name.empty() || name == kUntitledDocument) return QString::fromStdString(Config().GetDefaultDataPath());
  return QFileInfo(QString::fromStdString(name)).absolutePath();
}

QString BesideModel(const TDocument& document, const QString& name) { return QDir(ModelFolder(document)).filePath(name); }

}  // namespace vostrel
