// Batch runs end to end: the real program, run with RUN=YES in a private home, and what it
// leaves in the data folder and beside the model.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "batch/batch_driver.h"
#include "batch/batch_test_support.h"
#include "config/capacity.h"
#include "model/vostrel.h"
#include "support/model_files.h"
#include "util/output.h"
#include "util/version.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

const std::string kIndent = "      ";

// The populations of a saved model, by name.
std::vector<std::string> PopulationNames(const std::string& path) {
  CapacityLimits limits;
  limits.MaxPops = 10;
  limits.MaxStages = 10;
  limits.MaxMats = 10;
  limits.MaxMaxDur = 200;
  limits.MaxMaxRep = 1000;
  TVostrel model(limits);
  const bool wasBatch = RunningBatch;
  RunningBatch = false;
  SetMessagePresenter([](MessageKind, const std::string&) {});
  const int code = ReadModelFile(model, path, false);
  SetMessagePresenter(nullptr);
  RunningBatch = wasBatch;
  EXPECT_TRUE(code == 0 || code == 6) << path << ": reader code " << code;
  std::vector<std::string> names;
  for (int m = 1; m <= model.Pops; ++m) names.push_back(model.PopList.Items(m).Name.str());
  return names;
}

// The lines of the record, with the whole record for failure messages.
struct Record {
  explicit Record(const std::string& path) : lines(FileLines(path)) {
    for (const std::string& l : lines) text += l + "\n";
  }
  std::size_t Count(const std::string& prefix) const {
    std::size_t n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  std::vector<std::string> lines;
  std::string text;
};

TEST(BatchRun, RunsSavesAndRecordsOneModel) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 50);
  const ProgramResult run = home.Run({model, "-RUN=YES", "-TEX", "-TIME=YES", "-RAN=11"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "") << "no progress display and no boxes when standard error is not a terminal";

  const Record rec(home.Data("VostBat.REC"));
  ASSERT_GE(rec.lines.size(), 9u) << rec.text;
  EXPECT_EQ(rec.lines[0].rfind(fs::canonical(VOSTREL_EXE).string() + " version " + kVersion + " dated ", 0), 0u)
      << rec.lines[0];
  EXPECT_EQ(rec.lines[1].rfind("START: ", 0), 0u);
  EXPECT_EQ(rec.lines[2], "***** Rerazorulation Model batch run (" + model + ")");
  EXPECT_EQ(rec.lines[3], kIndent + "Running " + model);
  const std::size_t completed = FindLine(rec.lines, kIndent + "Completed ", 4);
  ASSERT_NE(completed, std::string::npos) << rec.text;
  for (std::size_t i = 4; i < completed; ++i) EXPECT_EQ(rec.lines[i].rfind(kIndent, 0), 0u) << "run message " << i;
  EXPECT_EQ(rec.lines[completed].find("00/00/0000"), std::string::npos) << "the result date of the run";
  EXPECT_TRUE(std::regex_match(rec.lines[completed + 1], std::regex(" {6}Elapsed time: +[0-9]+\\.[0-9]{3} seconds")))
      << rec.lines[completed + 1];
  EXPECT_EQ(rec.lines[completed + 2], "");
  EXPECT_EQ(rec.lines[completed + 3].rfind("STOP: ", 0), 0u);
  EXPECT_EQ(rec.lines[completed + 4], "");
  EXPECT_EQ(rec.lines.size(), completed + 5);

  EXPECT_FALSE(fs::exists(home.Data("VostBat.LCK")));
  EXPECT_EQ(ReadFileBytes(home.Data("VostBat.RES")), "");
  // The model was saved over its own file, with the results of this run.
  const std::string stamp = rec.lines[completed].substr((kIndent + "Completed ").size());
  EXPECT_NE(FindLine(FileLines(model), "Simulation results " + stamp), std::string::npos) << stamp;
  EXPECT_EQ(PopulationNames(model), std::vector<std::string>{"Meadow"});
  for (const std::string& name : kTextResultFiles) EXPECT_TRUE(fs::exists(home.Data(name))) << name;
  EXPECT_NE(ReadFileBytes(home.Data("Abund.txt")).find("RERAZORULATION MODEL results"), std::string::npos);
}

TEST(BatchRun, SavedModelHoldsItsResultsUnlessResultsAreOff) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 20);
  ASSERT_FALSE(HasStoredResults(ReadFileBytes(model)));
  ASSERT_EQ(home.Run({model, "-RUN=YES"}).exitCode, 0);
  ASSERT_TRUE(HasStoredResults(ReadFileBytes(model)));
  ASSERT_EQ(home.Run({model, "-RUN=YES", "-RESULTS=NO"}).exitCode, 0);
  EXPECT_FALSE(HasStoredResults(ReadFileBytes(model)));
}

