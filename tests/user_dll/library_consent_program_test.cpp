// The real program and a library whose initialiser leaves a mark in the program's folder:
// the tools load an untrusted library only with --allow-library, a batch run loads it and
// records its path and SHA-256.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_test_support.h"
#include "model/user_library_consent.h"
#include "support/model_files.h"
#include "user_dll/user_dll_test_support.h"
#include "util/sha256.h"

namespace vostrel::test {
namespace {

class UserLibraryProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home.Model(""));
    CopyFile(VOSTREL_TESTLIB_MARK, library);
    // Written without loading the library: its mark would land in the test's own folder.
    SetUntrustedUserLibrariesAllowed(false);
    auto model = LibraryModel(library, 1, 3, 2);
    SetUntrustedUserLibrariesAllowed(true);
    ASSERT_FALSE(model->DllLoaded());
    ASSERT_EQ(SaveModelFile(*model, model_, TYesNoPrompt::tyNo, false), 0);
  }
  // The mark file in the program's current folder (the home).
  std::string Mark() const { return home.Model("../library-mark"); }
  bool Marked() const { return std::filesystem::exists(Mark()); }

  BatchHome home;
  std::string library = home.Model("mark.so");
  std::string model_ = home.Model("marked.mp");
};

TEST_F(UserLibraryProgram, CheckLoadsAnUntrustedLibraryOnlyWhenAllowed) {
  const ProgramResult without = home.Run({model_, "--check"});
  EXPECT_FALSE(Marked()) << without.output;
  EXPECT_NE(without.output.find("The user library \"" + std::filesystem::canonical(library).string() +
                                "\" was not loaded: it is not trusted. Give --allow-library to load it."),
            std::string::npos)
      << without.output;

  const ProgramResult with = home.Run({model_, "--check", "--allow-library"});
  EXPECT_TRUE(Marked()) << with.output;
  EXPECT_EQ(with.output.find("was not loaded"), std::string::npos) << with.output;
}

TEST_F(UserLibraryProgram, SaveAsWithoutTheLibraryKeepsTheFile) {
  const ProgramResult run = home.Run({model_, "--save-as", home.Model("copy.mp")});
  EXPECT_FALSE(Marked()) << run.output;
  EXPECT_EQ(ReadFileBytes(home.Model("copy.mp")), ReadFileBytes(model_)) << run.output;
}

TEST_F(UserLibraryProgram, ABatchRunLoadsTheLibraryAndRecordsItsHash) {
  const ProgramResult run = home.Run({model_, "-RUN=YES"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Marked());
  std::string hash;
  ASSERT_TRUE(Sha256OfFile(library, hash));
  const std::vector<std::string> record = FileLines(home.Data("VostBat.REC"));
  EXPECT_NE(FindLine(record, "      User library " + std::filesystem::canonical(library).string() + " SHA-256 " + hash),
            std::string::npos);
}

}  // namespace
}  // namespace vostrel::test
