// Loading a user library: its parameter descriptions and the populations' values, locating a
// file named without a folder, the messages for files that cannot be used, validation, and
// the values in the model file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "model/vostrel.h"
#include "support/model_files.h"
#include "user_dll/user_dll_test_support.h"
#include "util/errors.h"
#include "util/filenames.h"

namespace vostrel::test {
namespace {

std::unique_ptr<TVostrel> ThreePopulations() {
  return MakeModel({{0.0, 1.5}, {0.5, 0.8}}, 3, {60, 40}, 10, 0);
}

TEST(UserLibraryLoading, AllFourFunctionsAndThreeParametersWithDefaultsInEveryPopulation) {
  AllMessages messages;
  auto model = ThreePopulations();
  UseLibrary(*model, VOSTREL_TESTLIB_FULL_DD);

  ASSERT_TRUE(model->DllLoaded()) << messages.All();
  EXPECT_TRUE(messages.texts.empty()) << messages.All();
  EXPECT_NE(model->InitializeSimulation(), nullptr);
  EXPECT_NE(model->FinalizeSimulation(), nullptr);
  EXPECT_NE(model->ComputeDensityDependence(), nullptr);
  EXPECT_TRUE(model->HasUserDefinedParameters());
  // Each entry gives the name, lowest value, highest value, default and decimals. The defaults 1,
  // 2 and 3 are what every population receives. The decimals 2, 3 and 1 decide how the values are
  // written in TheModelFileKeepsThemWithTheirDecimals.
  const std::vector<TParameterInfo> expected = {
      {"alpha", 0.0, 10.0, 1.0, 2}, {"beta", -5.0, 5.0, 2.0, 3}, {"gamma", 0.0, 100.0, 3.0, 1}};
  EXPECT_EQ(model->UserParameterInfos(), expected);
  EXPECT_EQ(model->UserParameterInfo(2), expected[2]);
  // The highest valid index is the count minus one, so with three parameters index 2 is the last
  // and index 3 throws ERangeError.
  EXPECT_EQ(model->UserParameterInfoHigh(), 2);
  EXPECT_THROW(model->UserParameterInfo(3), ERangeError);
  // All three populations get the defaults, not only the first.
  for (int m = 1; m <= 3; ++m)
    EXPECT_EQ(model->PopList.Items(m).UserDefinedValues(), (std::vector<double>{1, 2, 3})) << "population " << m;

  // Leaving user-defined density dependence releases the library and the descriptions.
  model->SetDDforAllPop(DDType::Logistic);
  EXPECT_FALSE(model->DllLoaded());
  // The parameter count falls to zero with the descriptions, so no population can be checked
  // against them.
  EXPECT_EQ(model->UserParameterCount(), 0);
  EXPECT_EQ(model->ComputeDensityDependence(), nullptr);
}

TEST(UserLibraryLoading, EveryLoadResetsTheValuesToTheDefaults) {
  AllMessages messages;
  auto model = ThreePopulations();
  UseLibrary(*model, VOSTREL_TESTLIB_FULL_DD);
  // 7.5 replaces alpha's default in population 2. The release and reload below must bring back 1,
  // so a reload does not keep values.
  model->PopList.Items(2).SetUserDefined(0, 7.5);
  model->SetPopSpecificDD(true);  // released
  model->SetPopSpecificDD(false);  // loaded again
  ASSERT_TRUE(model->DllLoaded());
  EXPECT_EQ(model->PopList.Items(2).UserDefinedValues(), (std::vector<double>{1, 2, 3}));
}

TEST(UserLibraryLoading, OnlyTheDensityDependenceFunction) {
  AllMessages messages;
  auto model = ThreePopulations();
  UseLibrary(*model, VOSTREL_TESTLIB_DD_ONLY);
  ASSERT_TRUE(model->DllLoaded()) << messages.All();
  EXPECT_EQ(model->InitializeSimulation(), nullptr);
  EXPECT_EQ(model->FinalizeSimulation(), nullptr);
  // A library without the parameter function gives no descriptions, a count of zero and an empty
  // value list in each population.
  EXPECT_FALSE(model->HasUserDefinedParametersFunction());
  EXPECT_FALSE(model->HasUserDefinedParameters());
  EXPECT_EQ(model->UserParameterCount(), 0);
  for (int m = 1; m <= 3; ++m) EXPECT_TRUE(model->PopList.Items(m).UserDefinedValues().empty());
  // The missing descriptions are reported by throwing an Exception with a two-line text joined by
  // \r\n. ADD_FAILURE marks the test failed if nothing is thrown.
  try {
    model->VerifyUserParameterInfo();
    ADD_FAILURE() << "no error raised";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "User defined parameters info is not available.\r\n"
                 "(User dll is probably not loaded or doesn't define user parameter info.)");
  }
  // Asking to load the descriptions when the library lacks the function is treated as a broken
  // assertion, not as a user error with a message.
  EXPECT_THROW(model->LoadUserDefinedParametersInfo(), EAssertionFailed);
}

// A 32-bit ELF header: the magic, EI_CLASS = ELFCLASS32, little endian, version 1.
std::string Elf32Bytes() {
  // The literal is split in two because "\x7fELF" would be read as a single hex escape running
  // into E and F.
  std::string bytes = "\x7f" "ELF";
  bytes += '\x01';
  bytes += '\x01';
  bytes += '\x01';
  // Zeros pad the file to 64 bytes, so it is long enough to be read as a header, while only the
  // first seven bytes are set.
  bytes.resize(64, '\0');
  return bytes;
}

// Files that cannot serve as a user library and what loading and validating them say.
struct UnusableFile {
  // The trace label shown when a case fails.
  const char* what;
  // Returns either a fixed library path or a file it wrote into the given folder.
  std::string (*make)(const TempDir& dir);  // the file's path
  std::string loadMessage;                   // "%s": the path
  // The same idea for TVostrel::ValidateUserDll. For the missing function it quotes the path, and
  // the load message does not.
  std::string validateMessage;
};

// Replaces only the first "%s". A text without one is returned unchanged.
std::string Replace(std::string text, const std::string& path) {
  std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

// Each case must fail twice. Loading into a model gives exactly one message and no values in any
// population. Standalone validation also gives exactly one message.
TEST(UserLibraryLoading, FilesThatCannotServeAndTheirMessages) {
  const std::vector<UnusableFile> cases = {
      {"no density-dependence function", [](const TempDir&) { return std::string(VOSTREL_TESTLIB_NO_DD); },
       "Could not find ComputeDensityDependence function in %s",
       "Could not find ComputeDensityDependence function in \"%s\""},
      {"other word size",
       [](const TempDir& dir) {
         // A 32-bit ELF header, so the failure is the word-size message and not a generic load
         // error.
         WriteFileBytes(dir.file("old32.so"), Elf32Bytes());
         return dir.file("old32.so");
       },
       "Could not load \"%s\".  64-bit Vostrel cannot load 32-bit libraries.",
       "Could not load \"%s\".  64-bit Vostrel cannot load 32-bit libraries."},
      {"no library at all",
       [](const TempDir& dir) {
         // Plain text, so the loader's own reason follows "because". Only the prefix is compared.
         WriteFileBytes(dir.file("notes.so"), "These are notes, not a library.\n");
         return dir.file("notes.so");
       },
       "Could not load specified DLL because %s", "Could not load specified DLL because %s"},
  };
  for (const UnusableFile& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case, so files written by one case cannot affect the next.
    TempDir dir;
    const std::string path = c.make(dir);
    {
      AllMessages messages;
      auto model = ThreePopulations();
      UseLibrary(*model, path);
      EXPECT_FALSE(model->DllLoaded());
      EXPECT_EQ(model->ComputeDensityDependence(), nullptr);
      ASSERT_EQ(messages.texts.size(), 1u) << messages.All();
      // rfind with position 0 is a prefix test: the message must start with the expected text and
      // may carry more after it.
      EXPECT_EQ(messages.texts[0].rfind(Replace(c.loadMessage, path), 0), 0u) << messages.All();
      for (int m = 1; m <= 3; ++m) EXPECT_TRUE(model->PopList.Items(m).UserDefinedValues().empty());
    }
    AllMessages messages;
    EXPECT_FALSE(TVostrel::ValidateUserDll(path));
    ASSERT_EQ(messages.texts.size(), 1u) << messages.All();
    EXPECT_EQ(messages.texts[0].rfind(Replace(c.validateMessage, path), 0), 0u) << messages.All();
  }
}

TEST(UserLibraryLoading, ValidationAsksForAnExistingFileWithTheFunction) {
  AllMessages messages;
  // An empty name fails without any message. A missing path gets the "Cannot find" message.
  EXPECT_FALSE(TVostrel::ValidateUserDll(""));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_FALSE(TVostrel::ValidateUserDll("/nonexistent/ricker.so"));
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"Cannot find user dll \"/nonexistent/ricker.so\""}));
  messages.texts.clear();
  EXPECT_TRUE(TVostrel::ValidateUserDll(VOSTREL_TESTLIB_DD_ONLY));
  EXPECT_TRUE(messages.texts.empty()) << messages.All();

  // Validation never touches the model's own library.
  auto model = ThreePopulations();
  UseLibrary(*model, VOSTREL_TESTLIB_FULL_DD);
  ASSERT_TRUE(model->DllLoaded());
  // Validating the very file the model has loaded must leave the model's library and its three
  // parameters in place.
  EXPECT_TRUE(TVostrel::ValidateUserDll(VOSTREL_TESTLIB_FULL_DD));
  EXPECT_TRUE(model->DllLoaded());
  EXPECT_EQ(model->UserParameterCount(), 3);
}