TEST(BatchRun, SecondBatchWhileTheFirstHoldsItsLockRecordsIntoNumberOne) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 10);
  WriteFileBytes(home.Data("VostBat.LCK"), home.Data("VostBat.REC") + " is in use\r\n");
  const HeldLocks running({home.Data("VostBat.LCK")});
  for (int run = 1; run <= 2; ++run) {
    const ProgramResult result = home.Run({model, "-RUN=YES"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }
  EXPECT_FALSE(fs::exists(home.Data("VostBat.REC")));
  EXPECT_TRUE(fs::exists(home.Data("VostBat.LCK"))) << "another process's lock is left alone";
  EXPECT_FALSE(fs::exists(home.Data("VostBat1.LCK")));
  const Record rec(home.Data("VostBat1.REC"));
  EXPECT_EQ(rec.Count("START: "), 2u) << "appended, never truncated\n" << rec.text;
  EXPECT_EQ(rec.Count("STOP: "), 2u);
  EXPECT_EQ(rec.Count(kIndent + "Completed "), 2u);
}

TEST(BatchRun, AModelThatCannotBeReadIsNotRunAndGivesTheReaderCode) {
  BatchHome home;
  const std::string good = home.CopyExample("single_population.mp", 10);
  std::vector<std::string> lines = FileLines(good);
  lines[45] = "Dispersal";  // in place of "Migration"
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  WriteFileBytes(home.Model("bad.mp"), bytes);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errorLine, message;
  };
  const std::vector<Case> cases = {
      {{home.Model("absent.mp"), "-RUN=YES"}, 2, "Error 2", "Cannot open " + home.Model("absent.mp")},
      {{home.Model("bad.mp"), "-RUN=YES"}, 5, "Error 5", "File not loaded: Error in migration"},
      // No model file named: nothing to read, and no success reported.
      {{"-RUN=YES"}, kBatchNoModelFile, "Error 0", ""},
  };
  for (const Case& c : cases) {
    fs::remove(home.Data("VostBat.REC"));
    const ProgramResult result = home.Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.errorLine << "\n" << result.output;
    const Record rec(home.Data("VostBat.REC"));
    EXPECT_EQ(rec.Count(kIndent + c.errorLine), 1u) << rec.text;
    if (!c.message.empty()) {
      EXPECT_NE(rec.text.find(kIndent + c.message), std::string::npos) << rec.text;
    }
    EXPECT_EQ(rec.Count(kIndent + "Running "), 0u) << rec.text;
    EXPECT_EQ(rec.Count(kIndent + "Completed "), 0u);
    EXPECT_EQ(rec.Count("STOP: "), 1u);
  }
  EXPECT_FALSE(fs::exists(home.Model("absent.mp")));

  // An error raised while a field is converted escapes the read: recorded as an exception.
  lines = FileLines(good);
  lines[31] = "Weighted";
  bytes.clear();
  for (const std::string& l : lines) bytes += l + "\r\n";
  WriteFileBytes(home.Model("convert.mp"), bytes);
  fs::remove(home.Data("VostBat.REC"));
  EXPECT_EQ(home.Run({home.Model("convert.mp"), "-RUN=YES", "-COMPUTE_CONTRIBUTION=YES"}).exitCode, 5);
  const Record rec(home.Data("VostBat.REC"));
  const std::size_t exception = FindLine(
      rec.lines, kIndent + "Exception EConvertError: Can't convert \"Weighted\" to density dependence basis type");
  ASSERT_NE(exception, std::string::npos) << rec.text;
  EXPECT_EQ(rec.lines[exception + 1], "");
  EXPECT_EQ(rec.lines[exception + 2].rfind("STOP: ", 0), 0u);
  EXPECT_EQ(rec.Count(kIndent + "Running "), 0u);
}

