// What an ensemble study reads and writes in a folder others may have prepared: a description
// or observation file that is a FIFO or a device, numbers beyond the model or beyond an int,
// one parameter under two names, a study folder planted as a link, an output named like an
// input, and tables edited or planted before a study resumes.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ensemble/ensemble_samples.h"
#include "ensemble/ensemble_test_support.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;
constexpr auto npos = std::string::npos;

class EnsembleFiles : public EnsembleStudyFixture {
 protected:
  // A study of N0@1 over 6 samples; with `counts`, calibrated against those observations.
  static std::string Json(const std::string& counts = {}) {
    return R"({"model": "model.mp", "samples": 6, "seed": 7,
      "parameters": [{"name": "N0@1", "distribution": "uniform", "min": 100, "max": 1000}],
      "measures": ["FinalAbundance"])" +
           (counts.empty() ? std::string() : R"(, "observed": {"file": ")" + counts + R"("})") + "}";
  }
};

TEST_F(EnsembleFiles, ADescriptionOrObservationsThatAreNoRegularFileAreRefusedNamingTheFile) {
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  TStudy study;
  std::string error;
  EXPECT_FALSE(ReadStudy(pipe, study, error));
  EXPECT_NE(error.find("cannot read " + pipe + ": it is not a regular file"), npos) << error;
  for (const std::string& counts : {pipe, std::string("/dev/zero")}) {
    SCOPED_TRACE(counts);
    EXPECT_EQ(Run(Study("device.json", Json(counts)), error), 1);
    EXPECT_NE(error.find("cannot read " + counts + ": it is not a regular file"), npos) << error;
  }
}

TEST_F(EnsembleFiles, ObservationsOutsideTheModelAreRefusedWithFileLineAndValue) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"1e300,0,50", "the time step \"1e300\" is not a whole number from 1 to 20"},
      {"21,1,50", "the time step \"21\""},
      {"0,1,50", "the time step \"0\""},
      {"2.5,0,50", "the time step \"2.5\""},
      {"5,1e300,50", "the population \"1e300\" is not a whole number from 0 (the total) to 1"},
      {"5,2,50", "the population \"2\""},
      {"5,-1,50", "the population \"-1\""},
      {"5,1,-3", "the abundance \"-3\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::ofstream(dir.file("counts.csv")) << "time,population,abundance\n10,1,500\n" << c.line << "\n";
    std::string error;
    EXPECT_EQ(Run(Study("calibrate.json", Json("counts.csv")), error), 1);
    EXPECT_NE(error.find(dir.file("counts.csv") + ", line 3: " + c.message), npos) << error;
  }
}

TEST_F(EnsembleFiles, NumbersOfADescriptionBeyondTheirRangeAreRefusedAsWritten) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"model": "model.mp", "samples": 18446744073709551615, "parameters": [{"name": "K@1", "values": [1]}]})",
       "big.json.samples: 18446744073709551615 is out of range (2 to 1000000)"},
      {R"({"model": "model.mp", "samples": 4, "seed": 9223372036854775808,
           "parameters": [{"name": "K@1", "values": [1]}]})",
       "big.json.seed: 9223372036854775808 is out of range (1 to 2147483647)"},
      {R"({"model": "model.mp", "samples": 4, "workers": -9223372036854775808,
           "parameters": [{"name": "K@1", "values": [1]}]})",
       "big.json.workers: -9223372036854775808 is out of range (0 to 256)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    TStudy study;
    std::string error;
    EXPECT_FALSE(ReadStudy(Study("big.json", c.json), study, error));
    EXPECT_NE(error.find(c.message), npos) << error;
  }
  // A Saltelli design multiplies its base rows by the parameters and two.
  std::string parameters;
  for (int p = 1; p <= 20; ++p)
    parameters += std::string(p > 1 ? "," : "") + R"({"name": "K@)" + std::to_string(p) + R"(", "values": [1]})";
  TStudy study;
  std::string error;
  EXPECT_FALSE(ReadStudy(Study("big.json", R"({"model": "model.mp", "design": "saltelli", "samples": 1000000,
    "parameters": [)" + parameters + "]}"), study, error));
  EXPECT_NE(error.find("big.json.samples: the design runs 22000000 samples, more than 10000000"), npos) << error;
}

TEST_F(EnsembleFiles, OneParameterUnderTwoNamesIsRefusedNamingBoth) {
  for (const auto& [a, b] : {std::pair{"K@1", "K@01"}, std::pair{"K@all", "K@1"}, std::pair{"N0@1", "n0@all"}}) {
    SCOPED_TRACE(std::string(a) + " " + b);
    const std::string json = std::string(R"({"model": "model.mp", "samples": 4, "parameters": [{"name": ")") + a +
                             R"(", "values": [300, 400]}, {"name": ")" + b + R"(", "values": [500, 600]}]})";
    std::string error;
    EXPECT_EQ(Run(Study("twice.json", json), error), 1);
    EXPECT_NE(error.find(std::string("parameters[0] \"") + a + "\""), npos) << error;
    EXPECT_NE(error.find(std::string("parameters[1] \"") + b + "\""), npos) << error;
    EXPECT_FALSE(fs::exists(dir.file("twice-Ensemble/measures.csv")));
  }
}