TEST(UserLibraryLoading, ElfClassOfFiles) {
  TempDir dir;
  WriteFileBytes(dir.file("a.so"), Elf32Bytes());
  WriteFileBytes(dir.file("b.so"), "\x7f" "EL");
  // ElfClassOfFile returns the class byte: 1 for the 32-bit header and 2 for the built test
  // library. It returns 0 when the magic is cut short, as in b.so's three bytes, or when the file
  // is missing.
  EXPECT_EQ(ElfClassOfFile(dir.file("a.so")), 1);
  EXPECT_EQ(ElfClassOfFile(VOSTREL_TESTLIB_FULL_DD), 2);
  EXPECT_EQ(ElfClassOfFile(dir.file("b.so")), 0);
  EXPECT_EQ(ElfClassOfFile(dir.file("missing.so")), 0);
}

// A library named without a folder is looked for beside the model file, then beside the
// program; otherwise the user is asked.
class LocatingTheLibrary : public ::testing::Test {
 protected:
  // "Beside the program" is pointed at a temporary folder. TearDown clears it so later tests do
  // not search there.
  void SetUp() override { SetProgramDirForTesting(programDir.path()); }
  void TearDown() override { SetProgramDirForTesting(""); }

  // The file name is set before the library so the search can start in the model's folder. The
  // bare name "userdd.so" is what triggers the search.
  std::unique_ptr<TVostrel> ModelIn(const TempDir& dir) {
    auto model = ThreePopulations();
    model->SetFilename(dir.file("model.mp"));
    UseLibrary(*model, "userdd.so");
    return model;
  }

