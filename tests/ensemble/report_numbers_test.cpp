// The numbers of an ensemble study's files as a reader meets them: the tables hold the shortest
// text that reads back as each value (never the tail of a binary fraction), the report rounds
// them for reading and agrees with the tables, and a measure that barely varies is flagged in
// both, with the bootstrap resamples its intervals lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "ensemble/ensemble_samples.h"
#include "ensemble/ensemble_test_support.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

using TTable = std::vector<std::vector<std::string>>;

TTable CsvTable(const std::string& text) {
  TTable table;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) table.push_back(SplitCsvLine(line));
  return table;
}

// The tables of an HTML page, each a list of rows of cell texts.
std::vector<TTable> HtmlTables(const std::string& html) {
  std::vector<TTable> tables;
  for (std::size_t at = html.find("<table>"); at != std::string::npos; at = html.find("<table>", at + 1)) {
    const std::size_t end = html.find("</table>", at);
    TTable table;
    for (std::size_t row = html.find("<tr>", at); row < end; row = html.find("<tr>", row + 1)) {
      const std::size_t rowEnd = html.find("</tr>", row);
      std::vector<std::string> cells;
      for (std::size_t cell = html.find("<t", row + 4); cell < rowEnd; cell = html.find("<t", cell + 1)) {
        const std::size_t from = html.find('>', cell) + 1;
        cells.push_back(html.substr(from, html.find("</t", from) - from));
        cell = html.find("</t", from);
      }
      table.push_back(cells);
    }
    tables.push_back(table);
  }
  return tables;
}

std::string Heading(const std::vector<std::string>& cells) {
  std::string text;
  for (const std::string& c : cells) text += c + ",";
  return text;
}

bool IsNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// The significant digits a number's text shows: its mantissa's digits without the zeros that
// lead or trail.
int SignificantDigits(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find_first_of("eE")))
    if (c >= '0' && c <= '9') digits += c;
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return int(digits.size());
}

// The fewest significant digits with which printf gives a text that reads back as `value`.
int FewestDigits(double value) {
  for (int digits = 1;; ++digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) return digits;
  }
}

class ReportNumbersTest : public EnsembleStudyFixture {
 protected:
  // A Saltelli design with a calibration on a stochastic model: every table of a study. Its
  // interval extinction risk is 0 in all but a few samples; its threshold is the same in all.
  std::string RunStudy() {
    fs::copy_file(fs::path(VOSTREL_EXAMPLES) / "single_population.mp", dir.file("stochastic.mp"));
    std::ofstream(dir.file("counts.csv")) << "time,population,abundance\n5,1,300\n";
    const std::string file = Study("numbers.json", R"({
      "model": "stochastic.mp", "design": "saltelli", "samples": 16, "replications": 20, "workers": 1,
      "parameters": [{"name": "K@1", "distribution": "uniform", "min": 200, "max": 600},
                     {"name": "N0@1", "distribution": "uniform", "min": 10, "max": 300}],
      "measures": ["IntervalExtinctionRisk", "FinalAbundance", "Threshold"],
      "observed": {"file": "counts.csv", "accept": 0.5}})");
    std::string error;
    EXPECT_EQ(Run(file, error), 0) << error;
    return dir.file("numbers-Ensemble");
  }
};

