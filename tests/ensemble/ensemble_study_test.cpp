// Ensemble studies end to end on a small deterministic model whose answers are known: the final
// abundance of an exponential population is proportional to its initial abundance and does not
// depend on the standard deviation of K at all. The Sobol indices say so; a calibration against
// abundances simulated with a known initial abundance recovers it; a study stopped half way
// resumes to the same files; a value the model refuses is recorded, not fatal; and every
// mistake in a study description is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ensemble/ensemble_test_support.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// The value in `column` of the CSV row whose first two fields are `a` and `b`.
double Cell(const std::string& csv, const std::string& a, const std::string& b, int column) {
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
    if (f.size() > std::size_t(column) && f[0] == a && f[1] == b) return std::stod(f[std::size_t(column)]);
  }
  return std::nan("");
}

class EnsembleStudyTest : public EnsembleStudyFixture {};

TEST_F(EnsembleStudyTest, SobolIndicesGiveTheParameterThatCountsEverythingAndTheOtherNothing) {
  const std::string file = Study("sobol.json", R"({
    "model": "model.mp", "design": "saltelli", "samples": 256, "seed": 3,
    "parameters": [{"name": "N0@1", "distribution": "uniform", "min": 100, "max": 1000},
                   {"name": "KSD@1", "distribution": "uniform", "min": 0, "max": 50}],
    "measures": ["FinalAbundance"]})");
  std::string error;
  ASSERT_EQ(Run(file, error), 0) << error;
  const std::string folder = dir.file("sobol-Ensemble");
  const std::string sobol = ReadText(folder + "/sobol.csv");
  // First-order and total index of N0 near 1, their intervals holding 1.
  for (const int column : {2, 5}) {
    EXPECT_NEAR(Cell(sobol, "FinalAbundance", "N0@1", column), 1.0, 0.1) << sobol;
    EXPECT_LE(Cell(sobol, "FinalAbundance", "N0@1", column + 1), 1.0) << sobol;
    EXPECT_GE(Cell(sobol, "FinalAbundance", "N0@1", column + 2), 1.0) << sobol;
  }
  EXPECT_EQ(Cell(sobol, "FinalAbundance", "KSD@1", 5), 0.0) << "the total index of a parameter without effect";
  const std::string sensitivity = ReadText(folder + "/sensitivity.csv");
  EXPECT_NEAR(Cell(sensitivity, "FinalAbundance", "N0@1", 2), 1.0, 1e-3);   // SRC
  EXPECT_NEAR(Cell(sensitivity, "FinalAbundance", "KSD@1", 2), 0.0, 1e-3);
  EXPECT_NEAR(Cell(sensitivity, "FinalAbundance", "N0@1", 4), 1.0, 1e-4);   // R^2
  const std::string report = ReadText(folder + "/report.htm");
  EXPECT_NE(report.find("Sobol indices"), std::string::npos);
  // The charts: the coefficients' bars and a scatter plot per parameter, shown by the report.
  for (const char* chart : {"prcc-FinalAbundance.svg", "scatter-FinalAbundance-N0@1.svg", "scatter-FinalAbundance-KSD@1.svg"}) {
    EXPECT_NE(ReadText(folder + "/" + chart).find("<svg"), std::string::npos) << chart;
    EXPECT_NE(report.find(chart), std::string::npos) << chart;
  }
}

// Spread over ranks, each rank reports its own share: its lines do not read as the study's end,
// and the last line counts the samples of every rank, as a study in one process does.
TEST_F(EnsembleStudyTest, TheLastProgressLineCountsTheSamplesOfEveryRank) {
  const std::string file = Study("ranks.json", R"({
    "model": "model.mp", "design": "latin-hypercube", "samples": 7, "seed": 5,
    "parameters": [{"name": "N0@1", "distribution": "uniform", "min": 100, "max": 1000}],
    "measures": ["FinalAbundance"]})");
  for (const int ranks : {1, 2, 3}) {
    SCOPED_TRACE(ranks);
    TStudy study;
    std::string error;
    ASSERT_TRUE(ReadStudy(file, study, error)) << error;
    std::vector<std::string> lines;
    TEnsembleOptions options;
    options.Folder = dir.file("ranks-" + std::to_string(ranks));
    options.Progress = [&lines](const std::string& line) { lines.push_back(line); };
    MessageCapture quiet;
    ASSERT_TRUE(PrepareEnsemble(study, options, error)) << error;
    for (int rank = 0; rank < ranks; ++rank) ASSERT_TRUE(RunEnsembleShare(study, options, rank, ranks, error)) << error;
    ASSERT_TRUE(FinishEnsemble(study, options, error)) << error;
    ASSERT_EQ(lines.size(), 7u + 1u);
    EXPECT_EQ(lines.back(), "Samples done: 7 of 7");
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      EXPECT_EQ(lines[i].find(" left on this rank") != std::string::npos, ranks > 1) << lines[i];
  }
}

