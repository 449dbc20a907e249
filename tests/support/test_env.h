#pragma once
// Shared test helpers: a private home folder for the whole test program, temporary folders,
// fixture paths and file helpers.

#include <string>
#include <vector>

#include "config/capacity.h"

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

// Small capacity limits for models built in tests.
inline CapacityLimits TestCapacity(int pops, int stages, int mats, int maxDur, int maxRep, int popMan = 8004) {
  CapacityLimits c;
  c.MaxPops = pops;
  c.MaxStages = stages;
  c.MaxMats = mats;
  c.MaxMaxDur = maxDur;
  c.MaxMaxRep = maxRep;
  c.MaxPopMan = popMan;
  return c;
}

std::string FixturePath(const std::string& name);
std::string ExamplePath(const std::string& name);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The lines of a text (a tool's output), without their line ends.
std::vector<std::string> TextLines(const std::string& text);

}  // namespace vostrel::test
