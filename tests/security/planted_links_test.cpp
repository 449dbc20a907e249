// Hole 4 of issue 34: in a data folder or model folder that others can write, a symbolic link
// planted under a name the program writes made the batch overwrite or append to the link's
// target, and a link planted under the save's temporary name (".NAME.tmp-PID") turned the saved
// model into a link to the victim. The files the program names itself are now never written
// through a link; the model the user named may still be a link of the user's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "batch/batch_test_support.h"
#include "util/errors.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

const std::string kPrecious = "precious\r\n";

class PlantedLinks : public ::testing::Test {
 protected:
  void SetUp() override { model = home.CopyExample("single_population.mp", 4, "m.mp"); }
  // A link at `at` to a victim of its own, which holds kPrecious.
  void Plant(const std::string& at) {
    const std::string victim = home.Model("../victim-" + std::to_string(victims.size()) + ".txt");
    WriteFileBytes(victim, kPrecious);
    fs::create_symlink(victim, at);
    victims.emplace_back(at, victim);
  }
  void ExpectVictimsUntouched(const ProgramResult& run) const {
    for (const auto& [link, victim] : victims) {
      EXPECT_EQ(ReadFileBytes(victim), kPrecious) << link << "\n" << run.output;
      EXPECT_TRUE(fs::is_symlink(link)) << link;
    }
  }
  std::string Record() const {
    return fs::exists(home.Data("VostBat.REC")) ? ReadFileBytes(home.Data("VostBat.REC")) : std::string();
  }

  BatchHome home;
  std::string model;
  std::vector<std::pair<std::string, std::string>> victims;  // (link, victim)
};

TEST_F(PlantedLinks, TheRecordAndResultsFilesAreNotOpenedThroughALink) {
  for (const char* name : {"VostBat.RES", "VostBat.REC"}) {
    SCOPED_TRACE(name);
    victims.clear();
    for (const char* file : {"VostBat.RES", "VostBat.REC", "VostBat.LCK"}) fs::remove(home.Data(file));
    Plant(home.Data(name));
    const ProgramResult run = home.Run({model, "-RUN=YES"});
    ExpectVictimsUntouched(run);
    EXPECT_EQ(run.exitCode, 14) << run.output;
    EXPECT_NE(run.output.find("it is a symbolic link, which the program does not write through"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(home.Data("VostBat.LCK")));
  }
}

TEST_F(PlantedLinks, RawDataScaleFileAndTextResultsRefuseALink) {
  Plant(home.Model("m.RAW"));
  Plant(home.Model("m.SCL"));
  Plant(home.Data("Abund.txt"));
  const ProgramResult run = home.Run({model, "-RUN=YES", "-TEX", "-RAW"});
  ExpectVictimsUntouched(run);
  const std::string record = Record();
  EXPECT_NE(record.find("      Cannot open file for raw data output \"" + home.Model("m.RAW") +
                        "\": it is a symbolic link, which the program does not write through"),
            std::string::npos)
      << record;
  EXPECT_NE(record.find("      Error in saving to scale file: " + home.Model("m.SCL")), std::string::npos) << record;
  EXPECT_NE(record.find("Abund.txt\": it is a symbolic link"), std::string::npos) << record;
  EXPECT_TRUE(HasStoredResults(ReadFileBytes(model)));  // the model itself is saved
}

TEST_F(PlantedLinks, ChartsRefuseALink) {
  Plant(home.Data("IntExtRisk.svg"));
  const ProgramResult run = home.Run({model, "-RUN=YES", "-CHARTS=svg"});
  ExpectVictimsUntouched(run);
  EXPECT_NE(Record().find("IntExtRisk.svg\": it is a symbolic link"), std::string::npos) << Record();
}

TEST_F(PlantedLinks, TheSummaryRefusesALink) {
  Plant(home.Model("m-Summary.htm"));
  const ProgramResult run = home.Run({model, "-RUN=YES", "-SUMMARY"});
  ExpectVictimsUntouched(run);
  EXPECT_NE(Record().find("m-Summary.htm\": it is a symbolic link"), std::string::npos) << Record();
}

TEST_F(PlantedLinks, AContributionRunsModelRefusesALink) {
  Plant(home.Model("m_M1.MP"));
  const ProgramResult run = home.Run({model, "-RUN=YES", "-COMPUTE_CONTRIBUTION=Yes"});
  ExpectVictimsUntouched(run);
  EXPECT_NE(Record().find("      Error 7 in saving file " + home.Model("m_M1.MP")), std::string::npos) << Record();
  EXPECT_TRUE(HasStoredResults(ReadFileBytes(model)));
}

// The temporary file of a save was ".NAME.tmp-PID": a link planted under the name of the
// process that saves was written through, and renamed over the model.
TEST(PlantedTemporaryLink, ASaveNeverWritesThroughALinkAtItsTemporaryName) {
  TempDir dir;
  const std::string model = dir.file("m.mp"), victim = dir.file("victim.txt");
  WriteFileBytes(model, "old model");
  WriteFileBytes(victim, kPrecious);
  fs::create_symlink(victim, dir.file(".m.mp.tmp-" + std::to_string(::getpid())));
  SafeWriteFile(model, "new model", TLinkAtTarget::Follow);
  EXPECT_EQ(ReadFileBytes(victim), kPrecious);
  EXPECT_FALSE(fs::is_symlink(model));
  EXPECT_EQ(ReadFileBytes(model), "new model");
}

TEST(PlantedTemporaryLink, AFileTheProgramNamesRefusesALinkAndAUsersModelFollowsIt) {
  TempDir dir;
  const std::string victim = dir.file("victim.txt");
  WriteFileBytes(victim, kPrecious);
  fs::create_symlink(victim, dir.file("Abund.txt"));
  EXPECT_THROW(SafeWriteFile(dir.file("Abund.txt"), "results"), EInOutError);
  EXPECT_EQ(ReadFileBytes(victim), kPrecious);
  // The user's own link to the user's own model stays a link, and the model gets the bytes.
  WriteFileBytes(dir.file("real.mp"), "old");
  fs::create_symlink(dir.file("real.mp"), dir.file("link.mp"));
  SafeWriteFile(dir.file("link.mp"), "new", TLinkAtTarget::Follow);
  EXPECT_EQ(ReadFileBytes(dir.file("real.mp")), "new");
  EXPECT_TRUE(fs::is_symlink(dir.file("link.mp")));
}

}  // namespace
}  // namespace vostrel::test
