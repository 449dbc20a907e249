#include "model/temporal_data_file.h"

#include "util/errors.h"
#include "util/file_safety.h"
#include "util/filenames.h"

namespace vostrel {

namespace {

struct FileStamp {
  int64_t Age = 0;
  int64_t Size = 0;
};

FileStamp TakeFileStamp(const std::string& filename) {
  FileStamp stamp;
  try {
    stamp.Age = MyFileAge(filename);
  } catch (const Exception&) {
    throw EInOutError("Cannot find file " + EscapeControlCharacters(filename));
  }
  stamp.Size = MyFileSize(filename);
  if (stamp.Size < 0) throw EInOutError("Cannot find file " + EscapeControlCharacters(filename));
  return stamp;
}

}  // namespace

bool SameFileName(const std::string& a, const std::string& b) { return a == b; }

void TTemporalFileData::BeginRead(const std::string& filename) {
  FFilename.clear();
  const FileStamp stamp = TakeFileStamp(filename);
  FFileAge = stamp.Age;
  FFileSize = stamp.Size;
}

bool TTemporalFileData::LoadFromFileIfChanged(const std::string& filename, bool& KFSerror) {
  const FileStamp stamp = TakeFileStamp(filename);
  if (!FFilename.empty() && SameFileName(filename, FFilename) && stamp.Age == FFileAge &&
      stamp.Size == FFileSize)
    return true;
  return LoadFromFile(filename, KFSerror);
}

}  // namespace vostrel
