// A study's description and tables at their edges: the limits a description may reach and one
// step beyond, the samples a design runs; CSV fields with commas and quotes, the samples table's
// numbering, whole-number parameters rounded, the maximin design drawn for a maximin study, and
// the warning about a maximin design just too large to prepare quickly.
#include <gtest/gtest.h>

#include <cmath>

#include "ensemble/ensemble_samples.h"
#include "ensemble/sampling.h"
#include "ensemble/study.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

constexpr auto npos = std::string::npos;

// `count` parameters K@1, K@2, ... of one value each, as a JSON list.
std::string Parameters(int count) {
  std::string list;
  for (int p = 1; p <= count; ++p)
    list += std::string(p > 1 ? "," : "") + R"({"name": "K@)" + std::to_string(p) + R"(", "values": [1]})";
  return "[" + list + "]";
}

TEST(StudyDescription, LimitsAreReachedAndOneStepBeyondRefused) {
  const std::string one = R"([{"name": "K@1", "values": [1]}])";
  const std::string counts = R"(, "observed": {"file": "counts.csv", )";
  const struct {
    const char* what;
    std::string json;
    const char* message;  // empty: read, running `runs` samples
    int runs;
  } cases[] = {
      {"every sample kept", R"({"model": "m.mp", "samples": 10, "parameters": )" + one + counts + R"("accept": 1}})", "", 10},
      {"a tolerance of 0", R"({"model": "m.mp", "samples": 10, "parameters": )" + one + counts + R"("tolerance": 0}})",
       "study.json.observed.tolerance: must be above 0", 0},
      {"Saltelli: base rows times parameters and 2",
       R"({"model": "m.mp", "design": "saltelli", "samples": 10, "parameters": )" + Parameters(3) + "}", "", 50},
      {"Saltelli at the limit of 10 million runs",
       R"({"model": "m.mp", "design": "saltelli", "samples": 1000000, "parameters": )" + Parameters(8) + "}", "",
       10000000},
      {"Saltelli beyond the limit",
       R"({"model": "m.mp", "design": "saltelli", "samples": 1000000, "parameters": )" + Parameters(9) + "}",
       "study.json.samples: the design runs 11000000 samples, more than 10000000", 0},
      {"a normal with a min needs a max",
       R"({"model": "m.mp", "samples": 10, "parameters": [{"name": "K@1", "distribution": "normal", "mean": 5, "sd": 1, "min": 2}]})",
       "study.json.parameters[0]: \"max\" is missing", 0},
      {"a name given twice",
       R"({"model": "m.mp", "samples": 10, "parameters": [{"name": "K@1", "values": [1]}, {"name": "K@1", "values": [2]}]})",
       "study.json.parameters[1].name: \"K@1\" is given twice", 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir.file("study.json"), c.json);
    TStudy study;
    std::string error;
    const bool read = ReadStudy(dir.file("study.json"), study, error);
    EXPECT_EQ(read, std::string(c.message).empty()) << error;
    if (read) {
      EXPECT_EQ(study.Runs(), c.runs);
    } else {
      EXPECT_NE(error.find(c.message), npos) << error;
    }
  }
}

TEST(StudyTables, FieldsWithCommasAndQuotesReadBackAsWritten) {
  const struct {
    std::string text, field;
  } cases[] = {
      {"K@1", "K@1"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two lines\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvText(c.text), c.field);
    const std::vector<std::string> read = SplitCsvLine("x," + CsvText(c.text) + ",y");
    const std::string back = c.text.find('\n') == npos ? c.text : "two lines";
    EXPECT_EQ(read, (std::vector<std::string>{"x", back, "y"}));
  }
}

TEST(StudyTables, SamplesAreNumberedFromOneAndWholeParametersRounded) {
  TStudy study;
  study.Samples = 8;
  study.Seed = 4;
  study.Parameters = {{"N0@1", {TDistributionKind::Uniform, 0, 10, 0, 1, {}}}, {"a,b", {}}};
  MessageCapture quiet;
  const TEnsembleSamples s = DrawSamples(study, {true, false});
  ASSERT_EQ(s.Values.size(), 8u);
  int roundedUp = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const double value = 10 * s.Shares[i][0];
    EXPECT_EQ(s.Values[i][0], std::nearbyint(value));
    EXPECT_EQ(s.Values[i][1], s.Shares[i][1]);
    roundedUp += value - std::floor(value) > 0.5 ? 1 : 0;
  }
  ASSERT_GT(roundedUp, 0) << "the case must tell rounding from truncation";
  const std::vector<std::string> csv = SamplesCsv(study, s);
  ASSERT_EQ(csv.size(), 9u);
  EXPECT_EQ(csv[0], "Sample,N0@1,\"a,b\"");
  for (std::size_t i = 1; i < csv.size(); ++i) EXPECT_EQ(SplitCsvLine(csv[i])[0], std::to_string(i));

  // A maximin study draws the maximin design from its seed.
  study.Design = TStudyDesign::Maximin;
  TStudyRandom random(4);
  EXPECT_EQ(DrawSamples(study, {true, false}).Shares, MaximinLatinHypercube(8, 2, random));
}

// One core compares about a billion coordinates a second; a design whose pairs take more than
// ten seconds over its parameters is warned about. With 3 parameters the line lies between
// 80000 samples (3.2e9 pairs, 9.6 s) and 82000 (3.36e9 pairs, 10.1 s).
TEST(StudyTables, AMaximinDesignJustTooLargeToPrepareQuicklyIsWarnedAbout) {
  const struct {
    int samples;
    const char* warning;  // empty: none
  } cases[] = {
      {80000, ""},
      {82000, "The maximin design of 82000 samples compares 3.36e+09 pairs of samples before the first sample runs "
              "(about 1 minutes)"},
      // 5e11 pairs, 1500 s.
      {1000000, "compares 5e+11 pairs of samples before the first sample runs (about 25 minutes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.samples);
    TStudy study;
    study.Design = TStudyDesign::Maximin;
    study.Samples = c.samples;
    study.Parameters.resize(3);
    const std::string warning = MaximinWarning(study);
    EXPECT_EQ(warning.empty(), std::string(c.warning).empty()) << warning;
    EXPECT_NE(warning.find(c.warning), npos) << warning;
  }
}

}  // namespace
}  // namespace vostrel::test