  // Separate folders for the model, the program and a user's choice. The dialog recorder keeps
  // every preset and title shown; with no answer set, the dialog is cancelled.
  TempDir modelDir, programDir, elsewhere;
  AllMessages messages;
  DialogRecorder dialog;
};

TEST_F(LocatingTheLibrary, BesideTheModelFileFirst) {
  // Different libraries in the two folders tell the pick apart: the full one has three parameters
  // and the other none.
  CopyFile(VOSTREL_TESTLIB_FULL_DD, modelDir.file("userdd.so"));
  CopyFile(VOSTREL_TESTLIB_DD_ONLY, programDir.file("userdd.so"));
  auto model = ModelIn(modelDir);
  ASSERT_TRUE(model->DllLoaded()) << messages.All();
  EXPECT_EQ(model->UserParameterCount(), 3);  // the model folder's library
  // The stored name stays bare even though a folder was searched, so the saved model still names
  // only the file.
  EXPECT_EQ(model->UserDllFilename(), "userdd.so");
  EXPECT_TRUE(dialog.presets.empty());
  // UserDllSearchPath resolves the bare name against the model's file name to a path that
  // validation accepts.
  EXPECT_TRUE(TVostrel::ValidateUserDll(UserDllSearchPath("userdd.so", model->Filename())));
}