TEST_F(EnsembleStudyTest, CalibrationRecoversTheInitialAbundanceThatMadeTheData) {
  // The data: the model's total at steps 5, 10 and 20 from 400 individuals, made by a study of
  // one value (so the observations come from the program's own run of that model).
  const std::string truth = Study("truth.json", R"({
    "model": "model.mp", "samples": 2,
    "parameters": [{"name": "N0@1", "values": [400]}], "measures": ["FinalAbundance"]})");
  std::string error;
  ASSERT_EQ(Run(truth, error), 0) << error;
  const double final400 = Cell(ReadText(dir.file("truth-Ensemble/measures.csv")), "1", "ok", 2);
  ASSERT_GT(final400, 400);
  std::ofstream(dir.file("counts.csv")) << "time,population,abundance\n20,1," << final400 << "\n20,0," << final400 << "\n";
  const std::string file = Study("calibrate.json", R"({
    "model": "model.mp", "samples": 200, "seed": 5,
    "parameters": [{"name": "N0@1", "distribution": "uniform", "min": 100, "max": 1000}],
    "measures": ["FinalAbundance"], "observed": {"file": "counts.csv", "accept": 0.05}})");
  ASSERT_EQ(Run(file, error), 0) << error;
  const std::string posterior = ReadText(dir.file("calibrate-Ensemble/posterior.csv"));
  std::istringstream in(posterior);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  ASSERT_EQ(line.rfind("N0@1,", 0), 0u) << posterior;
  std::vector<double> f;
  std::stringstream fields(line.substr(5));
  for (std::string x; std::getline(fields, x, ',');) f.push_back(std::stod(x));
  // Mean, SD, Low95, Median, High95.
  EXPECT_LE(f[2], 400);
  EXPECT_GE(f[4], 400);
  EXPECT_NEAR(f[0], 400, 25);
}

TEST_F(EnsembleStudyTest, AStoppedStudyResumesToTheSameFilesAndARefusedSampleIsRecorded) {
  const std::string json = R"({
    "model": "model.mp", "samples": 12, "seed": 9,
    "parameters": [{"name": "N0@1", "values": [-5, 100, 200, 300]},
                   {"name": "RelSur@1", "distribution": "normal", "mean": 1, "sd": 0.05, "min": 0.8, "max": 1.1}],
    "measures": ["FinalAbundance", "ExpectedMinimumAbundance"]})";
  const std::string whole = Study("whole.json", json), stopped = Study("stopped.json", json);
  std::string error;
  ASSERT_EQ(Run(whole, error, dir.file("whole")), 0) << error;
  const std::string measures = ReadText(dir.file("whole/measures.csv"));
  EXPECT_NE(measures.find("refused: N0@1"), std::string::npos) << measures;
  // Stopped after 5 samples, in the middle of writing the sixth's row.
  fs::create_directories(dir.file("resumed"));
  fs::copy_file(dir.file("whole/samples.csv"), dir.file("resumed/samples.csv"));
  std::istringstream in(measures);
  std::string cut, line;
  for (int i = 0; i < 6 && std::getline(in, line); ++i) cut += line + "\n";
  std::getline(in, line);
  cut += line.substr(0, line.size() / 2);
  std::ofstream(dir.file("resumed/measures.csv"), std::ios::binary) << cut;
  ASSERT_EQ(Run(stopped, error, dir.file("resumed")), 0) << error;
  for (const char* name : {"samples.csv", "measures.csv", "sensitivity.csv"})
    EXPECT_EQ(ReadText(dir.file(std::string("resumed/") + name)), ReadText(dir.file(std::string("whole/") + name)))
        << name;
  // Another description must not continue these samples.
  const std::string other = Study("other.json", R"({"model": "model.mp", "samples": 12, "seed": 10,
    "parameters": [{"name": "N0@1", "values": [100, 200]}]})");
  EXPECT_EQ(Run(other, error, dir.file("whole")), 1);
  EXPECT_NE(error.find("holds the samples of another study description"), std::string::npos) << error;
}

