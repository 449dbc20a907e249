/*
 * Keeps the recently used file list in the program settings. Every change reads the whole list,
 * edits it and writes it back through Store, which cuts it to kMaxItems.
 */
#include "gui/main/recent_files.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace vostrel {

namespace {
constexpr const char* kKey = "MRU Items";
}

QStringList TRecentFiles::Items() const { return QSettings().value(kKey).toStringList(); }

void TRecentFiles::Store(const QStringList& items) {
  QSettings settings;
  settings.setValue(kKey, items.mid(0, kMaxItems));
}

void TRecentFiles::Add(const QString& filename) {
  // The path is stored absolute, so the same file given by a relative name finds its old entry.
  // Remove, by contrast, compares the name exactly as given.
  const QString path = QFileInfo(filename).absoluteFilePath();
  QStringList items = Items();
  items.removeAll(path);
  items.prepend(path);
  Store(items);
}

void TRecentFiles::Remove(const QString& filename) {
  QStringList items = Items();
  items.removeAll(filename);
  Store(items);
}

void TRecentFiles::Clear() { Store({}); }

void TRecentFiles::RemoveObsolete() {
  QStringList items = Items();
  items.erase(std::remove_if(items.begin(), items.end(), [](const QString& f) { return !QFileInfo::exists(f); }),
              items.end());
  Store(items);
}

}  // namespace vostrel