TEST_F(ReportNumbersTest, TablesHoldTheShortestTextAndTheReportRoundsForReading) {
  const std::string folder = RunStudy();
  const char* names[] = {"samples.csv",  "measures.csv",            "sensitivity.csv", "sobol.csv",
                         "accepted.csv", "posterior.csv", "posterior_histograms.csv", "risk_curve.csv"};
  std::map<std::string, TTable> tables;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const TTable table = CsvTable(ReadText(folder + "/" + name));
    ASSERT_GT(table.size(), 1u);
    int numbers = 0;
    for (std::size_t r = 0; r < table.size(); ++r)
      for (std::string field : table[r]) {
        if (r == 0) field = field.substr(field.find('@') + 1);  // IntervalRisk@THRESHOLD
        double value = 0;
        if (!IsNumber(field, value)) continue;
        ++numbers;
        EXPECT_LE(SignificantDigits(field), FewestDigits(value)) << "\"" << field << "\" for " << value;
      }
    EXPECT_GT(numbers, 0);
    tables[Heading(table[0])] = table;
  }

  // Each table the report shows against its file: the same rows, numbers rounded to four
  // significant digits (whole numbers whole).
  int compared = 0;
  for (const TTable& shown : HtmlTables(ReadText(folder + "/report.htm"))) {
    ASSERT_GE(shown.size(), 1u);
    ASSERT_GE(shown[0].size(), 2u);
    const auto it = tables.find(Heading(shown[0]));
    if (it == tables.end()) continue;
    const TTable& file = it->second;
    SCOPED_TRACE(Heading(shown[0]));
    ++compared;
    ASSERT_EQ(shown.size(), file.size());
    for (std::size_t r = 1; r < file.size(); ++r) {
      ASSERT_EQ(shown[r].size(), file[r].size());
      for (std::size_t c = 0; c < file[r].size(); ++c) {
        double value = 0, read = 0;
        if (!IsNumber(file[r][c], value)) {
          EXPECT_EQ(shown[r][c], file[r][c]);
          continue;
        }
        ASSERT_TRUE(IsNumber(shown[r][c], read)) << "\"" << shown[r][c] << "\" for " << file[r][c];
        EXPECT_NEAR(read, value, 5e-4 * std::fabs(value)) << "\"" << shown[r][c] << "\" for " << file[r][c];
        if (value != std::round(value)) {
          EXPECT_LE(SignificantDigits(shown[r][c]), 4) << shown[r][c];
        }
      }
    }
  }
  EXPECT_EQ(compared, 4) << "sensitivity, Sobol indices, posterior and risk curve";
}

TEST_F(ReportNumbersTest, AMeasureThatBarelyVariesIsFlaggedWithItsDroppedResamples) {
  const std::string folder = RunStudy();
  const std::string report = ReadText(folder + "/report.htm");
  int flagged = 0;
  for (const char* name : {"sensitivity.csv", "sobol.csv"}) {
    SCOPED_TRACE(name);
    const TTable table = CsvTable(ReadText(folder + "/" + name));
    const std::size_t note = std::size_t(std::find(table[0].begin(), table[0].end(), "Note") - table[0].begin());
    ASSERT_LT(note, table[0].size());
    for (std::size_t r = 1; r < table.size(); ++r) {
      const std::string& measure = table[r][0];
      // How many of the measure's values differ from its most common one, from the table of
      // every sample the design ran.
      std::map<std::string, int> counts;
      const TTable measures = CsvTable(ReadText(folder + "/measures.csv"));
      const std::size_t column =
          std::size_t(std::find(measures[0].begin(), measures[0].end(), measure) - measures[0].begin());
      for (std::size_t s = 1; s < measures.size(); ++s) ++counts[measures[s][column]];
      int most = 0;
      for (const auto& [value, count] : counts) most = std::max(most, count);
      const int differing = int(measures.size()) - 1 - most;
      SCOPED_TRACE(measure + ": " + std::to_string(differing) + " differ");
      const bool barely = 20 * differing < int(measures.size()) - 1;
      EXPECT_EQ(table[r][note].empty(), !barely) << table[r][note];
      if (!barely) continue;
      ++flagged;
      EXPECT_NE(report.find("Warning: " + measure + " " + table[r][note]), std::string::npos) << table[r][note];
      const std::string count = differing == 0 ? "all " + std::to_string(measures.size() - 1) + " values are"
                                               : std::to_string(differing) + " of " +
                                                     std::to_string(measures.size() - 1) + " values differ";
      EXPECT_NE(table[r][note].find(count), std::string::npos) << table[r][note];
    }
  }
  EXPECT_GE(flagged, 2 * 2) << "the risk and the threshold, for both parameters";

  // The resamples the Sobol intervals lost: counted in the table, said in the report. A measure
  // that varies over the whole design loses none; one that never varies loses all.
  const TTable sobol = CsvTable(ReadText(folder + "/sobol.csv"));
  const std::size_t droppedColumn =
      std::size_t(std::find(sobol[0].begin(), sobol[0].end(), "DroppedResamples") - sobol[0].begin());
  ASSERT_LT(droppedColumn, sobol[0].size());
  for (std::size_t r = 1; r < sobol.size(); ++r) {
    const std::string& measure = sobol[r][0];
    SCOPED_TRACE(measure);
    const int dropped = std::stoi(sobol[r][droppedColumn]);
    if (measure == "FinalAbundance") {
      EXPECT_EQ(dropped, 0);
    } else if (measure == "Threshold") {
      EXPECT_EQ(dropped, 500);
    }
    const std::string said = dropped == 500 ? measure + ": all 500 bootstrap resamples were dropped"
                                            : measure + ": " + std::to_string(dropped) + " of the 500 bootstrap "
                                                                                     "resamples were dropped";
    EXPECT_EQ(report.find(said) != std::string::npos, dropped > 0) << said;
  }
}