TEST_F(LocatingTheLibrary, ThenBesideTheProgram) {
  // Nothing is beside the model this time, so the program's folder is the second place looked in.
  CopyFile(VOSTREL_TESTLIB_FULL_DD, programDir.file("userdd.so"));
  auto model = ModelIn(modelDir);
  ASSERT_TRUE(model->DllLoaded()) << messages.All();
  EXPECT_EQ(model->UserDllFilename(), "userdd.so");
  EXPECT_TRUE(dialog.presets.empty());
}

TEST_F(LocatingTheLibrary, OtherwiseTheUserIsAskedWithTheBareNamePreset) {
  auto model = ModelIn(modelDir);  // the user cancels
  EXPECT_FALSE(model->DllLoaded());
  EXPECT_EQ(dialog.presets, (std::vector<std::string>{"userdd.so"}));
  EXPECT_EQ(dialog.titles, (std::vector<std::string>{"Please Locate User Dll"}));
  EXPECT_TRUE(messages.texts.empty()) << messages.All();

  // After the cancel, the dialog answers with a file elsewhere. Releasing and reloading asks a
  // second time, and the chosen full path replaces the bare name.
  CopyFile(VOSTREL_TESTLIB_FULL_DD, elsewhere.file("chosen.so"));
  dialog.answer = elsewhere.file("chosen.so");
  model->SetPopSpecificDD(true);
  model->SetPopSpecificDD(false);  // loads again and asks again
  ASSERT_TRUE(model->DllLoaded()) << messages.All();
  EXPECT_EQ(model->UserDllFilename(), elsewhere.file("chosen.so"));
  EXPECT_EQ(dialog.presets.size(), 2u);
}

TEST_F(LocatingTheLibrary, ABatchRunNeverAsks) {
  // A batch run must not open the dialog, so a library found in neither folder stays unloaded.
  RunningBatch = true;
  auto model = ModelIn(modelDir);
  EXPECT_FALSE(model->DllLoaded());
  EXPECT_TRUE(dialog.presets.empty());
}

