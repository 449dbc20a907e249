// Claiming a lock file: a new one is held from the moment its name appears; one left behind is
// taken over with nothing of its old content; a link or a file that is no regular file at the
// lock's name is another's, neither claimed nor written through.
#include "util/lock_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_env.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// A claim's outcome; the descriptor is closed (the lock released) when this goes.
struct Claim {
  explicit Claim(const std::string& name, const std::string& content = "mine\r\n") {
    result = ClaimLockFile(name, content, fd, error, tookOver);
  }
  ~Claim() {
    if (result == 1) ::close(fd);
  }
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  int result = -1, fd = -1;
  std::string error;
  bool tookOver = false;
};

TEST(LockFile, ANewLockIsHeldAndWrittenAtOnce) {
  TempDir dir;
  const std::string name = dir.file("VostBat.LCK");
  Claim first(name);
  ASSERT_EQ(first.result, 1) << first.error;
  EXPECT_FALSE(first.tookOver);
  EXPECT_EQ(ReadFileBytes(name), "mine\r\n");
  // Held: another claimant (another open file, as another process has) gets nothing.
  Claim second(name, "theirs\r\n");
  EXPECT_EQ(second.result, 0);
  EXPECT_EQ(ReadFileBytes(name), "mine\r\n");
}

TEST(LockFile, ALockLeftBehindIsTakenOverWithNothingOfItsOldContent) {
  TempDir dir;
  const std::string name = dir.file("VostBat.LCK");
  WriteFileBytes(name, "a much longer line left by the batch that died\r\n");
  Claim claim(name, "mine\r\n");
  ASSERT_EQ(claim.result, 1) << claim.error;
  EXPECT_TRUE(claim.tookOver);
  EXPECT_EQ(ReadFileBytes(name), "mine\r\n");
}

TEST(LockFile, WhatIsNoRegularFileAtTheLocksNameIsAnothersLock) {
  TempDir dir;
  WriteFileBytes(dir.file("precious"), "precious");
  fs::create_symlink(dir.file("precious"), dir.file("link.LCK"));
  fs::create_symlink(dir.file("nowhere"), dir.file("dangling.LCK"));
  ASSERT_EQ(::mkfifo(dir.file("fifo.LCK").c_str(), 0600), 0);
  fs::create_directory(dir.file("folder.LCK"));
  for (const char* name : {"link.LCK", "dangling.LCK", "fifo.LCK", "folder.LCK"}) {
    SCOPED_TRACE(name);
    Claim claim(dir.file(name));
    EXPECT_EQ(claim.result, 0) << claim.error;
  }
  EXPECT_EQ(ReadFileBytes(dir.file("precious")), "precious");
  EXPECT_FALSE(fs::exists(dir.file("nowhere")));
  EXPECT_TRUE(fs::is_symlink(dir.file("link.LCK")));
}

}  // namespace
}  // namespace vostrel::test
