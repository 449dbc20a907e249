// Stage matrices given by multipliers of matrix 1.

#include <gtest/gtest.h>

#include "model/vostrel.h"
#include "modelfile/modelfile_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

TEST(MatrixSections, MatrixGivenByMultipliersOfMatrix1) {
  auto m = NewModel();
  ASSERT_EQ(ReadModelFile(*m, FixturePath("modelfile/stage_matrix_multipliers.mp"), false), 0);
  ASSERT_EQ(m->SMats, 3);
  EXPECT_EQ(m->Mult[2].MatName.str(), "poor");
  EXPECT_FLOAT_EQ(m->Mult[2].SurvMult, 0.8f);
  EXPECT_FLOAT_EQ(m->Mult[2].FecMult, 0.5f);
  const double expected[3][3] = {{0, 0, 6}, {0.04, 0.48, 0}, {0, 0.24, 0.776}};
  for (std::size_t i = 1; i <= 3; ++i)
    for (std::size_t c = 1; c <= 3; ++c) EXPECT_NEAR(m->StMat[2](i, c), expected[i - 1][c - 1], 1e-6) << i << "," << c;
  // No rows were read for matrix 2: matrix 3 follows its "1" line.
  EXPECT_EQ(m->Mult[3].MatName.str(), "recovery");
  EXPECT_DOUBLE_EQ(m->StMat[3](1, 3), 15.0);
  EXPECT_DOUBLE_EQ(m->StMat[3](3, 3), 0.98);
}

TEST(MatrixSections, TheFirstMatrixAlwaysHasRows) {
  TempDir dir;
  std::vector<std::string> lines = SplitLines(ReadFileBytes(ExamplePath("single_population.mp")));
  ASSERT_EQ(lines[57], "0");
  lines[57] = "1";  // ignored for matrix 1
  WriteFileBytes(dir.file("m.mp"), JoinLines(lines));
  auto m = NewModel();
  ASSERT_EQ(ReadModelFile(*m, dir.file("m.mp"), false), 0);
  EXPECT_DOUBLE_EQ(m->StMat[1](1, 3), 1.2);
}

}  // namespace
}  // namespace vostrel::test