// Earlier versions wrote every digit of a double (0.050000000000000003). A study stopped then and
// resumed now is the same study: its samples are recognised, its rows kept, and its files end
// as those of a study run in one go.
TEST_F(ReportNumbersTest, AFolderWrittenWithEveryDigitResumesAsTheSameStudy) {
  const std::string json = R"({
    "model": "model.mp", "samples": 12,
    "parameters": [{"name": "N0@1", "distribution": "uniform", "min": 100, "max": 300},
                   {"name": "RelSur@1", "distribution": "normal", "mean": 1, "sd": 0.05, "min": 0.8, "max": 1.1}],
    "measures": ["FinalAbundance", "ExpectedMinimumAbundance"]})";
  const std::string whole = Study("whole.json", json), stopped = Study("stopped.json", json);
  std::string error;
  ASSERT_EQ(Run(whole, error, dir.file("whole")), 0) << error;
  auto everyDigit = [](const std::string& text, std::size_t lines) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; lines-- > 0 && std::getline(in, line);) {
      std::string written;
      for (std::string field : SplitCsvLine(line)) {
        const std::string prefix = field.substr(0, field.find('@') + 1);
        double value = 0;
        if (IsNumber(field.substr(prefix.size()), value)) {
          char digits[64];
          std::snprintf(digits, sizeof digits, "%.17g", value);
          field = prefix + digits;
        }
        written += (written.empty() ? "" : ",") + CsvText(field);
      }
      out += written + "\n";
    }
    return out;
  };
  const std::string samples = ReadText(dir.file("whole/samples.csv"));
  ASSERT_NE(everyDigit(samples, 100), samples) << "the study has numbers that every digit changes";
  fs::create_directories(dir.file("resumed"));
  std::ofstream(dir.file("resumed/samples.csv"), std::ios::binary) << everyDigit(samples, 100);
  std::ofstream(dir.file("resumed/measures.csv"), std::ios::binary)
      << everyDigit(ReadText(dir.file("whole/measures.csv")), 1 + 6);
  std::string heard;
  ASSERT_EQ(Run(stopped, error, dir.file("resumed"), &heard), 0) << error;
  EXPECT_NE(heard.find("6 samples are taken from the tables"), std::string::npos) << heard;
  EXPECT_EQ(heard.find("dropped"), std::string::npos) << heard;
  for (const char* name : {"samples.csv", "measures.csv", "sensitivity.csv"})
    EXPECT_EQ(ReadText(dir.file(std::string("resumed/") + name)), ReadText(dir.file(std::string("whole/") + name)))
        << name;
}

}  // namespace
}  // namespace vostrel::test
