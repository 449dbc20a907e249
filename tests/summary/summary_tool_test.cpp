// The summary tool of the program (vostrel --summary MODEL [--out FILE]): where it writes the
// page, and that a model that cannot be read or prepared gives no page.

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/tool_summary.h"
#include "modelfile/result_codes.h"
#include "support/message_capture.h"
#include "support/test_env.h"
#include "util/filenames.h"

namespace vostrel::test {
namespace {

class SummaryTool : public ::testing::Test {
 protected:
  // A copy of an example model in the test's folder, with `from` replaced by `to` in its text.
  std::string CopyExample(const std::string& name, const std::string& from = "", const std::string& to = "") {
    std::string text = ReadFileBytes(ExamplePath(name));
    if (!from.empty()) {
      const std::size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    WriteFileBytes(dir.file(name), text);
    return dir.file(name);
  }

  TempDir dir;
  MessageCapture messages;
};

TEST_F(SummaryTool, WritesBesideTheModelOrWhereAsked) {
  const std::string model = CopyExample("single_population.mp");
  ASSERT_EQ(vostrel::SummaryTool(model, ""), 0) << messages.All();
  const std::string page = ReadFileBytes(dir.file("single_population-Summary.htm"));
  EXPECT_EQ(page.rfind("<HTML>\r\n<HEAD>\r\n", 0), 0u);
  EXPECT_NE(page.find("<P><B>Filename:</B> " + model + "</P>\r\n"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 18), "</BODY>\r\n</HTML>\r\n");

  ASSERT_EQ(vostrel::SummaryTool(model, dir.file("elsewhere.html")), 0) << messages.All();
  EXPECT_EQ(ReadFileBytes(dir.file("elsewhere.html")).substr(0, 100), page.substr(0, 100));
  EXPECT_TRUE(messages.all.empty()) << messages.All();
}

TEST_F(SummaryTool, ModelThatCannotBeReadOrPreparedGivesNoPage) {
  EXPECT_EQ(vostrel::SummaryTool(dir.file("absent.mp"), ""), kReadCannotOpen);
  EXPECT_TRUE(messages.Has("absent.mp")) << messages.All();
  EXPECT_FALSE(FileExists(dir.file("absent-Summary.htm")));

  // Scramble density dependence with Rmax below 1 fails the preparation.
  const std::string model = CopyExample("single_population.mp", ",LO,1.2,", ",LO,0.9,");
  EXPECT_EQ(vostrel::SummaryTool(model, ""), 1);
  EXPECT_TRUE(messages.Has("Invalid input: Rmax (1)")) << messages.All();
  EXPECT_TRUE(messages.Has("No summary written")) << messages.All();
  EXPECT_FALSE(FileExists(dir.file("single_population-Summary.htm")));
}

TEST(SummaryToolOptions, SummaryAndOut) {
  ToolOptions t = ParseToolOptions({"--summary", "frog.mp", "--out", "frog.htm"});
  EXPECT_EQ(t.tool, Tool::Summary);
  EXPECT_EQ(t.out, "frog.htm");
  EXPECT_EQ(t.configArgs, std::vector<std::string>{"frog.mp"});
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(ParseToolOptions({"frog.mp", "--check", "--out", "x.htm"}).error, "--out goes with --chart, --summary, --sweep, --sensitivity, --ensemble, --landscape or --risk-map");
  EXPECT_EQ(ParseToolOptions({"frog.mp", "--summary", "--out"}).error, "--out needs a value");
  EXPECT_NE(UsageText().find("--summary MODEL.mp [--out FILE.htm]"), std::string::npos);
}

}  // namespace
}  // namespace vostrel::test
