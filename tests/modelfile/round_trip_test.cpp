// Every example and fixture reads without a problem and writes back stably; the examples are
// exactly what the writer makes of their models.

#include <gtest/gtest.h>

#include <filesystem>

#include "model/vostrel.h"
#include "modelfile/example_models.h"
#include "modelfile/modelfile_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

struct ModelFile {
  std::string path;
  bool writtenByUs;  // the file is in the current format as the writer makes it
};

std::vector<ModelFile> AllModelFiles() {
  std::vector<ModelFile> files;
  for (const ExampleModel& example : ExampleModels()) files.push_back({ExamplePath(example.file), true});
  files.push_back({FixturePath("modelfile/user_defined.mp"), true});
  for (const char* name : {"v34.mp", "v22.mp", "v10.mp", "v03.mp", "stage_matrix_multipliers.mp"})
    files.push_back({FixturePath(std::string("modelfile/") + name), false});
  return files;
}

// A folder holding the data files the temporal example names, so that copies read there.
void CopyDataFiles(const TempDir& dir) {
  for (const std::string& name : TemporalDataFiles()) fs::copy_file(ExamplePath(name), dir.file(name));
}

TEST(ModelFileRoundTrip, ExamplesAreWhatTheWriterMakesOfTheirModels) {
  TempDir dir;
  for (const ExampleModel& example : ExampleModels()) {
    auto model = NewModel();
    example.build(*model);
    EXPECT_EQ(WriteModelBytes(*model, dir.file(example.file)), ReadFileBytes(ExamplePath(example.file)))
        << example.file;
  }
}

TEST(ModelFileRoundTrip, ReadWriteReadWriteGivesTheSameBytes) {
  Messages messages;  // older versions are announced
  for (const ModelFile& file : AllModelFiles()) {
    SCOPED_TRACE(file.path);
    TempDir dir;
    CopyDataFiles(dir);
    auto first = NewModel();
    ASSERT_EQ(ReadModelFile(*first, file.path, true), 0) << messages.All();
    const std::string written = WriteModelBytes(*first, dir.file("first.mp"));
    if (file.writtenByUs) {
      EXPECT_EQ(written, ReadFileBytes(file.path));
    }

    auto second = NewModel();
    ASSERT_EQ(ReadModelFile(*second, dir.file("first.mp"), true), 0) << messages.All();
    EXPECT_EQ(WriteModelBytes(*second, dir.file("second.mp")), written);
  }
  EXPECT_FALSE(messages.Has("File not loaded")) << messages.All();
}

TEST(ModelFileRoundTrip, FilesAreWindows1252WithCrLf) {
  const std::string bytes = ReadFileBytes(ExamplePath("single_population.mp"));
  EXPECT_EQ(bytes.substr(0, 37), std::string("Rerazorulation input file (6.0) map=") + char(0xFF));
  std::size_t lf = 0, crlf = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ++lf;
      if (i > 0 && bytes[i - 1] == '\r') ++crlf;
    }
  EXPECT_GT(lf, 50u);
  EXPECT_EQ(lf, crlf);
  EXPECT_EQ(bytes.substr(bytes.size() - 15), "-End of file-\r\n");
}

TEST(ModelFileRoundTrip, NamesOutsideAsciiAreStoredAsSingleBytes) {
  TempDir dir;
  auto model = NewModel();
  model->Title = "Étang à côté";  // UTF-8 inside the program
  model->PopList.Items(1).Name = "Größe";
  const std::string bytes = WriteModelBytes(*model, dir.file("names.mp"));
  EXPECT_NE(bytes.find("\r\n\xC9tang \xE0 c\xF4t\xE9\r\n"), std::string::npos);
  auto back = NewModel();
  ASSERT_EQ(ReadModelFile(*back, dir.file("names.mp"), false), 0);
  EXPECT_EQ(back->Title, "Étang à côté");
  EXPECT_EQ(back->PopList.Items(1).Name.str(), "Größe");
}

}  // namespace
}  // namespace vostrel::test
