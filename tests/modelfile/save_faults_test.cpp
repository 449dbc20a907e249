// Saving a model under faults: a disk that fills up at any byte, a file-size limit, a folder
// that cannot be written, and the process killed in the middle of the save. The previous
// model file (and scale file) always stays complete and unchanged, and the failure is
// reported with its message and code.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_writer.h"
#include "modelfile/modelfile_test_support.h"
#include "modelfile/result_codes.h"
#include "results/scale_file.h"
#include "support/model_files.h"
#include "support/test_env.h"
#include "support/write_faults.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

const std::string kOldModel = "the previous model file\r\n";
const std::string kOldScale = "[Header]\r\nthe previous scale file\r\n";

class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReadModelFile(*model_, ExamplePath("single_population.mp")), 0);
    // Results that belong to the input: the save writes the results block and the scale file.
    model_->State = StateType::SimResult;
    model_->InputChanged = false;
    ASSERT_EQ(Save(dir_.file("new.mp")), kWriteOk);
    newModel_ = ReadFileBytes(dir_.file("new.mp"));
    newScale_ = ReadFileBytes(ScaleFilename(dir_.file("new.mp")));
    fs::remove(dir_.file("new.mp"));
    fs::remove(ScaleFilename(dir_.file("new.mp")));
    WriteFileBytes(path_, kOldModel);
    WriteFileBytes(scale_, kOldScale);
  }

  int Save(const std::string& path) {
    TDocument document(*model_);
    return Output_Data(document, path, TYesNoPrompt::tyYes, true);
  }

  // The folder holds the two files and nothing else (no temporary file is left).
  void ExpectOnlyTheTwoFiles() {
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path())) ++entries;
    EXPECT_EQ(entries, 2u);
  }

  std::unique_ptr<TVostrel> model_ = NewModel();
  TempDir dir_;
  std::string path_ = dir_.file("model.mp");
  std::string scale_ = ScaleFilename(path_);
  std::string newModel_, newScale_;
};

TEST_F(SaveFaults, AFullDiskAtAnyByteKeepsThePreviousFiles) {
  const std::size_t total = newScale_.size() + newModel_.size();
  for (std::size_t budget = 0; budget < total; budget += 1 + budget / 8) {
    SCOPED_TRACE("disk full after " + std::to_string(budget) + " bytes");
    WriteFileBytes(scale_, kOldScale);
    Messages messages;
    int code;
    {
      FullDisk disk(budget);
      code = Save(path_);
    }
    EXPECT_EQ(code, kWriteError);
    EXPECT_EQ(messages.texts.back(), "Error in saving to file: " + path_ + "\r\n(Cannot write file \"" + path_ + "\")");
    EXPECT_EQ(ReadFileBytes(path_), kOldModel);
    // The scale file is written first: it is either the old one, with its own message, or whole.
    const std::string scale = ReadFileBytes(scale_);
    if (budget < newScale_.size()) {
      EXPECT_EQ(scale, kOldScale);
      EXPECT_TRUE(messages.Has("Error in saving to scale file: " + scale_)) << messages.All();
    } else {
      EXPECT_EQ(scale, newScale_);
    }
    ExpectOnlyTheTwoFiles();
  }
  // With room for both the save succeeds.
  FullDisk disk(total);
  EXPECT_EQ(Save(path_), kWriteOk);
  EXPECT_EQ(ReadFileBytes(path_), newModel_);
}

TEST_F(SaveFaults, AFileSizeLimitFailsTheSaveWithItsCode) {
  for (off_t limit : {off_t(0), off_t(1), off_t(newModel_.size() / 2), off_t(newModel_.size() - 1)}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    EXPECT_EQ(InChildWithFileSizeLimit(limit, [this] {
                Messages messages;
                const int code = Save(path_);
                const bool said = messages.Has("Error in saving to file: " + path_ + "\r\n(Cannot write file");
                return said ? code : 100 + code;
              }),
              kWriteError);
    EXPECT_EQ(ReadFileBytes(path_), kOldModel);
    ExpectOnlyTheTwoFiles();
  }
}

TEST_F(SaveFaults, AFolderThatCannotBeWrittenFailsTheSave) {
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  const bool modeHolds = ::access(dir_.path().c_str(), W_OK) != 0;
  if (modeHolds) {
    Messages messages;
    EXPECT_EQ(Save(path_), kWriteError);
    EXPECT_EQ(messages.texts.back(), "Error in saving to file: " + path_ + "\r\n(Cannot create file \"" + path_ + "\")");
  }
  ::chmod(dir_.path().c_str(), 0755);
  // Root writes into any folder: there the file-size limit and the full disk above stand for it.
  if (!modeHolds) GTEST_SKIP() << "the folder's mode does not stop this user";
  EXPECT_EQ(ReadFileBytes(path_), kOldModel);
  ExpectOnlyTheTwoFiles();
}

TEST_F(SaveFaults, AProcessKilledDuringTheSaveLeavesThePreviousFileWhole) {
  const std::size_t total = newScale_.size() + newModel_.size();
  for (std::size_t bytes = 0; bytes < total; bytes += 1 + bytes / 4) {
    SCOPED_TRACE("killed after " + std::to_string(bytes) + " bytes");
    WriteFileBytes(scale_, kOldScale);
    EXPECT_TRUE(KilledDuringSave(bytes, [this] { Save(path_); }));
    EXPECT_EQ(ReadFileBytes(path_), kOldModel);
    const std::string scale = ReadFileBytes(scale_);
    EXPECT_TRUE(scale == kOldScale || scale == newScale_);
    // The killed save's temporary file is all that may be left beside them.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (name != "model.mp" && name != "model.SCL") {
        EXPECT_EQ(name.rfind(".model.", 0), 0u) << name;
        EXPECT_NE(name.find(".tmp-"), std::string::npos) << name;
        fs::remove(entry.path());
      }
    }
  }
}

}  // namespace
}  // namespace vostrel::test
