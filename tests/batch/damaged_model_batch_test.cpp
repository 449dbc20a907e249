// A batch on a damaged model (a sample of the seeded damage of every example): when the model
// cannot be read the batch says why in its record, exits with a non-zero code and writes
// nothing beside the model, which stays as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "batch/batch_test_support.h"
#include "support/damaged_models.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(DamagedModelBatch, AnUnreadableModelEndsTheBatchWithItsCodeAndNothingWritten) {
  BatchHome home;
  for (const auto& entry : fs::directory_iterator(VOSTREL_EXAMPLES))
    if (entry.path().extension().string().size() == 4 && entry.path().extension().string().substr(2) == "CH")
      fs::copy_file(entry.path(), home.Model(entry.path().filename().string()));
  std::vector<std::string> examples;
  for (const auto& entry : fs::directory_iterator(VOSTREL_EXAMPLES))
    if (entry.path().extension() == ".mp") examples.push_back(entry.path().filename().string());
  std::sort(examples.begin(), examples.end());

  std::mt19937 random(7);
  int unreadable = 0;
  for (const std::string& example : examples) {
    // Two replications keep the damaged models that still read quick to run.
    std::vector<std::string> lines = FileLines(home.CopyExample(example, 2));
    fs::remove(home.Model(example));
    const std::vector<DamagedModel> versions = DamagedVersions(lines, 20261213);
    for (int pick = 0; pick < 4; ++pick) {
      const DamagedModel& damaged = versions[random() % versions.size()];
      SCOPED_TRACE(example + ", " + damaged.what);
      const std::string model = home.Model("damaged.mp");
      const std::string bytes = Joined(damaged.lines);
      WriteFileBytes(model, bytes);
      const std::set<std::string> before = FolderEntries(home.Model(""));
      fs::remove(home.Data("VostBat.REC"));
      const ProgramResult run = home.Run({model, "-RUN=YES", "-TEX", "-SUMMARY"});
      const std::string record = ReadFileBytes(home.Data("VostBat.REC"));
      if (record.find("      Running ") != std::string::npos) {
        // Damage the reader takes: the model ran and was saved.
        EXPECT_EQ(run.exitCode == 0, record.find("      Completed ") != std::string::npos) << record;
        continue;
      }
      ++unreadable;
      EXPECT_NE(run.exitCode, 0) << record;
      const bool said = record.find("      Error " + std::to_string(run.exitCode) + "\r\n") != std::string::npos ||
                        record.find("      Exception ") != std::string::npos;
      EXPECT_TRUE(said) << record;
      EXPECT_EQ(ReadFileBytes(model), bytes);
      EXPECT_EQ(FolderEntries(home.Model("")), before);
      EXPECT_FALSE(fs::exists(home.Data("VostBat.LCK")));
    }
  }
  EXPECT_GT(unreadable, int(examples.size()));
}

}  // namespace
}  // namespace vostrel::test
