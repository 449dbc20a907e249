// Whole summary pages of example models, compared byte for byte with reviewed golden files,
// under a "." and a "," regional decimal separator. Between them the models reach every
// section of the page: one stage and a deterministic run, two sexes with a mating system,
// dispersal and correlation from distance functions and as matrices, more populations than
// the dispersal matrix shows, catastrophes with each effect and kind of spread, management
// actions, several matrices with stage parameters, data files, and a user density-dependence
// library.
//
// To rewrite the golden files after a deliberate change, run the test program with
// VOSTREL_UPDATE_GOLDEN=1 and review every changed file before committing it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "report/summary/model_summary.h"
#include "summary/summary_test_support.h"
#include "support/test_env.h"
#include "util/filenames.h"

namespace vostrel::test {
namespace {

struct GoldenCase {
  const char* model;  // below the examples or the summary fixtures
  bool example;
};

const GoldenCase kCases[] = {
    {"one_stage.mp", false},
    {"two_sexes.mp", true},
    {"distance_functions.mp", true},
    {"many_populations.mp", false},
    {"catastrophes.mp", true},
    {"catastrophe_effects.mp", false},
    {"management.mp", true},
    {"user_dd/ricker.mp", true},
    {"matrices_and_properties.mp", true},
    {"metapopulation_dispersal.mp", true},
    {"temporal_data.mp", true},
};

class GoldenSummary : public ::testing::TestWithParam<std::tuple<GoldenCase, char>> {
 protected:
  SummaryEnvironment environment;
};

TEST_P(GoldenSummary, PageIsTheReviewedFile) {
  const auto [c, separator] = GetParam();
  const std::string path = c.example ? ExamplePath(c.model) : FixturePath(std::string("summary/") + c.model);
  auto model = ReadSummaryModel(path);
  const std::string name = ExtractFileName(path);
  const std::string golden = FixturePath("summary/golden/" + ChangeFileExt(name, "") +
                                         (separator == ',' ? "-Summary-comma.htm" : "-Summary.htm"));
  TempDir dir;
  const std::string written = dir.file("page.htm");
  SaveModelSummary(*model, TestSummaryContext(name, separator), written);
  if (std::getenv("VOSTREL_UPDATE_GOLDEN")) {
    WriteFileBytes(golden, ReadFileBytes(written));
    GTEST_SKIP() << "golden file rewritten: " << golden;
  }
  EXPECT_EQ(ReadFileBytes(written), ReadFileBytes(golden)) << golden;
}

std::string CaseName(const ::testing::TestParamInfo<GoldenSummary::ParamType>& info) {
  std::string name = ChangeFileExt(ExtractFileName(std::get<0>(info.param).model), "");
  return name + (std::get<1>(info.param) == ',' ? "_comma" : "_point");
}

INSTANTIATE_TEST_SUITE_P(Models, GoldenSummary,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values('.', ',')), CaseName);

}  // namespace
}  // namespace vostrel::test