TEST(UserParameterValues, ValuesOutsideTheirRangeAreMovedIntoItAndNamedOnce) {
  AllMessages messages;
  auto model = ThreePopulations();
  UseLibrary(*model, VOSTREL_TESTLIB_FULL_DD);  // alpha: 0..10, beta: -5..5, gamma: 0..100
  // Out of range: 15 is above alpha's 10, -1 is below alpha's 0, and 250 is above gamma's 100.
  model->PopList.Items(1).SetUserDefined(0, 15);
  model->PopList.Items(2).SetUserDefined(0, -1);
  model->PopList.Items(3).SetUserDefined(2, 250);

  // Both calls report, so the same text appears twice. Only the second moves values to the nearest
  // bound: 15 to 10, -1 to 0, 250 to 100. Alpha is named once although two populations had it out
  // of range.
  model->ValidateUserParameters(true, false);  // reports, changes nothing
  EXPECT_EQ(model->PopList.Items(1).UserDefined(0), 15);
  model->ValidateUserParameters(true, true);
  EXPECT_EQ(model->PopList.Items(1).UserDefined(0), 10);
  EXPECT_EQ(model->PopList.Items(2).UserDefined(0), 0);
  EXPECT_EQ(model->PopList.Items(3).UserDefined(2), 100);
  const std::string expected = "The following user parameters were changed to fall within the specified range: alpha, gamma";
  EXPECT_EQ(messages.texts, (std::vector<std::string>{expected, expected}));

  messages.texts.clear();
  model->ValidateUserParameters(true, true);  // nothing left to report
  EXPECT_TRUE(messages.texts.empty()) << messages.All();

  // A fourth value: reported, and kept.
  model->PopList.Items(2).SetUserDefined(3, 4.5);
  // Beta 9 is above its highest value 5. Population 2 ends with alpha 0 from the earlier move,
  // beta 5, gamma's default 3 and the extra 4.5, which is kept. The one message joins the
  // extra-value notice and the range notice with a blank line.
  model->PopList.Items(2).SetUserDefined(1, 9);
  model->ValidateUserParameters(true, true);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0],
            "One or more populations had more user parameters than the current user dll has specified.\r\n\r\n"
            "The following user parameters were changed to fall within the specified range: beta");
  EXPECT_EQ(model->PopList.Items(2).UserDefinedValues(), (std::vector<double>{0, 5, 3, 4.5}));
}

TEST(UserParameterValues, TheModelFileKeepsThemWithTheirDecimals) {
  AllMessages messages;
  TempDir dir;
  auto model = ThreePopulations();
  UseLibrary(*model, VOSTREL_TESTLIB_FULL_DD);
  model->PopList.Items(1).SetUserDefined(0, 2.5);
  model->PopList.Items(1).SetUserDefined(1, -1.25);
  model->PopList.Items(1).SetUserDefined(2, 42);
  model->PopList.Items(3).SetUserDefined(1, 0.0626);
  ASSERT_EQ(SaveModelFile(*model, dir.file("ud.mp"), TYesNoPrompt::tyNo, false), 0) << messages.All();

  const std::string bytes = ReadFileBytes(dir.file("ud.mp"));
  // Population 1 is written with each parameter's decimals: 2.5 as 2.50, -1.25 as -1.250, 42 as
  // 42.0.
  EXPECT_NE(bytes.find(",2.50,-1.250,42.0\r\n"), std::string::npos);  // alpha 2, beta 3, gamma 1 decimals
  // More digits than the library declares: kept in the exponent form, so the save changes nothing.
  EXPECT_NE(bytes.find(",1.00, 6.26E-0002,3.0\r\n"), std::string::npos) << bytes;
  // The library path is stored on a line of its own, ended by CRLF.
  EXPECT_NE(bytes.find(std::string("\r\n") + VOSTREL_TESTLIB_FULL_DD + "\r\n"), std::string::npos);

  auto read = ThreePopulations();
  // The exact 0.0626 read back shows that the exponent form keeps the value unchanged.
  ASSERT_EQ(ReadModelFile(*read, dir.file("ud.mp"), true), 0) << messages.All();
  ASSERT_TRUE(read->DllLoaded());
  EXPECT_EQ(read->UserParameterCount(), 3);
  EXPECT_EQ(read->PopList.Items(1).UserDefinedValues(), (std::vector<double>{2.5, -1.25, 42}));
  // Population 2 was never given values, so it holds the defaults.
  EXPECT_EQ(read->PopList.Items(2).UserDefinedValues(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(read->PopList.Items(3).UserDefinedValues()[1], 0.0626);
  EXPECT_EQ(read->PopList.Items(3).UserDefinedValues()[0], 1);
}

}  // namespace
}  // namespace vostrel::test
