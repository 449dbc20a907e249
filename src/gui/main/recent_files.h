#pragma once
// TRecentFiles: the recently used model files (at most 10, newest first), kept in the program
// settings under "MRU Items" so that they survive the program.

#include <QStringList>

namespace vostrel {

class TRecentFiles {
 public:
  static constexpr int kMaxItems = 10;

  QStringList Items() const;
  // Puts the file at the top (moving it when it is listed already).
  void Add(const QString& filename);
  void Remove(const QString& filename);
  void Clear();
  // Drops the files that no longer exist.
  void RemoveObsolete();

 private:
  void Store(const QStringList& items);
};

}  // namespace vostrel