TEST_F(EnsembleFiles, AStudyFolderPlantedAsALinkIsRefusedAndItsTargetUntouched) {
  fs::create_directories(dir.file("elsewhere"));
  fs::create_directory_symlink(dir.file("elsewhere"), dir.file("linked-Ensemble"));
  std::string error;
  EXPECT_EQ(Run(Study("linked.json", Json()), error), 1);
  EXPECT_NE(error.find("linked-Ensemble"), npos) << error;
  EXPECT_NE(error.find("symbolic link"), npos) << error;
  EXPECT_TRUE(fs::is_empty(dir.file("elsewhere")));
}

// The study writes into its own folder: its observations, or the description itself, named like
// a file the study writes there (a part file of a stopped job is folded in and removed).
TEST_F(EnsembleFiles, NoInputIsAFileTheStudyWritesOrRemoves) {
  const struct {
    const char* counts;
    const char* study;
  } cases[] = {
      {"measures.csv", "a.json"},
      {"posterior.csv", "b.json"},
      {"measures.part-3.csv", "c.json"},
      {"counts.csv", "report.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.counts) + " " + c.study);
    const std::string counts = "time,population,abundance\n10,1,500\n";
    std::ofstream(dir.file(c.counts)) << counts;
    const std::string study = Study(c.study, Json(c.counts));
    const std::string description = ReadText(study);
    std::string error;
    EXPECT_EQ(Run(study, error, dir.path()), 1);
    EXPECT_NE(error.find("is an input of this command"), npos) << error;
    EXPECT_EQ(ReadText(dir.file(c.counts)), counts);
    EXPECT_EQ(ReadText(study), description);
    fs::remove(dir.file(c.counts));
    fs::remove(study);
  }
}

// Stopped, then its tables edited and a part file planted: the rows that cannot be this study's
// are named and dropped, their samples run again, and the tables end as those of a study run in
// one go.
TEST_F(EnsembleFiles, AResumedStudyDropsRowsThatAreNotItsOwnAndRunsThemAgain) {
  const std::string json = Json();
  std::string error;
  ASSERT_EQ(Run(Study("whole.json", json), error, dir.file("whole")), 0) << error;
  const std::string measures = ReadText(dir.file("whole/measures.csv"));
  std::vector<std::string> lines;
  std::istringstream in(measures);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u) << measures;
  fs::create_directories(dir.file("resumed"));
  fs::copy_file(dir.file("whole/samples.csv"), dir.file("resumed/samples.csv"));
  // Sample 2's measure made text, sample 3's row given a field too many.
  std::string edited = lines[0] + "\n" + lines[1] + "\n";
  edited += lines[2].substr(0, lines[2].rfind(',') + 1) + "lots\n";
  edited += lines[3] + ",7\n";
  for (std::size_t i = 4; i < lines.size(); ++i) edited += lines[i] + "\n";
  std::ofstream(dir.file("resumed/measures.csv"), std::ios::binary) << edited;
  const std::string row = lines[1].substr(lines[1].find(','));
  std::ofstream(dir.file("resumed/measures.part-7.csv"), std::ios::binary)
      << lines[0] << "\n999" << row << "\n-5" << row << "\n";
  std::string heard;
  ASSERT_EQ(Run(Study("resumed.json", json), error, dir.file("resumed"), &heard), 0) << error;
  EXPECT_EQ(ReadText(dir.file("resumed/measures.csv")), measures);
  EXPECT_FALSE(fs::exists(dir.file("resumed/measures.part-7.csv")));
  for (const std::string& said :
       std::vector<std::string>{"measures.csv, line 3: \"lots\" is not a number", "measures.csv, line 4: it has",
        "measures.part-7.csv, line 2: sample \"999\" is not one of the design's 1 to 6",
        "measures.part-7.csv, line 3: sample \"-5\" is not one of the design's 1 to 6",
        "4 samples are taken from the tables in " + dir.file("resumed")})
    EXPECT_NE(heard.find(said), npos) << said << "\n" << heard;
}

TEST(MaximinDesign, AVeryLargeOneIsWarnedAboutAndASmallOneOrAnotherDesignIsNot) {
  const struct {
    TStudyDesign design;
    int samples;
    bool warned;
  } cases[] = {
      {TStudyDesign::Maximin, 1000000, true},
      {TStudyDesign::Maximin, 200, false},
      {TStudyDesign::LatinHypercube, 1000000, false},
      {TStudyDesign::Saltelli, 1000000, false},
  };
  for (const auto& c : cases) {
    TStudy study;
    study.Design = c.design;
    study.Samples = c.samples;
    study.Parameters.resize(3);
    const std::string warning = MaximinWarning(study);
    EXPECT_EQ(!warning.empty(), c.warned) << c.samples << ": " << warning;
    if (c.warned) {
      EXPECT_NE(warning.find(std::to_string(c.samples) + " samples"), npos) << warning;
    }
  }
}

}  // namespace
}  // namespace vostrel::test
