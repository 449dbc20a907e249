// The batch option SUMMARY: a batch also writes the model summary beside the model it saves.

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_test_support.h"
#include "util/filenames.h"

namespace vostrel::test {
namespace {

TEST(BatchSummary, WrittenBesideTheSavedModelWhenAskedFor) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 5);
  const std::string summary = ChangeFileExt(model, "-Summary.htm");
  ASSERT_EQ(home.Run({model, "-RUN=YES", "-SUMMARY=No"}).exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(summary));

  const ProgramResult run = home.Run({model, "-RUN=YES", "-SUMMARY"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string page = ReadFileBytes(summary);
  EXPECT_NE(page.find("<TITLE>Model Summary and Assumptions for single_population.mp</TITLE>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<P><B>Replications:</B> 5<BR></P>"), std::string::npos);
}

}  // namespace
}  // namespace vostrel::test
