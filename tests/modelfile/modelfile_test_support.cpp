#include "modelfile/modelfile_test_support.h"

#include <gtest/gtest.h>

#include "model/vostrel.h"
#include "modelfile/preparation_seam.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {

CapacityLimits ModelFileCapacity() {
  return TestCapacity(20, 8, 5, 200, 2000, 50);
}

std::unique_ptr<TVostrel> NewModel(const CapacityLimits& limits) { return std::make_unique<TVostrel>(limits); }

std::string WriteModelBytes(TVostrel& model, const std::string& path) {
  int code = SaveModelFile(model, path, TYesNoPrompt::tyNo, true);
  EXPECT_EQ(code, 0) << path;
  return ReadFileBytes(path);
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

WithoutPreparation::WithoutPreparation() {
  SetModelPreparation([](TVostrel&, const std::string&) {});
}
WithoutPreparation::~WithoutPreparation() { SetModelPreparation(nullptr); }

}  // namespace vostrel::test
