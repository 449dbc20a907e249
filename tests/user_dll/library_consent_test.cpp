// Loading a user library only with the user's consent: the facts shown about a file, the trust
// list (the same file is trusted, a changed one is not), the three answers to the question, a
// model without its library (values kept, saved unchanged, its run refused) and the command
// that loads it on request.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/run/user_library_run.h"
#include "model/user_library_consent.h"
#include "support/model_files.h"
#include "user_dll/user_dll_test_support.h"
#include "util/filenames.h"
#include "util/settings.h"
#include "util/sha256.h"

namespace vostrel::test {
namespace {

class UserLibraryConsent : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsForTesting(std::make_unique<IniFileSettings>(dir.file("settings.conf")));
    SetUntrustedUserLibrariesAllowed(false);
    CopyFile(VOSTREL_TESTLIB_FULL_DD, library);
  }
  void TearDown() override {
    SetUserLibraryAsker(nullptr);
    SetUntrustedUserLibrariesAllowed(true);
    SetProgramDirForTesting("");
    SetSettingsForTesting(nullptr);
  }

  TUserLibraryFacts Facts() {
    TUserLibraryFacts facts;
    EXPECT_TRUE(ReadUserLibraryFacts(library, facts));
    return facts;
  }

  // A saved model naming the library, with values of its three parameters in population 1.
  std::string SavedModel() {
    const TUntrustedUserLibrariesAllowed allowed;
    auto model = MakeModel({{1.0}}, 2, {1000}, 5, 0);
    for (int m = 1; m <= 2; ++m) model->PopList.Items(m).K = "5000";
    UseLibrary(*model, library);
    model->PopList.Items(1).SetUserDefined(0, 2.5);
    model->PopList.Items(1).SetUserDefined(1, -1.25);
    EXPECT_EQ(SaveModelFile(*model, dir.file("model.mp"), TYesNoPrompt::tyNo, false), 0);
    return dir.file("model.mp");
  }

  // Reads the model, answering the question with `answer`; the paths asked about.
  std::vector<std::string> Read(TVostrel& model, const std::string& path, TUserLibraryChoice answer) {
    std::vector<std::string> asked;
    SetUserLibraryAsker([&asked, answer](const TUserLibraryFacts& facts) {
      asked.push_back(facts.Path);
      return answer;
    });
    EXPECT_EQ(ReadModelFile(model, path), 0);
    SetUserLibraryAsker(nullptr);
    return asked;
  }

  TempDir dir;
  std::string library = dir.file("userdd.so");
};

