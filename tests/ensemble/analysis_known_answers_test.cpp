// The analyses of a finished study from a measures table written by hand: the risk curve is the
// mean and range over the samples that ran (or, calibrated, the kernel-weighted ones kept), the
// accepted samples keep their numbers and distances, the posterior histograms' bins follow one
// another, a missing sample is named; and the charts order the coefficients' bars by size and
// plot each parameter against the measure.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ensemble/ensemble_analysis.h"
#include "ensemble/ensemble_charts.h"
#include "ensemble/ensemble_samples.h"
#include "support/test_env.h"
#include "util/output_folder.h"

namespace vostrel::test {
namespace {

constexpr auto npos = std::string::npos;

// The rows of a table after its heading, each field as a number (NaN when it is none).
std::vector<std::vector<double>> Numbers(const std::string& text) {
  std::vector<std::vector<double>> rows;
  const std::vector<std::string> lines = TextLines(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<double> row;
    for (const std::string& f : SplitCsvLine(lines[i])) {
      char* end = nullptr;
      const double x = std::strtod(f.c_str(), &end);
      row.push_back(!f.empty() && *end == '\0' ? x : std::nan(""));
    }
    rows.push_back(row);
  }
  return rows;
}

class EnsembleAnalysisKnownAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    study.File = dir.file("study.json");
    study.Model = dir.file("model.mp");
    study.Samples = 4;
    study.Parameters = {{"A@1", {}}};
    study.Measures = {"FinalAbundance"};
    samples.Values = {{0.1}, {0.2}, {0.3}, {0.4}};
  }
  // The analyses of `rows` under `head` into the folder "out"; false with the message in `error`.
  bool Analyse(const std::string& head, const std::map<int, std::string>& rows) {
    const TOutputFolder folder = TOutputFolder::Open(dir.file("out"), true);
    return WriteEnsembleAnalyses(study, samples, head, rows, folder, error);
  }
  std::string Out(const std::string& name) { return ReadFileBytes(dir.file("out/" + name)); }
  TempDir dir;
  TStudy study;
  TEnsembleSamples samples;
  std::string error;
};

TEST_F(EnsembleAnalysisKnownAnswers, TheRiskCurveIsTheMeanAndRangeOfTheSamplesThatRan) {
  const std::string head = "Sample,Status,FinalAbundance,IntervalRisk@0,IntervalRisk@10";
  std::map<int, std::string> rows{
      {1, "1,ok,5,0.2,0.4"}, {2, "2,refused: no,,,"}, {3, "3,ok,7,0.6,0.8"}, {4, "4,ok,9,1,1"}};
  ASSERT_TRUE(Analyse(head, rows)) << error;
  const auto curve = Numbers(Out("risk_curve.csv"));
  ASSERT_EQ(curve.size(), 2u);
  // Thresholds 0 and 10: the three samples that ran weigh a third each.
  const double expected[2][4] = {{0, (0.2 + 0.6 + 1) / 3, 0.2, 1}, {10, (0.4 + 0.8 + 1) / 3, 0.4, 1}};
  for (std::size_t t = 0; t < 2; ++t)
    for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(curve[t][c], expected[t][c], 1e-12) << t << "," << c;
  // One sample missing is named.
  rows.erase(2);
  EXPECT_FALSE(Analyse(head, rows));
  EXPECT_NE(error.find("1 of 4 samples have not run yet"), npos) << error;
}