// The interval extinction risk curve of the ensemble: a probability at every threshold, rising
// with it, with its 95% range around the mean.
TEST_F(EnsembleStudyTest, TheEnsembleRiskCurveRisesAndHoldsItsMeanWithinItsRange) {
  fs::copy_file(fs::path(VOSTREL_EXAMPLES) / "single_population.mp", dir.file("stochastic.mp"));
  const std::string file = Study("risk.json", R"({
    "model": "stochastic.mp", "samples": 6, "replications": 20, "workers": 1, "seed": 4,
    "parameters": [{"name": "K@1", "distribution": "uniform", "min": 200, "max": 600}],
    "measures": ["IntervalExtinctionRisk"]})");
  std::string error;
  ASSERT_EQ(Run(file, error), 0) << error;
  std::istringstream in(ReadText(dir.file("risk-Ensemble/risk_curve.csv")));
  std::string line;
  std::getline(in, line);
  ASSERT_EQ(line, "Threshold,Mean,Low95,High95");
  double lastThreshold = -1, lastMean = -1;
  int rows = 0;
  while (std::getline(in, line)) {
    std::vector<double> f;
    std::stringstream fields(line);
    for (std::string x; std::getline(fields, x, ',');) f.push_back(std::stod(x));
    ASSERT_EQ(f.size(), 4u) << line;
    EXPECT_GT(f[0], lastThreshold);
    EXPECT_GE(f[1], lastMean - 1e-12) << "the risk rises with the threshold";
    EXPECT_LE(f[2], f[1] + 1e-12);
    EXPECT_GE(f[3], f[1] - 1e-12);
    EXPECT_GE(f[2], 0.0);
    EXPECT_LE(f[3], 1.0);
    lastThreshold = f[0];
    lastMean = f[1];
    ++rows;
  }
  EXPECT_EQ(rows, 21);
  EXPECT_GT(lastMean, 0.0) << "at the initial total some replication falls below it";
}

TEST_F(EnsembleStudyTest, MistakesInADescriptionAreNamed) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"model": "model.mp", "samples": 10})", "bad.json: \"parameters\" is missing"},
      {R"({"model": "model.mp", "samples": 10, "parameters": [{"name": "K@1", "distribution": "unifrom"}]})",
       "bad.json.parameters[0].distribution: \"unifrom\" is not one of uniform, normal, lognormal (or give \"values\")"},
      {R"({"model": "model.mp", "samples": 10, "parameters": [{"name": "K@1", "distribution": "uniform", "min": 5, "max": 1}]})",
       "bad.json.parameters[0].max: must be above min"},
      {R"({"model": "model.mp", "samples": 1, "parameters": [{"name": "K@1", "values": [1]}]})",
       "bad.json.samples: 1 is out of range (2 to 1000000)"},
      {R"({"model": "model.mp", "sample": 10, "parameters": []})", "bad.json: unknown key \"sample\""},
      {R"({"model": "model.mp", "samples": 10, "parameters": [{"name": "K@1", "values": [1]}], "measures": ["Risk"]})",
       "bad.json.measures[0]: \"Risk\" is not one of"},
      {R"({"model": "model.mp", "samples": 10,)", "bad.json: not a valid JSON file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    TStudy study;
    std::string error;
    EXPECT_FALSE(ReadStudy(Study("bad.json", c.json), study, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // A parameter the model does not have is named when the study runs.
  std::string error;
  EXPECT_EQ(Run(Study("unknown.json", R"({"model": "model.mp", "samples": 4,
    "parameters": [{"name": "Bogus@1", "values": [1, 2]}]})"), error), 1);
  EXPECT_NE(error.find("parameters[0]"), std::string::npos) << error;
}

}  // namespace
}  // namespace vostrel::test
