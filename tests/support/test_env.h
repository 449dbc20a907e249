#pragma once
// Shared test helpers: a private home folder for the whole test program, temporary folders,
// fixture paths and file helpers.

#include <string>

namespace vostrel::test {

// A fresh folder below the test program's private temporary root; removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // ends with "/"
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// The private root that HOME and the XDG folders point into while tests run.
const std::string& TestRoot();

std::string FixturePath(const std::string& name);
std::string ExamplePath(const std::string& name);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace vostrel::test
