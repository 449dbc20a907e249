#include "model/temporal_data.h"

#include "util/errors.h"
#include "util/filenames.h"
#include "util/strutil.h"

namespace vostrel {

namespace temporal_detail {

void ListIndexFailed(const char* where, uint32_t index, std::size_t count) {
  throw EAssertionFailed(Format("%s: index %u is outside the list of %u entries",
                                {where, index, count}));
}

}  // namespace temporal_detail

uint32_t TTemporalChangeDataArray::Add(std::unique_ptr<TTemporalChangeData> item) {
  if (!item) throw EAssertionFailed("TTemporalChangeDataArray.Add: no table given");
  FItems.push_back(std::move(item));
  return Count();
}

uint32_t TTemporalChangeDataArray::FindOrAdd(const std::string& filename,
                                             const std::string& defaultFolder) {
  const std::string path =
      HasAbsolutePath(filename) ? filename : MergeDirAndFilename(defaultFolder, filename);
  if (const uint32_t index = IndexByFilename(path)) return index;
  if (filename.empty() || !FileExists(path))
    throw EFileNotFound(Format("Could not find temporal change data file \"%s\"", {filename}));
  auto table = std::make_unique<TTemporalChangeData>();
  bool corrected = false;  // the caller decides about corrections when it reads the values
  table->LoadFromFile(path, corrected);
  return Add(std::move(table));
}

}  // namespace vostrel
