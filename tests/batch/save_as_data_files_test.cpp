// --save-as into another folder: a model that names data files beside it would not find them
// there. The tool names them and writes nothing, or copies them with --copy-data.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_test_support.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kIslandFiles = {"ISLAND.KCH", "ISLAND.FCH", "ISLAND.SCH", "ISLAND.DCH",
                                               "ISLAND.VCH", "DROUGHT.MCH", "DROUGHT.PCH"};

TEST(SaveAsDataFiles, AnotherFolderNeedsTheModelsDataFiles) {
  BatchHome home;
  const std::string from = home.Model("from/"), to = home.Model("to/");
  fs::create_directories(from);
  fs::create_directories(to);
  fs::copy_file(ExamplePath("temporal_data.mp"), from + "island.mp");
  for (const std::string& name : kIslandFiles) fs::copy_file(ExamplePath(name), from + name);

  // Into another folder: every file is named, nothing is written.
  ProgramResult run = home.Run({from + "island.mp", "--save-as", to + "island.mp"});
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("--copy-data"), std::string::npos) << run.output;
  for (const std::string& name : kIslandFiles) EXPECT_NE(run.output.find(name), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(to + "island.mp"));

  // Into the same folder nothing is missing.
  run = home.Run({from + "island.mp", "--save-as", from + "copy.mp"});
  EXPECT_EQ(run.exitCode, 0) << run.output;

  // With --copy-data the files go along, and the new model can be simulated.
  run = home.Run({from + "island.mp", "--save-as", to + "island.mp", "--copy-data"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const std::string& name : kIslandFiles)
    EXPECT_EQ(ReadFileBytes(to + name), ReadFileBytes(from + name)) << name;
  run = home.Run({to + "island.mp", "--check"});
  EXPECT_EQ(run.exitCode, 0) << run.output;

  // A folder that holds the files already needs no copies.
  fs::remove(to + "island.mp");
  run = home.Run({from + "island.mp", "--save-as", to + "island.mp"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(to + "island.mp"));
}

}  // namespace
}  // namespace vostrel::test
