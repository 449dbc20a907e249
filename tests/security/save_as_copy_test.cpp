// Hole 2 of issue 34: --save-as --copy-data copied a data file whose name the model gives as
// "../x" (plainly, or through a symbolic link in the source folder that does not exist at the
// destination) outside the destination folder. Such names are now refused, naming them, and
// nothing is written.

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_test_support.h"
#include "security/security_test_support.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

TEST(SaveAsCopy, NamesLeadingOutOfTheDestinationAreRefused) {
  BatchHome home;
  const std::string from = home.Model("received/"), to = home.Model("out/deep/");
  fs::create_directories(from + "a/b");
  fs::create_directories(to);
  // The model's population names two data files whose names leave any folder they are put in.
  std::vector<std::string> lines = FileLines(ExamplePath("temporal_data.mp"));
  std::string& population = lines.at(44);
  const auto replace = [&](const std::string& what, const std::string& with) {
    population.replace(population.find(what), what.size(), with);
  };
  replace("ISLAND.KCH", "../authorized_keys");               // plainly
  replace("ISLAND.FCH", "lnk/../../autostart.desktop");      // through a link that exists only here
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteFileBytes(from + "island.mp", bytes);
  for (const char* name : {"ISLAND.SCH", "ISLAND.DCH", "ISLAND.VCH", "DROUGHT.MCH", "DROUGHT.PCH"})
    fs::copy_file(ExamplePath(name), from + name);
  // Where the sender put the files so that the model reads them in its own folder.
  fs::copy_file(ExamplePath("ISLAND.KCH"), home.Model("authorized_keys"));
  fs::create_directory_symlink("a/b", from + "lnk");
  fs::copy_file(ExamplePath("ISLAND.FCH"), from + "autostart.desktop");
  ASSERT_EQ(home.Run({from + "island.mp", "--check"}).exitCode, 0);

  const ProgramResult run = home.Run({from + "island.mp", "--save-as", to + "island.mp", "--copy-data"});
  EXPECT_EQ(run.exitCode, 15) << run.output;
  EXPECT_NE(run.output.find("these data file names of the model lead outside the folder of " + to +
                            "island.mp: ../authorized_keys, lnk/../../autostart.desktop.  Nothing was copied."),
            std::string::npos)
      << run.output;
  // Nothing anywhere: not the victims above the destination, not the model, not a folder.
  EXPECT_FALSE(fs::exists(home.Model("out/authorized_keys")));
  EXPECT_FALSE(fs::exists(home.Model("out/autostart.desktop")));
  EXPECT_TRUE(fs::is_empty(to));
  EXPECT_EQ(std::distance(fs::directory_iterator(home.Model("out")), fs::directory_iterator()), 1);
}

TEST(SaveAsCopy, ALinkAtTheDestinationIsNotWrittenThrough) {
  BatchHome home;
  const std::string from = home.Model("from/"), to = home.Model("to/");
  fs::create_directories(from);
  fs::create_directories(to);
  fs::copy_file(ExamplePath("temporal_data.mp"), from + "island.mp");
  for (const char* name : {"ISLAND.KCH", "ISLAND.FCH", "ISLAND.SCH", "ISLAND.DCH", "ISLAND.VCH", "DROUGHT.MCH",
                           "DROUGHT.PCH"})
    fs::copy_file(ExamplePath(name), from + name);
  // A dangling link planted in the destination under a data file's name.
  const std::string victim = home.Model("victim.txt");
  fs::create_symlink(victim, to + "ISLAND.KCH");
  const ProgramResult run = home.Run({from + "island.mp", "--save-as", to + "island.mp", "--copy-data"});
  EXPECT_FALSE(fs::exists(victim)) << run.output;
  EXPECT_TRUE(fs::is_symlink(to + "ISLAND.KCH"));
}

// A data file that is a link out of the source folder, or lies in a folder of it that is a
// link, brought the file it points to along (a secret file came with the copy); only regular
// files inside the source folder are copied, and the others are named.
TEST(SaveAsCopy, OnlyRegularFilesInsideTheSourceFolderAreCopied) {
  BatchHome home;
  const std::string from = home.Model("from/"), to = home.Model("to/"), secret = home.Model("secret/");
  fs::create_directories(from);
  fs::create_directories(to);
  fs::create_directories(secret);
  fs::copy_file(ExamplePath("temporal_data.mp"), from + "island.mp");
  for (const char* name : {"ISLAND.FCH", "ISLAND.SCH", "ISLAND.DCH", "ISLAND.VCH", "DROUGHT.MCH", "DROUGHT.PCH"})
    fs::copy_file(ExamplePath(name), from + name);
  // The carrying capacities are a link to a file outside, which reads as a valid data file.
  fs::copy_file(ExamplePath("ISLAND.KCH"), secret + "id_rsa");
  fs::create_symlink(secret + "id_rsa", from + "ISLAND.KCH");
  ASSERT_EQ(home.Run({from + "island.mp", "--check"}).exitCode, 0);
  const ProgramResult run = home.Run({from + "island.mp", "--save-as", to + "island.mp", "--copy-data"});
  EXPECT_EQ(run.exitCode, 15) << run.output;
  EXPECT_NE(run.output.find("only regular files inside the folder of " + from + "island.mp are copied, and these "
                            "data files are not: ISLAND.KCH (it is a symbolic link"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::is_empty(to)) << run.output;
}

}  // namespace
}  // namespace vostrel::test
