#pragma once
// TTemporalFileData: what a temporal data table remembers of the file it was read from
// (name, size, time stamp), and the change detection that decides whether the file must be
// read again. A file is reread only when its name, size or time stamp differ from what the
// table holds; its contents are never opened for that decision.

#include <cstdint>
#include <string>

namespace vostrel {

// Whether two data-file names denote the same file. Names are compared exactly: the file
// system is case-sensitive, so "a.kch" and "A.KCH" may be two different files.
bool SameFileName(const std::string& a, const std::string& b);

class TTemporalFileData {
 public:
  virtual ~TTemporalFileData() = default;

  // Full path of the file last read successfully; empty before the first read, while a
  // read is under way and after a failed read.
  const std::string& Filename() const { return FFilename; }
  int64_t FileSize() const { return FFileSize; }  // bytes, when it was read
  int64_t FileAge() const { return FFileAge; }    // time stamp (ns since the epoch), when read

  // Reads the file; returns true or raises. Sets KFSerror when a value had to be
  // corrected, and never clears it.
  virtual bool LoadFromFile(const std::string& filename, bool& KFSerror) = 0;

  // Reads the file again unless it is the one already loaded and unchanged. Returns true
  // when nothing needed reading, else the result of LoadFromFile. Raises EInOutError
  // "Cannot find file NAME" when the file's time stamp or size cannot be taken.
  bool LoadFromFileIfChanged(const std::string& filename, bool& KFSerror);

 protected:
  TTemporalFileData() = default;
  TTemporalFileData(const TTemporalFileData&) = default;
  TTemporalFileData& operator=(const TTemporalFileData&) = default;

  // First step of every read: forgets the file name and takes the file's time stamp and
  // size. Raises EInOutError "Cannot find file NAME" when either cannot be read.
  void BeginRead(const std::string& filename);

  std::string FFilename;
  int64_t FFileSize = 0;
  int64_t FFileAge = 0;
};

}  // namespace vostrel
