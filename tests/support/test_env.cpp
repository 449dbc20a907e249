#include "support/test_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vostrel::test {

const std::string& TestRoot() {
  static const std::string root = [] {
    std::string templ = (fs::temp_directory_path() / "vostrel-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create test root");
    return templ + "/";
  }();
  return root;
}

TempDir::TempDir() {
  static int counter = 0;
  path_ = TestRoot() + "t" + std::to_string(++counter) + "/";
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string FixturePath(const std::string& name) { return std::string(VOSTREL_FIXTURES) + "/" + name; }
std::string ExamplePath(const std::string& name) { return std::string(VOSTREL_EXAMPLES) + "/" + name; }

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << bytes;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vostrel::test
