// Opening a file to write in place: a regular file is emptied or appended to as asked; a link,
// a device or a missing folder is refused with the reason, and nothing behind it is touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_env.h"
#include "util/file_safety.h"
#include "util/output_folder.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// Writes `bytes` through a descriptor the opener gave, and closes it.
void WriteAndClose(int fd, const std::string& bytes) {
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ::close(fd);
}

TEST(OutputFile, ARegularFileIsEmptiedOrAppendedTo) {
  TempDir dir;
  const TOutputFolder folder = TOutputFolder::Open(dir.file("out"), true);
  std::string problem;
  const struct {
    bool append;
    const char* expected;
  } cases[] = {{false, "new"}, {true, "old\nnew"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.append ? "appended" : "emptied");
    for (const std::string& path : {dir.file("plain.txt"), dir.file("out/in-folder.txt")}) {
      WriteFileBytes(path, "old\n");
      const bool inFolder = path.find("/out/") != std::string::npos;
      WriteAndClose(inFolder ? folder.OpenFile("in-folder.txt", c.append, problem)
                             : OpenOutputFile(path, c.append, problem),
                    "new");
      EXPECT_EQ(ReadFileBytes(path), c.expected) << path;
    }
  }
}

TEST(OutputFile, WhatIsNoRegularFileIsRefusedWithItsReason) {
  TempDir dir;
  WriteFileBytes(dir.file("precious"), "precious");
  fs::create_symlink(dir.file("precious"), dir.file("link.txt"));
  const struct {
    std::string path, reason;
  } cases[] = {
      {dir.file("link.txt"), "it is a symbolic link, which the program does not write through"},
      {"/dev/null", "it is not a regular file"},
      {dir.file("missing/out.txt"), "No such file or directory"},
  };
  for (const auto& c : cases)
    for (const bool append : {false, true}) {
      SCOPED_TRACE(c.path + (append ? ", appended" : ", emptied"));
      std::string problem;
      EXPECT_LT(OpenOutputFile(c.path, append, problem), 0);
      EXPECT_EQ(problem, c.reason);
    }
  EXPECT_EQ(ReadFileBytes(dir.file("precious")), "precious");
  EXPECT_FALSE(fs::exists(dir.file("missing")));
}

// A folder's files are named without a folder: a name that leads out of it or into a folder
// below is no file of it, to open, read or find.
TEST(OutputFile, AFoldersFileIsNamedWithoutAFolder) {
  TempDir dir;
  WriteFileBytes(dir.file("precious"), "precious");
  const TOutputFolder folder = TOutputFolder::Open(dir.file("out"), true);
  fs::create_directory(dir.file("out/sub"));
  WriteFileBytes(dir.file("out/sub/x.txt"), "below");
  for (const char* name : {"../precious", "sub/x.txt", "..", "."}) {
    SCOPED_TRACE(name);
    std::string problem, bytes;
    EXPECT_LT(folder.OpenFile(name, false, problem), 0);
    EXPECT_EQ(problem, "a file of this folder must be named without a folder");
    problem.clear();
    EXPECT_FALSE(folder.ReadFile(name, bytes, problem, 1 << 20));
    EXPECT_EQ(problem, "a file of this folder must be named without a folder");
    EXPECT_FALSE(folder.Exists(name));
  }
  EXPECT_EQ(ReadFileBytes(dir.file("precious")), "precious");
  EXPECT_EQ(ReadFileBytes(dir.file("out/sub/x.txt")), "below");
}

}  // namespace
}  // namespace vostrel::test
