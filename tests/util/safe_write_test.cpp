// Saving through a temporary file and a rename: a symbolic link at a model the user named
// stays a link and the file it points to gets the new content (any other file refuses a link:
// tests/security/planted_links_test.cpp); the file keeps its permissions and its group; a write that
// fails at any byte leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <vector>

#include "support/test_env.h"
#include "support/write_faults.h"
#include "util/errors.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(SafeWrite, SymbolicLinksAreFollowed) {
  TempDir dir;
  fs::create_directories(dir.file("models"));
  fs::create_directories(dir.file("links"));
  WriteFileBytes(dir.file("models/real.mp"), "old");
  struct Case {
    const char* link;
    const char* target;  // as stored in the link
  } cases[] = {
      {"links/absolute.mp", nullptr},             // the target's absolute path
      {"links/relative.mp", "../models/real.mp"},  // relative to the link's folder
      {"links/chain.mp", "relative.mp"},           // a link to a link
  };
  int round = 0;
  for (const Case& c : cases) {
    const std::string link = dir.file(c.link);
    fs::create_symlink(c.target ? std::string(c.target) : dir.file("models/real.mp"), link);
    const std::string content = "new " + std::to_string(++round);
    SafeWriteFile(link, content, TLinkAtTarget::Follow);
    EXPECT_TRUE(IsLink(link)) << c.link;
    EXPECT_EQ(ReadFileBytes(dir.file("models/real.mp")), content) << c.link;
  }
  // Nothing is left beside the link or the target.
  for (const char* folder : {"models", "links"}) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.file(folder))) {
      ++files;
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(files, std::string(folder) == "models" ? 1 : 3);
  }

  // A link whose target does not exist yet: the target is created, the link stays.
  const std::string dangling = dir.file("links/new.mp");
  fs::create_symlink("../models/created.mp", dangling);
  SafeWriteFile(dangling, "created", TLinkAtTarget::Follow);
  EXPECT_TRUE(IsLink(dangling));
  EXPECT_EQ(ReadFileBytes(dir.file("models/created.mp")), "created");
}

TEST(SafeWrite, PermissionsAreKept) {
  TempDir dir;
  const std::string path = dir.file("model.mp");
  const mode_t oldMask = ::umask(022);
  for (mode_t mode : {mode_t(0600), mode_t(0664), mode_t(0444), mode_t(0640)}) {
    WriteFileBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    SafeWriteFile(path, "new");
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(StatOf(path).st_mode & 07777, mode) << std::oct << mode;
    fs::remove(path);
  }
  // A new file gets the usual mode of new files.
  SafeWriteFile(path, "fresh");
  EXPECT_EQ(StatOf(path).st_mode & 07777, mode_t(0644));
  ::umask(oldMask);
}

TEST(SafeWrite, GroupIsKeptWhereAllowed) {
  // A group of the user other than the one new files get (any group for the superuser).
  gid_t other = 0;
  bool found = false;
  if (::geteuid() == 0) {
    other = ::getegid() == 1 ? 2 : 1;
    found = true;
  } else {
    std::vector<gid_t> groups(std::size_t(::getgroups(0, nullptr)));
    groups.resize(std::size_t(::getgroups(int(groups.size()), groups.data())));
    for (gid_t g : groups)
      if (g != ::getegid()) {
        other = g;
        found = true;
      }
  }
  if (!found) GTEST_SKIP() << "the user has no second group";
  TempDir dir;
  const std::string path = dir.file("model.mp");
  WriteFileBytes(path, "old");
  ASSERT_EQ(::chown(path.c_str(), uid_t(-1), other), 0);
  SafeWriteFile(path, "new");
  EXPECT_EQ(StatOf(path).st_gid, other);
  EXPECT_EQ(ReadFileBytes(path), "new");
}

TEST(SafeWrite, AWriteThatFailsAtAnyByteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.file("model.mp");
  std::string content;
  for (int i = 0; i < 300; ++i) content += char('a' + i % 26);
  for (int error : {ENOSPC, EFBIG, EIO, EDQUOT}) {
    for (std::size_t budget = 0; budget < content.size(); budget += 13) {
      SCOPED_TRACE(std::to_string(error) + " after " + std::to_string(budget) + " bytes");
      WriteFileBytes(path, "old");
      try {
        FullDisk disk(budget, error);
        SafeWriteFile(path, content);
        ADD_FAILURE() << "no error raised";
      } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + path + "\"");
      }
      EXPECT_EQ(ReadFileBytes(path), "old");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
  }
  // Short writes that go on to the end make the whole file.
  FullDisk roomy(content.size());
  SafeWriteFile(path, content);
  EXPECT_EQ(ReadFileBytes(path), content);
  EXPECT_EQ(roomy.Written(), content.size());
}

}  // namespace
}  // namespace vostrel::test