TEST_F(UserLibraryConsent, FactsOfTheFile) {
  const TUserLibraryFacts facts = Facts();
  EXPECT_EQ(facts.Path, std::filesystem::canonical(library).string());
  EXPECT_EQ(facts.Size, std::filesystem::file_size(library));
  EXPECT_TRUE(std::regex_match(facts.Modified, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << facts.Modified;
  EXPECT_EQ(facts.Sha256, Sha256Hex(ReadFileBytes(library)));
  TUserLibraryFacts none;
  EXPECT_FALSE(ReadUserLibraryFacts(dir.file("missing.so"), none));
}

TEST_F(UserLibraryConsent, TrustListAcceptsTheSameFileAndRefusesAChangedOne) {
  EXPECT_FALSE(IsUserLibraryTrusted(Facts(), Settings()));
  TrustUserLibrary(Facts(), Settings());
  EXPECT_TRUE(IsUserLibraryTrusted(Facts(), Settings()));
  EXPECT_TRUE(UserLibraryMayLoadWithoutAsking(library));
  // Kept in the settings file, for the next program run.
  IniFileSettings reread(dir.file("settings.conf"));
  EXPECT_TRUE(IsUserLibraryTrusted(Facts(), reread));

  WriteFileBytes(library, ReadFileBytes(library) + "x");
  EXPECT_FALSE(IsUserLibraryTrusted(Facts(), Settings()));
  EXPECT_FALSE(UserLibraryMayLoadWithoutAsking(library));
  // Trusting the changed file replaces the entry of its path.
  TrustUserLibrary(Facts(), Settings());
  EXPECT_TRUE(IsUserLibraryTrusted(Facts(), Settings()));
  EXPECT_EQ(Settings().ReadInteger("TrustedUserLibraries\\size", 0), 1);
}

TEST_F(UserLibraryConsent, ALibraryBesideTheProgramIsTrusted) {
  EXPECT_FALSE(UserLibraryMayLoadWithoutAsking(library));
  SetProgramDirForTesting(dir.path());
  EXPECT_TRUE(UserLibraryMayLoadWithoutAsking(library));
}

TEST_F(UserLibraryConsent, TheThreeAnswers) {
  const std::string model = SavedModel();
  const std::string path = std::filesystem::canonical(library).string();
  const struct {
    TUserLibraryChoice answer;
    bool loaded, askedAgain;
  } cases[] = {{TUserLibraryChoice::LoadOnce, true, true},
               {TUserLibraryChoice::DoNotLoad, false, true},
               {TUserLibraryChoice::AlwaysTrust, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.answer));
    AllMessages messages;
    auto first = MakeModel({{1.0}}, 2, {1000}, 5, 0);
    EXPECT_EQ(Read(*first, model, c.answer), std::vector<std::string>{path});
    EXPECT_EQ(first->DllLoaded(), c.loaded);
    // Loaded or not, the values are the file's.
    EXPECT_EQ(first->PopList.Items(1).UserDefined(0), 2.5);
    EXPECT_EQ(first->PopList.Items(1).UserDefined(1), -1.25);

    auto second = MakeModel({{1.0}}, 2, {1000}, 5, 0);
    EXPECT_EQ(Read(*second, model, TUserLibraryChoice::DoNotLoad).size(), c.askedAgain ? 1u : 0u);
    EXPECT_EQ(second->DllLoaded(), !c.askedAgain);
    EXPECT_TRUE(messages.texts.empty()) << messages.All();
  }
}

TEST_F(UserLibraryConsent, WithoutAnAskerAnUntrustedLibraryStaysUnloaded) {
  const std::string model = SavedModel();
  AllMessages messages;
  auto read = MakeModel({{1.0}}, 2, {1000}, 5, 0);
  ASSERT_EQ(ReadModelFile(*read, model), 0);
  EXPECT_FALSE(read->DllLoaded());
  EXPECT_TRUE(messages.texts.empty()) << messages.All();
}

TEST_F(UserLibraryConsent, AModelWithoutItsLibrarySavesUnchangedRefusesToRunAndLoadsOnRequest) {
  const std::string model = SavedModel();
  const std::string original = ReadFileBytes(model);
  AllMessages messages;
  auto read = MakeModel({{1.0}}, 2, {1000}, 5, 0);
  ASSERT_TRUE(Read(*read, model, TUserLibraryChoice::DoNotLoad).size() == 1);
  ASSERT_FALSE(read->DllLoaded());

  ASSERT_EQ(SaveModelFile(*read, dir.file("again.mp"), TYesNoPrompt::tyNo, false), 0) << messages.All();
  EXPECT_EQ(ReadFileBytes(dir.file("again.mp")), original);

  EXPECT_FALSE(RunModel(*read));
  EXPECT_FALSE(read->DllLoaded());
  EXPECT_TRUE(messages.Has(UserLibraryNotLoadedText(library))) << messages.All();

  // The desktop's "Load User Library": loaded, the values read from the file kept.
  ASSERT_TRUE(LoadUserLibraryOnRequest(*read)) << messages.All();
  EXPECT_TRUE(read->DllLoaded());
  EXPECT_EQ(read->PopList.Items(1).UserDefinedValues(), (std::vector<double>{2.5, -1.25, 3}));
  EXPECT_FALSE(UntrustedUserLibrariesAllowed()) << "the permission ends with the command";
  EXPECT_TRUE(RunModel(*read)) << messages.All();
}

}  // namespace
}  // namespace vostrel::test
