// Reading files others may change while the program reads them: a sealed copy keeps the bytes it
// was given whatever happens to the original, and the line reader gives back every line of a
// file larger than its buffer without holding the file whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "support/test_env.h"
#include "util/file_safety.h"

namespace vostrel::test {
namespace {

std::string BytesOf(int fd) {
  std::string bytes;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) break;
    bytes.append(buffer, std::size_t(n));
    at += n;
  }
  return bytes;
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_ino;
}

// The original rewritten in place (same inode), shortened, lengthened: the copy stays as it
// was, and nobody can change it through its own descriptor either.
TEST(SealedCopy, KeepsTheBytesItWasGivenWhateverHappensToTheOriginal) {
  TempDir dir;
  const std::string path = dir.file("library.so");
  std::mt19937 random(std::random_device{}());
  std::string original(70000 + random() % 1000, '\0');  // more than one buffer
  for (char& c : original) c = char(random());
  WriteFileBytes(path, original);
  std::string problem;
  const int file = OpenRegularFile(path, problem);
  ASSERT_GE(file, 0) << problem;
  const int copy = SealedCopyOfFile(file, problem);
  ASSERT_GE(copy, 0) << problem;
  const ino_t inode = Inode(path);
  for (const std::string& other : {std::string(original.size(), 'x'), std::string("short"),
                                   original + std::string(5000, 'y')}) {
    WriteFileBytes(path, other);
    ASSERT_EQ(Inode(path), inode) << "rewritten in place";
    ASSERT_EQ(BytesOf(file), other);
    EXPECT_EQ(BytesOf(copy), original);
  }
  EXPECT_EQ(::pwrite(copy, "z", 1, 0), -1);
  EXPECT_EQ(::ftruncate(copy, 1), -1);
  EXPECT_EQ(BytesOf(copy), original);
  ::close(copy);
  ::close(file);
}

TEST(SealedCopy, AFileLargerThanTheLimitIsRefused) {
  TempDir dir;
  WriteFileBytes(dir.file("big"), std::string(1001, 'b'));
  std::string problem;
  const int file = OpenRegularFile(dir.file("big"), problem);
  ASSERT_GE(file, 0);
  EXPECT_EQ(SealedCopyOfFile(file, problem, 1000), -1);
  EXPECT_EQ(problem, "it is larger than 1000 bytes");
  ::close(file);
}

// Lines of every length around the reader's buffer, with both line ends and without an end on
// the last line: read back as they were written.
TEST(RegularFileLines, EveryLineComesBackWhateverTheBufferBoundaries) {
  TempDir dir;
  std::mt19937 random(std::random_device{}());
  std::vector<std::string> lines;
  std::string text;
  for (std::size_t total = 0; total < 300000;) {
    const std::size_t length = random() % 3 == 0 ? 65536 + random() % 3 - 1 : random() % 200;
    std::string line(length, char('a' + random() % 26));
    lines.push_back(line);
    text += line + (random() % 2 ? "\r\n" : "\n");
    total += length + 1;
  }
  lines.push_back("last line without its end");
  text += lines.back();
  WriteFileBytes(dir.file("raw.txt"), text);
  TRegularFileLines in(dir.file("raw.txt"), 70000);
  ASSERT_TRUE(in.IsOpen()) << in.Problem();
  std::vector<std::string> read;
  for (std::string line; in.Next(line);) read.push_back(line);
  EXPECT_EQ(in.Problem(), "");
  EXPECT_EQ(read, lines);
}

TEST(RegularFileLines, WhatCannotBeReadSaysWhy) {
  TempDir dir;
  WriteFileBytes(dir.file("long.txt"), "short\n" + std::string(101, 'x') + "\nafter\n");
  TRegularFileLines in(dir.file("long.txt"), 100);
  std::string line;
  ASSERT_TRUE(in.Next(line));
  EXPECT_EQ(line, "short");
  EXPECT_FALSE(in.Next(line));
  EXPECT_EQ(in.Problem(), "a line is longer than 100 bytes");

  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  for (const std::string& path : {dir.file("fifo"), dir.path()}) {
    TRegularFileLines other(path, 100);
    EXPECT_FALSE(other.IsOpen()) << path;
    EXPECT_EQ(other.Problem(), "it is not a regular file") << path;
    EXPECT_FALSE(other.Next(line));
  }
}

}  // namespace
}  // namespace vostrel::test
