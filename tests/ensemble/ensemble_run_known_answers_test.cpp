// A study's measures table by what is known of its samples: the risk curve counts a replication
// whose minimum equals the threshold, a row cut off by a stop (even one that still reads as a
// row) runs again, a complete table runs nothing again, a refused row with values is dropped,
// and the ranks of an MPI job each append to a part named by their rank.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ensemble/ensemble_samples.h"
#include "ensemble/ensemble_test_support.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;
constexpr auto npos = std::string::npos;

class EnsembleRunKnownAnswers : public EnsembleStudyFixture {
 protected:
  // Six samples of the initial abundance: whole runs, a growing population each.
  static std::string Json() {
    return R"({"model": "model.mp", "samples": 6, "seed": 8,
      "parameters": [{"name": "N0@1", "distribution": "uniform", "min": 100, "max": 1000}],
      "measures": ["FinalAbundance"]})";
  }
  std::vector<std::string> Lines(const std::string& file) { return TextLines(ReadText(file)); }
  // The study run in one go into `whole`.
  std::string Whole() {
    std::string error;
    EXPECT_EQ(Run(Study("whole.json", Json()), error, dir.file("whole")), 0) << error;
    return ReadText(dir.file("whole/measures.csv"));
  }
  // A folder `name` with the whole study's samples and `measures` as its table, resumed.
  std::string Resume(const std::string& name, const std::string& measures) {
    fs::create_directories(dir.file(name));
    fs::copy_file(dir.file("whole/samples.csv"), dir.file(name + "/samples.csv"));
    WriteFileBytes(dir.file(name + "/measures.csv"), measures);
    std::string error, heard;
    EXPECT_EQ(Run(Study(name + ".json", Json()), error, dir.file(name), &heard), 0) << error;
    return heard;
  }
};

// The model's 100 individuals grow (at least 120 after a step) with their survival as it is, and
// die out with it halved: the smallest total of the one replication is then 0, the lowest
// threshold, and the risk there is 1.
TEST_F(EnsembleRunKnownAnswers, TheRiskCurveCountsAReplicationWhoseMinimumEqualsTheThreshold) {
  std::string error;
  ASSERT_EQ(Run(Study("risk.json", R"({"model": "model.mp", "samples": 4, "seed": 3,
    "parameters": [{"name": "RelSur@1", "values": [1, 0.5]}], "measures": ["FinalAbundance"]})"), error), 0) << error;
  const std::vector<std::string> rows = Lines(dir.file("risk-Ensemble/measures.csv"));
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string> head = SplitCsvLine(rows[0]);
  ASSERT_EQ(head[3], "IntervalRisk@0");
  ASSERT_EQ(head.back(), "IntervalRisk@100");
  int extinct = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r]);
    const std::vector<std::string> f = SplitCsvLine(rows[r]);
    const bool dies = std::stod(f[2]) == 0;
    extinct += dies ? 1 : 0;
    for (std::size_t c = 3; c < f.size(); ++c) EXPECT_EQ(f[c], dies ? "1" : "0") << head[c];
  }
  ASSERT_EQ(extinct, 2) << "two of the four samples halve survival";
  // Over the ensemble: half the samples at every threshold, 0 and 1 the range.
  const std::vector<std::string> curve = Lines(dir.file("risk-Ensemble/risk_curve.csv"));
  ASSERT_EQ(curve.size(), 22u);
  EXPECT_EQ(curve[1], "0,0.5,0,1");
  EXPECT_EQ(curve[21], "100,0.5,0,1");
}

// Stopped while writing a row: cut inside a field, or after the last field's first characters,
// where what is left still has every field and reads as numbers.
TEST_F(EnsembleRunKnownAnswers, ARowCutOffByAStopRunsAgain) {
  const std::string measures = Whole();
  const std::vector<std::string> lines = TextLines(measures);
  ASSERT_EQ(lines.size(), 7u);
  const std::string& cut = lines[4];
  const struct {
    const char* what;
    std::size_t keep;
  } cases[] = {
      {"inside the measure", cut.find(",ok,") + 6},
      {"before the last field's last character", cut.size() - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.keep == cut.size() - 1 ? "last" : "inside";
    const std::string heard =
        Resume(name, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n" + cut.substr(0, c.keep));
    EXPECT_EQ(ReadText(dir.file(name + "/measures.csv")), measures);
    EXPECT_NE(heard.find("3 samples are taken from the tables"), npos) << heard;
    EXPECT_EQ(heard.find("dropped"), npos) << heard;
  }
}

TEST_F(EnsembleRunKnownAnswers, ACompleteTableRunsNothingAgainAndARefusedRowWithValuesIsDropped) {
  const std::string measures = Whole();
  const std::vector<std::string> lines = TextLines(measures);
  ASSERT_EQ(lines.size(), 7u);
  std::string refused;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (i == 6) line.replace(line.find(",ok,"), 4, ",refused: too many,");
    refused += line + "\n";
  }
  const struct {
    const char* name;
    std::string table;
    const char* said;
    const char* taken;
  } cases[] = {
      {"complete", measures, "", "6 samples are taken"},
      {"refused", refused, "measures.csv, line 7: a refused sample has the value", "5 samples are taken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string heard = Resume(c.name, c.table);
    EXPECT_EQ(ReadText(dir.file(std::string(c.name) + "/measures.csv")), measures);
    EXPECT_NE(heard.find(c.taken), npos) << heard;
    EXPECT_NE(heard.find(c.said), npos) << heard;
    EXPECT_EQ(heard.find("dropped") == npos, std::string(c.said).empty()) << heard;
  }
}

// Rank r of 3 runs the samples k with k % 3 == r (sample k + 1) into measures.part-r.csv; rank 0
// folds the parts into the table a single process writes, and removes them.
TEST_F(EnsembleRunKnownAnswers, EachRankAppendsToAPartNamedByItsRank) {
  const std::string measures = Whole();
  TStudy study;
  std::string error;
  ASSERT_TRUE(ReadStudy(Study("ranks.json", Json()), study, error)) << error;
  TEnsembleOptions options;
  options.Folder = dir.file("ranks");
  MessageCapture quiet;
  ASSERT_TRUE(PrepareEnsemble(study, options, error)) << error;
  const std::vector<std::string> rows = TextLines(measures);
  for (const int rank : {2, 1, 0}) {
    SCOPED_TRACE(rank);
    ASSERT_TRUE(RunEnsembleShare(study, options, rank, 3, error)) << error;
    const std::vector<std::string> part = Lines(dir.file("ranks/measures.part-" + std::to_string(rank) + ".csv"));
    ASSERT_EQ(part.size(), 3u);
    EXPECT_EQ(part[0], rows[0]);
    EXPECT_EQ(part[1], rows[std::size_t(rank + 1)]);
    EXPECT_EQ(part[2], rows[std::size_t(rank + 4)]);
  }
  EXPECT_FALSE(fs::exists(dir.file("ranks/measures.part-3.csv")));
  ASSERT_TRUE(FinishEnsemble(study, options, error)) << error;
  EXPECT_EQ(ReadText(dir.file("ranks/measures.csv")), measures);
  for (const int rank : {0, 1, 2}) EXPECT_FALSE(fs::exists(dir.file("ranks/measures.part-" + std::to_string(rank) + ".csv")));
}

}  // namespace
}  // namespace vostrel::test