TEST(BatchRun, DeletePopulationBeyondTheCountComplainsAndRunsTheFullModel) {
  BatchHome home;
  const std::string single = home.CopyExample("single_population.mp", 10);
  const ProgramResult run = home.Run({single, "-RUN=YES", "-DELETE_POPULATION=2"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const Record rec(home.Data("VostBat.REC"));
  const std::size_t complaint = FindLine(rec.lines, kIndent + "Index of population to delete is greater than population count");
  ASSERT_NE(complaint, std::string::npos) << rec.text;
  EXPECT_EQ(FindLine(rec.lines, kIndent + "Running " + single), complaint + 1);
  EXPECT_EQ(PopulationNames(single), std::vector<std::string>{"Meadow"});

  // Within the count, the population is gone from the saved model.
  const std::string three = home.CopyExample("management.mp", 10);
  EXPECT_EQ(home.Run({three, "-RUN=YES", "-DELETE_POPULATION=2"}).exitCode, 0);
  EXPECT_EQ(PopulationNames(three), (std::vector<std::string>{"Source", "Refuge"}));
}

TEST(BatchRun, ContributionRunsSaveTheModelWithoutEachPopulation) {
  BatchHome home;
  const std::string model = home.CopyExample("management.mp", 20, "frog.mp");
  const ProgramResult run = home.Run({model, "-RUN=YES", "-COMPUTE_CONTRIBUTION=YES", "-RAN=5", "-TEX"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> outputs = {model, home.Model("frog_M1.MP"), home.Model("frog_M2.MP"),
                                            home.Model("frog_M3.MP")};
  const Record rec(home.Data("VostBat.REC"));
  std::size_t at = 0;
  for (const std::string& out : outputs) {
    at = FindLine(rec.lines, kIndent + "Running " + out, at);
    ASSERT_NE(at, std::string::npos) << out << "\n" << rec.text;
    at = FindLine(rec.lines, kIndent + "Completed ", at);
    ASSERT_NE(at, std::string::npos) << rec.text;
  }
  EXPECT_EQ(PopulationNames(outputs[0]), (std::vector<std::string>{"Source", "Sink", "Refuge"}));
  EXPECT_EQ(PopulationNames(outputs[1]), (std::vector<std::string>{"Sink", "Refuge"}));
  EXPECT_EQ(PopulationNames(outputs[2]), (std::vector<std::string>{"Source", "Refuge"}));
  EXPECT_EQ(PopulationNames(outputs[3]), (std::vector<std::string>{"Source", "Sink"}));

  // The text results left by the last run (without population 3) are not the full model's.
  const std::string lastRun = WithoutResultDateTime(ReadFileBytes(home.Data("Abund.txt")));
  BatchHome fullHome;
  const std::string full = fullHome.CopyExample("management.mp", 20, "frog.mp");
  ASSERT_EQ(fullHome.Run({full, "-RUN=YES", "-RAN=5", "-TEX"}).exitCode, 0);
  EXPECT_NE(WithoutResultDateTime(ReadFileBytes(fullHome.Data("Abund.txt"))), lastRun);

  ASSERT_TRUE(HasStoredResults(ReadFileBytes(model)));
  EXPECT_EQ(WithoutResultDateTime(ReadFileBytes(full)), WithoutResultDateTime(ReadFileBytes(model)));
  for (std::size_t i = 1; i < outputs.size(); ++i) {
    const std::string bytes = ReadFileBytes(outputs[i]);
    EXPECT_TRUE(HasStoredResults(bytes)) << outputs[i];
    const std::string results = bytes.substr(bytes.find("\nSimulation results"));
    EXPECT_EQ(ReadFileBytes(model).find(results), std::string::npos) << outputs[i];
  }
}

TEST(BatchRun, TheSameSeedGivesTheSameFiles) {
  BatchHome home;
  const std::string model = home.CopyExample("catastrophes.mp", 30);
  auto runWithSeed = [&](const std::string& seed) {
    EXPECT_EQ(home.Run({model, "-RUN=YES", "-TEX", "-RAN=" + seed}).exitCode, 0);
    std::string all = WithoutResultDateTime(ReadFileBytes(model));
    for (const std::string& name : kTextResultFiles) all += WithoutResultDateTime(ReadFileBytes(home.Data(name)));
    return all;
  };
  const std::string first = runWithSeed("12345");
  EXPECT_EQ(runWithSeed("12345"), first);
  EXPECT_NE(runWithSeed("54321"), first) << "the seed reaches the run";
}

TEST(BatchRun, AClockSeedIsRecordedAndRepeatsTheRun) {
  BatchHome home;
  const std::string model = home.CopyExample("catastrophes.mp", 30);
  ASSERT_EQ(home.Run({model, "-RUN=YES", "-RAN=0"}).exitCode, 0);
  const std::string clockRun = WithoutResultDateTime(ReadFileBytes(model));
  const Record rec(home.Data("VostBat.REC"));
  const std::size_t line = FindLine(rec.lines, kIndent + "Random seed ");
  ASSERT_NE(line, std::string::npos) << rec.text;
  std::smatch seed;
  ASSERT_TRUE(std::regex_match(rec.lines[line], seed,
                               std::regex(" {6}Random seed ([1-9][0-9]*) from the clock \\(RAN=([0-9]+) repeats the run\\)")))
      << rec.lines[line];
  EXPECT_EQ(seed[1], seed[2]);
  fs::remove(home.Data("VostBat.REC"));
  ASSERT_EQ(home.Run({model, "-RUN=YES", "-RAN=" + seed[1].str()}).exitCode, 0);
  EXPECT_TRUE(WithoutResultDateTime(ReadFileBytes(model)) == clockRun) << "the recorded seed repeats the run";
  EXPECT_EQ(FindLine(FileLines(home.Data("VostBat.REC")), kIndent + "Random seed "), std::string::npos)
      << "a seed given is not recorded again";
}

TEST(BatchRun, TheNumberOfThreadsDoesNotChangeTheFiles) {
  BatchHome home;
  const std::string model = home.CopyExample("catastrophes.mp", 50);
  auto runOn = [&](const std::string& threads) {
    EXPECT_EQ(home.Run({model, "-RUN=YES", "-TEX", "-RAN=777", "-THREADS=" + threads}).exitCode, 0);
    std::string all = WithoutResultDateTime(ReadFileBytes(model));
    for (const std::string& name : kTextResultFiles) all += WithoutResultDateTime(ReadFileBytes(home.Data(name)));
    return all;
  };
  const std::string one = runOn("1");
  EXPECT_TRUE(HasStoredResults(one));
  EXPECT_TRUE(runOn("3") == one) << "3 threads";
  EXPECT_TRUE(runOn("0") == one) << "one per core";
}

TEST(BatchRun, AllRecordNumbersLockedEndsTheProgramWithoutRunning) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 10);
  const std::string before = ReadFileBytes(model);
  std::vector<std::string> locks;
  for (int n = 0; n < 256; ++n)
    locks.push_back(home.Data("VostBat" + (n ? std::to_string(n) : std::string()) + ".LCK"));
  const HeldLocks running(locks);
  const ProgramResult run = home.Run({model, "-RUN=YES"});
  EXPECT_EQ(run.exitCode, kBatchNoRecordFile);
  EXPECT_NE(run.output.find("ERROR: Too many locked VostBat.REC files in the data directory (" + home.DataPath() + ")"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadFileBytes(model), before) << "nothing ran, nothing was saved";
  for (const auto& entry : fs::directory_iterator(home.DataPath()))
    EXPECT_EQ(entry.path().extension(), ".LCK") << entry.path();
}

TEST(BatchRun, RawDataFileAndItsFailure) {
  BatchHome home;
  const std::string model = home.CopyExample("management.mp", 5);
  ASSERT_EQ(home.Run({model, "-RUN=YES", "-RAW=run.raw"}).exitCode, 0);
  const std::vector<std::string> raw = FileLines(home.Data("run.raw"));
  ASSERT_GE(raw.size(), 9u);
  EXPECT_EQ(raw[0].rfind("QUARN GIS raw data output for file ", 0), 0u) << raw[0];

  // A raw data file that cannot be created is reported once; later runs do not try again.
  fs::remove(home.Data("VostBat.REC"));
  const ProgramResult run =
      home.Run({model, "-RUN=YES", "-COMPUTE_CONTRIBUTION=YES", "-RAW=" + home.Model("no/such/folder/run.raw")});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const Record rec(home.Data("VostBat.REC"));
  EXPECT_EQ(rec.Count(kIndent + "Running "), 4u) << rec.text;
  EXPECT_EQ(rec.Count(kIndent + "Cannot open file for raw data output"), 1u) << rec.text;
}

TEST(BatchRun, ModifierProgramThatDoesNotAnswerEndsTheBatchBeforeAnyRun) {
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 10);
  const std::string before = ReadFileBytes(model);
  const ProgramResult run = home.Run({model, "-RUN=YES", "-RPC=nobody-listens", "-RpcID=4", "-RpcConnectTimeout=0"});
  EXPECT_EQ(run.exitCode, kBatchIncomplete);
  const Record rec(home.Data("VostBat.REC"));
  const std::size_t rpc =
      FindLine(rec.lines, kIndent + "Running in RPC mode with RPC server \"nobody-listens\" and RPCID 4");
  ASSERT_NE(rpc, std::string::npos) << rec.text;
  const std::size_t exitting = FindLine(rec.lines, kIndent + "Exitting per nobody-listens", rpc);
  ASSERT_NE(exitting, std::string::npos) << rec.text;
  EXPECT_EQ(rec.lines[exitting + 1], "");
  EXPECT_EQ(rec.Count(kIndent + "Running " + model), 0u);
  EXPECT_EQ(rec.Count("STOP: "), 1u);
  EXPECT_EQ(ReadFileBytes(model), before);
}

}  // namespace
}  // namespace vostrel::test
