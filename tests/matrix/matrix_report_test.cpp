// The text report of a matrix analysis as `--analyse-matrix` prints it (and the desktop
// program's window shows it): every number in a matrix is readable whole in its column, and
// the reproductive values say which stage they are scaled to.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "app/tool_analyse.h"
#include "engine/matrix/matrix_analysis.h"
#include "matrix/published_matrices.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The tool's report of the matrix written to a CSV file, as text or CSV.
std::string ToolReport(const TempDir& dir, const TDenseMatrix& m, bool csv) {
  std::string text;
  for (int i = 0; i < m.n; ++i)
    for (int j = 0; j < m.n; ++j) {
      std::ostringstream cell;
      cell.precision(17);
      cell << m(i, j);
      text += cell.str() + (j + 1 < m.n ? "," : "\n");
    }
  const std::string path = dir.file("matrix.csv");
  std::ofstream(path) << text;
  TAnalyseOptions options;
  options.Csv = csv;
  std::ostringstream out;
  EXPECT_EQ(AnalyseMatrixTool(path, options, out), 0);
  return out.str();
}

// "section,row,column" -> value of a CSV report, every digit.
std::map<std::string, double> CsvValues(const std::string& report) {
  std::map<std::string, double> values;
  for (const std::string& line : TextLines(report)) {
    const std::size_t comma = line.rfind(',');
    if (comma != std::string::npos && line.rfind("section,", 0) != 0)
      values[line.substr(0, comma)] = std::stod(line.substr(comma + 1));
  }
  return values;
}

// Every matrix of the text report against the same matrix of the CSV report: each cell a whole
// number within the rounding of four significant digits, in columns that line up.
void ExpectMatricesReadWhole(const std::string& text, const std::map<std::string, double>& csv, int n) {
  const std::map<std::string, std::string> sections = {{"Matrix", "matrix"},
                                                       {"Sensitivities of lambda", "sensitivity"},
                                                       {"Elasticities of lambda", "elasticity"},
                                                       {"Fundamental matrix N = (I - U)^-1", "fundamental matrix"}};
  const std::vector<std::string> lines = TextLines(text);
  const std::string marker = " (row: to stage, column: from stage):";
  int matrices = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t at = lines[k].find(marker);
    if (at == std::string::npos) continue;
    const std::string label = lines[k].substr(2, at - 2);
    SCOPED_TRACE(label);
    ASSERT_TRUE(sections.count(label)) << lines[k];
    ++matrices;
    ASSERT_LE(k + 1 + std::size_t(n), lines.size() - 1);
    const std::string& heading = lines[k + 1];
    const std::vector<std::string> stages = Words(heading);
    ASSERT_EQ(stages.size(), std::size_t(n)) << heading;
    for (int i = 0; i < n; ++i) {
      const std::string& row = lines[k + 2 + std::size_t(i)];
      EXPECT_EQ(row.size(), heading.size()) << "columns line up under their stages:\n" << heading << "\n" << row;
      const std::vector<std::string> cells = Words(row);
      ASSERT_EQ(cells.size(), std::size_t(n) + 1) << row;
      for (int j = 0; j < n; ++j) {
        const std::string& cell = cells[std::size_t(j) + 1];
        const double expected =
            csv.at(sections.at(label) + "," + cells[0] + "," + stages[std::size_t(j)]);
        std::size_t used = 0;
        const double shown = std::stod(cell, &used);
        EXPECT_EQ(used, cell.size()) << cell;
        EXPECT_NEAR(shown, expected, 5e-4 * std::fabs(expected))
            << "row " << cells[0] << ", column " << stages[std::size_t(j)] << ": \"" << cell << "\"";
      }
    }
  }
  EXPECT_GE(matrices, 3);
}

TEST(MatrixReport, EveryMatrixCellIsReadWholeInItsColumn) {
  TempDir dir;
  // The loggerhead's sensitivities run from 1e-5 to 1, its fecundities to 127; the second
  // matrix spans twenty orders of magnitude.
  const TDenseMatrix matrices[] = {
      Loggerhead(),
      MatrixOf(3, {0, 1234567.25, 0.000012345678,  //
                   0.000000321, 0.5, 0,            //
                   0, 0.000000000987654, 0.99}),
  };
  for (const TDenseMatrix& m : matrices) {
    SCOPED_TRACE(m.n);
    ExpectMatricesReadWhole(ToolReport(dir, m, false), CsvValues(ToolReport(dir, m, true)), m.n);
  }
}

TEST(MatrixReport, LongStageNamesAreNotCut) {
  TMatrixAnalysisInput input;
  input.Matrix = KillerWhale();
  input.StageNames = {"yearlings_of_the_pod", "juveniles", "mature_reproductive_females", "post-reproductive"};
  const TMatrixAnalysis analysis = AnalyseMatrix(input);
  std::map<std::string, double> csv = CsvValues([&] {
    std::string text;
    for (const std::string& line : MatrixAnalysisReport(input, analysis, true)) text += line + "\n";
    return text;
  }());
  std::string text;
  for (const std::string& line : MatrixAnalysisReport(input, analysis, false)) text += line + "\n";
  ExpectMatricesReadWhole(text, csv, 4);
}

// The stage the label names shows 1 and every stage before it 0, whichever stage that is.
TEST(MatrixReport, ReproductiveValuesNameTheStageTheyAreScaledTo) {
  const struct {
    const char* what;
    TDenseMatrix matrix;
    std::vector<std::string> names;
    std::string scaledTo;
  } cases[] = {
      {"loggerhead", Loggerhead(), {}, "1"},
      // Stage 1, kept apart from breeding once left, adds nothing to the future: v_1 = 0.
      {"first stage post-reproductive", MatrixOf(2, {0.5, 0.1, 0, 1.1}), {}, "2"},
      {"named stages", MatrixOf(3, {0.3, 0, 0.05,  //
                                    0, 0, 2,       //
                                    0, 0.4, 0.8}),
       {"retired", "young", "breeders"}, "young"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMatrixAnalysisInput input;
    input.Matrix = c.matrix;
    input.StageNames = c.names;
    const std::vector<std::string> lines = MatrixAnalysisReport(input, AnalyseMatrix(input), false);
    const std::string label = "  Reproductive values v (stage " + c.scaledTo + " = 1):";
    std::size_t k = 0;
    while (k < lines.size() && lines[k] != label) ++k;
    ASSERT_LT(k, lines.size()) << "no line \"" << label << "\"";
    for (std::size_t i = 0; i < std::size_t(c.matrix.n); ++i) {
      const std::vector<std::string> value = Words(lines.at(k + 1 + i));
      ASSERT_EQ(value.size(), 2u);
      if (value[0] == c.scaledTo + ":") {
        EXPECT_EQ(value[1], "1");
        break;
      }
      EXPECT_EQ(value[1], "0") << "a stage before the one scaled to 1 has a value";
    }
  }
}

}  // namespace
}  // namespace vostrel::test
