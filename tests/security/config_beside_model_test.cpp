// Hole 1 of issue 34: a configuration file beside a received model turned opening it into a
// batch run (which loaded the model's library, running its code) and sent output anywhere.
// Opened by the program and by the desktop program, such a folder now loads nothing and
// writes nothing outside the model's folder and the data folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "security/security_test_support.h"

namespace vostrel::test {
namespace {

class ConfigBesideModel : public ReceivedFolder {
 protected:
  void SetUp() override {
    ReceivedFolder::SetUp();
    fs::create_directories(elsewhere);
    // Any letter case: sibling programs on other systems write the name so.
    WriteConfig(folder + "Quarngis.Cfg", "RUN=YES\r\nRAW=" + victim + "\r\nDAT=" + elsewhere + "\r\nTEX\r\n");
    before = Outside();
  }
  void ExpectNothingLoadedOrWrittenOutside(const ProgramResult& run) {
    EXPECT_FALSE(Marked()) << run.output;
    EXPECT_EQ(ReadFileBytes(victim), kPrecious) << run.output;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << run.output;
    EXPECT_EQ(Outside(), before) << run.output;
  }
  std::string elsewhere = home.Model("../elsewhere");
  std::map<std::string, std::string> before;
};

TEST_F(ConfigBesideModel, OpeningTheModelWithoutADisplayRunsNoBatch) {
  const ProgramResult run = home.Run({model});
  ExpectNothingLoadedOrWrittenOutside(run);
  EXPECT_EQ(run.exitCode, 2) << run.output;  // the desktop program, which needs a display
  EXPECT_NE(run.output.find("cannot start the desktop program"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Option RUN=YES of the configuration file"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("is ignored: a batch run starts only with -RUN=YES on the command line"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadFileBytes(model), modelBytes);
  EXPECT_FALSE(fs::exists(home.Data("VostBat.REC")));
}

TEST_F(ConfigBesideModel, OpeningTheModelInTheDesktopProgramLoadsNothing) {
  ProgramStart start;
  start.env = {"QT_QPA_PLATFORM=offscreen", "VOSTREL_QUIT_AFTER_SHOW=1"};
  const ProgramResult run = home.Run({model}, start);
  ExpectNothingLoadedOrWrittenOutside(run);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(model), modelBytes);
  EXPECT_FALSE(fs::exists(home.Data("VostBat.REC")));
}

TEST_F(ConfigBesideModel, ABatchTheUserAsksForWritesOnlyIntoTheTwoFolders) {
  const ProgramResult run = home.Run({model, "-RUN=YES"});
  // The command line's RUN=YES is the user's consent to run the model and its library.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(victim), kPrecious) << run.output;
  EXPECT_TRUE(fs::is_empty(elsewhere));
  const std::vector<std::string> record = FileLines(home.Data("VostBat.REC"));
  const std::size_t start = FindLine(record, "START: ");
  const std::size_t header = FindLine(record, "***** ");
  const std::size_t raw = FindLine(record, "      Option RAW=" + victim + " of the configuration file ");
  const std::size_t dat = FindLine(record, "      Option DAT=" + elsewhere + " of the configuration file ");
  ASSERT_NE(raw, std::string::npos) << ReadFileBytes(home.Data("VostBat.REC"));
  ASSERT_NE(dat, std::string::npos);
  EXPECT_TRUE(start < raw && raw < header && start < dat && dat < header);
  EXPECT_NE(record[raw].find("is ignored: a configuration file beside the model cannot send output outside the "
                             "model's folder and the data folder"),
            std::string::npos);
  // What it may set, it sets: the text results in the data folder.
  EXPECT_TRUE(fs::exists(home.Data("Abund.txt")));
}

TEST_F(ConfigBesideModel, ARawDataFileInsideTheModelsFolderIsWritten) {
  fs::remove(folder + "Quarngis.Cfg");
  WriteConfig(folder + "QUARNGIS.CFG", "RAW=raw/m.RAW\r\nRAN=7\r\n");
  fs::create_directories(folder + "raw");
  ProgramStart inTheFolder;
  inTheFolder.folder = folder;
  const ProgramResult run = home.Run({model, "-RUN=YES"}, inTheFolder);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(folder + "raw/m.RAW")) << ReadFileBytes(home.Data("VostBat.REC"));
}

// A batch switched on by a configuration file the user keeps in the data folder runs, but a
// configuration file never consents to loading a library: only a trusted one is loaded.
TEST_F(ConfigBesideModel, ABatchOfAConfigurationFileLoadsNoUntrustedLibrary) {
  fs::remove(folder + "Quarngis.Cfg");
  WriteConfig(home.Data("QUARNGIS.CFG"), "RUN=YES\r\n");
  const ProgramResult run = home.Run({model});
  EXPECT_FALSE(Marked()) << run.output;
  EXPECT_EQ(run.exitCode, 13) << run.output;
  const std::string record = ReadFileBytes(home.Data("VostBat.REC"));
  EXPECT_NE(record.find("The model cannot be run: its user library \"" + folder + "mark.so\" is not loaded"),
            std::string::npos)
      << record;
}

}  // namespace
}  // namespace vostrel::test