// Calibrated: every sample kept (accept 1), closest first, each weighted by 1 - (d / h)^2 with h
// a hair beyond the farthest distance 0.3.
TEST_F(EnsembleAnalysisKnownAnswers, AcceptedSamplesKeepTheirNumbersDistancesAndWeights) {
  study.Observed = TStudyObserved{dir.file("counts.csv"), 1.0, std::nullopt};
  const std::string head = "Sample,Status,FinalAbundance,Distance,IntervalRisk@0";
  ASSERT_TRUE(Analyse(head, {{1, "1,ok,5,0.3,0.2"}, {2, "2,refused: no,,,"}, {3, "3,ok,7,0.1,0.6"}, {4, "4,ok,9,0.2,1"}}))
      << error;
  auto kernel = [](double d) { return 1 - std::pow(d / (0.3 * 1.0001), 2); };
  const double total = kernel(0.1) + kernel(0.2) + kernel(0.3);
  // Sample, distance, weight, A@1, FinalAbundance.
  const double expected[3][5] = {{3, 0.1, kernel(0.1) / total, 0.3, 7},
                                 {4, 0.2, kernel(0.2) / total, 0.4, 9},
                                 {1, 0.3, kernel(0.3) / total, 0.1, 5}};
  const auto accepted = Numbers(Out("accepted.csv"));
  ASSERT_EQ(accepted.size(), 3u);
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 5; ++c) EXPECT_NEAR(accepted[r][c], expected[r][c], 1e-12) << r << "," << c;
  const auto curve = Numbers(Out("risk_curve.csv"));
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_NEAR(curve[0][1], (0.6 * kernel(0.1) + 1 * kernel(0.2) + 0.2 * kernel(0.3)) / total, 1e-12);
  // The histogram's bins span the kept values 0.1 to 0.4, each beginning where the last ended.
  const auto bins = Numbers(Out("posterior_histograms.csv"));
  ASSERT_EQ(bins.size(), 20u);
  double from = 0.1, mass = 0;
  for (const auto& bin : bins) {
    EXPECT_NEAR(bin[1], from, 1e-12);
    EXPECT_NEAR(bin[2] - bin[1], 0.3 / 20, 1e-12);
    mass += bin[3] * (bin[2] - bin[1]);
    from = bin[2];
  }
  EXPECT_NEAR(mass, 1, 1e-9);
}

// The charts of measure M over three parameters of different sizes of effect and ranges.
TEST(EnsembleChartsKnownAnswers, BarsByTheSizeOfTheirEffectAndEachParameterAgainstTheMeasure) {
  TempDir dir;
  TStudy study;
  study.Measures = {"M"};
  for (const char* name : {"small@1", "big@1", "K-1@a b"}) study.Parameters.push_back({name, {}});
  TDesign x;
  std::vector<std::vector<double>> y(1);
  for (int i = 0; i < 10; ++i) {
    x.push_back({i / 10.0, 1000 + 400.0 * i, 0.3 * i});
    y[0].push_back(i * i);
  }
  const TOutputFolder folder = TOutputFolder::Open(dir.file("out"), true);
  const std::vector<std::string> written = SaveEnsembleCharts(study, {{0.1, -0.9, 0.5}}, x, y, folder);
  // A name keeps letters, digits, "@" and "-"; anything else becomes "_".
  const std::vector<std::string> names{"prcc-M.svg", "scatter-M-small@1.svg", "scatter-M-big@1.svg",
                                       "scatter-M-K-1@a_b.svg"};
  EXPECT_EQ(written, names);
  EXPECT_EQ(EnsembleChartNames(study), names);
  // The bars top down: |-0.9|, 0.5, 0.1.
  const std::string bars = ReadFileBytes(dir.file("out/prcc-M.svg"));
  auto height = [&](const std::string& label) {
    const std::size_t at = bars.find(">" + label + "</text>");
    EXPECT_NE(at, npos) << label;
    const std::size_t y = bars.rfind(" y=\"", at);
    return std::stod(bars.substr(y + 4));
  };
  EXPECT_LT(height("big@1"), height("K-1@a b"));
  EXPECT_LT(height("K-1@a b"), height("small@1"));
  // Each scatter plot's axis spans its own parameter's values: 1000 to 4600 for big@1 only.
  EXPECT_NE(ReadFileBytes(dir.file("out/scatter-M-big@1.svg")).find(">4000</text>"), npos);
  EXPECT_EQ(ReadFileBytes(dir.file("out/scatter-M-small@1.svg")).find(">4000</text>"), npos);
  EXPECT_EQ(ReadFileBytes(dir.file("out/scatter-M-K-1@a_b.svg")).find(">4000</text>"), npos);
}

}  // namespace
}  // namespace vostrel::test
