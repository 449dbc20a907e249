#pragma once
// Loading a temporal data file into one of the model's shared caches (dispersal, catastrophe
// probability and multiplier files): an entry already read from the same path is reused (and
// read again when the file changed); otherwise a new entry reads the file. A read that fails
// leaves no entry behind.

#include <cstdint>
#include <string>

#include "util/filenames.h"

namespace vostrel {

// The path of a data file named by a model text: the text itself when it is an absolute path,
// else the text after the folder of the model file.
inline std::string ModelDataPath(const std::string& text, const std::string& modelFilename) {
  return HasAbsolutePath(text) ? text : ExtractFilePath(modelFilename) + text;
}

// Index of the cache entry holding the file at path; raises the read errors of the tables.
template <class List>
uint32_t LoadIntoCache(List& cache, const std::string& path) {
  if (uint32_t index = cache.IndexByFilename(path)) return index;
  uint32_t index = cache.Add();
  try {
    bool corrected = false;  // corrections in these files are not reported
    cache.Items(index).LoadFromFile(path, corrected);
  } catch (...) {
    cache.Delete(index);
    throw;
  }
  return index;
}

}  // namespace vostrel
