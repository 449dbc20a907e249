// An output folder held open from its check: a folder the program names itself refuses a link,
// its files are written relative to the folder that was checked (a swap of the folder for a
// link afterwards changes nothing), and a file below a confining folder is never reached
// through a link on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_env.h"
#include "util/errors.h"
#include "util/output_folder.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

TEST(OutputFolder, AFolderTheProgramNamesRefusesALink) {
  TempDir dir;
  fs::create_directories(dir.file("elsewhere"));
  fs::create_directory_symlink(dir.file("elsewhere"), dir.file("m-Ensemble"));
  try {
    TOutputFolder::Open(dir.file("m-Ensemble"), true);
    FAIL() << "a link was taken as the folder";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find("m-Ensemble\": it is a symbolic link"), std::string::npos) << e.what();
  }
  // A link among the user's own folders on the way is the user's.
  fs::create_directory_symlink(dir.file("elsewhere"), dir.file("mine"));
  const TOutputFolder inside = TOutputFolder::Open(dir.file("mine/m-Ensemble"), true);
  inside.WriteFile("a.csv", "1\n");
  EXPECT_TRUE(fs::exists(dir.file("elsewhere/m-Ensemble/a.csv")));
}

TEST(OutputFolder, FilesLandInTheFolderThatWasChecked) {
  TempDir dir;
  fs::create_directories(dir.file("elsewhere"));
  const TOutputFolder folder = TOutputFolder::Open(dir.file("out"), true);
  // Swapped for a link after the check: the writes still land in the checked folder.
  fs::rename(dir.file("out"), dir.file("moved"));
  fs::create_directory_symlink(dir.file("elsewhere"), dir.file("out"));
  folder.WriteFile("table.csv", "new\n");
  std::string problem;
  const int fd = folder.OpenFile("measures.csv", true, problem);
  ASSERT_GE(fd, 0) << problem;
  ::close(fd);
  EXPECT_TRUE(fs::is_empty(dir.file("elsewhere")));
  EXPECT_EQ(ReadFileBytes(dir.file("moved/table.csv")), "new\n");
  EXPECT_TRUE(fs::exists(dir.file("moved/measures.csv")));
}

TEST(OutputFolder, LinksAtAFilesNameAreNeitherWrittenNorRead) {
  TempDir dir;
  WriteFileBytes(dir.file("secret"), "precious");
  const TOutputFolder folder = TOutputFolder::Open(dir.file("out"), true);
  fs::create_symlink(dir.file("secret"), dir.file("out/report.htm"));
  EXPECT_THROW(folder.WriteFile("report.htm", "x"), EInOutError);
  std::string problem, bytes;
  EXPECT_LT(folder.OpenFile("report.htm", false, problem), 0);
  EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
  EXPECT_FALSE(folder.ReadFile("report.htm", bytes, problem, 1 << 20));
  EXPECT_EQ(ReadFileBytes(dir.file("secret")), "precious");
  // Names with a folder in them are not names of this folder's files.
  EXPECT_THROW(folder.WriteFile("../secret", "x"), EInOutError);
  bool missing = false;
  EXPECT_FALSE(folder.ReadFile("none.csv", bytes, problem, 1 << 20, &missing));
  EXPECT_TRUE(missing);
}

TEST(OutputFolder, AFileBelowAConfiningFolderIsNeverReachedThroughALink) {
  TempDir dir;
  fs::create_directories(dir.file("model/raw/deep"));
  fs::create_directories(dir.file("elsewhere"));
  std::string problem;
  int fd = OpenOutputFileBeneath(dir.file("model"), dir.file("model/raw/deep/m.RAW"), false, problem);
  ASSERT_GE(fd, 0) << problem;
  ::close(fd);
  EXPECT_TRUE(fs::exists(dir.file("model/raw/deep/m.RAW")));
  // Any folder on the way swapped for a link fails the open.
  fs::remove_all(dir.file("model/raw"));
  fs::create_directories(dir.file("elsewhere/deep"));
  fs::create_directory_symlink(dir.file("elsewhere"), dir.file("model/raw"));
  fd = OpenOutputFileBeneath(dir.file("model"), dir.file("model/raw/deep/m.RAW"), false, problem);
  EXPECT_LT(fd, 0);
  EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
  EXPECT_FALSE(fs::exists(dir.file("elsewhere/deep/m.RAW")));
  // And a file outside the folder is refused by name.
  EXPECT_LT(OpenOutputFileBeneath(dir.file("model"), dir.file("elsewhere/x.RAW"), false, problem), 0);
  EXPECT_NE(problem.find("does not lie in the folder"), std::string::npos) << problem;
}

}  // namespace
}  // namespace vostrel::test
