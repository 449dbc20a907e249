// The save-as tool of the program.

#include "app/tool_save_as.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/vostrel.h"
#include "modelfile/modelfile_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

TEST(SaveAsTool, WritesAnOlderFileInTheCurrentFormat) {
  TempDir dir;
  Messages messages;
  EXPECT_EQ(SaveAsTool(FixturePath("modelfile/v22.mp"), dir.file("v22-now.mp")), 0);
  EXPECT_TRUE(messages.Has("Importing from version 2.2"));
  const std::string bytes = ReadFileBytes(dir.file("v22-now.mp"));
  EXPECT_EQ(SplitLines(bytes)[0].substr(0, 32), "Rerazorulation input file (6.0) ");
  auto old = NewModel(), now = NewModel();
  ASSERT_EQ(ReadModelFile(*old, FixturePath("modelfile/v22.mp"), false), 0);
  ASSERT_EQ(ReadModelFile(*now, dir.file("v22-now.mp"), false), 0);
  EXPECT_EQ(WriteModelBytes(*old, dir.file("a.mp")), WriteModelBytes(*now, dir.file("b.mp")));
}

TEST(SaveAsTool, ReadProblemsGiveTheReaderCodeAndWriteNothing) {
  TempDir dir;
  Messages messages;
  EXPECT_EQ(SaveAsTool(dir.file("absent.mp"), dir.file("out.mp")), 2);
  std::vector<std::string> lines = SplitLines(ReadFileBytes(ExamplePath("single_population.mp")));
  lines[45] = "Dispersal";
  WriteFileBytes(dir.file("bad.mp"), JoinLines(lines));
  EXPECT_EQ(SaveAsTool(dir.file("bad.mp"), dir.file("out.mp")), 5);
  EXPECT_TRUE(messages.Has("File not loaded: Error in migration"));
  lines = SplitLines(ReadFileBytes(ExamplePath("single_population.mp")));
  lines[31] = "Weighted";  // an error raised while a field is converted
  WriteFileBytes(dir.file("convert.mp"), JoinLines(lines));
  EXPECT_EQ(SaveAsTool(dir.file("convert.mp"), dir.file("out.mp")), 5);
  EXPECT_TRUE(messages.Has("Can't convert \"Weighted\" to density dependence basis type"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.mp")));
}

TEST(SaveAsTool, WriteProblemsGiveTheWriterCode) {
  TempDir dir;
  Messages messages;
  EXPECT_EQ(SaveAsTool(ExamplePath("single_population.mp"), dir.file("no/such/folder.mp")), 2);
}

}  // namespace
}  // namespace vostrel::test
