// Configuration: the option dispatcher with its clamp table and complaints, the two
// command-line passes around the configuration file, and the file search order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "config/config.h"
#include "support/test_env.h"
#include "util/filenames.h"
#include "util/output.h"

namespace vostrel {
namespace {

// Each test builds configurations from argument lists and reads the messages they present. SetUp
// sends every message into `messages`. TearDown restores the current folder, the presenter and
// RunningBatch, because -DAT changes the current folder and -RUN=YES sets the global for later
// tests.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = GetCurrentDir();
    SetMessagePresenter([this](MessageKind, const std::string& t) { messages.push_back(t); });
  }
  void TearDown() override {
    SetCurrentDir(cwd_);
    SetMessagePresenter(nullptr);
    RunningBatch = false;
  }
  // A configuration as the program would build it from these arguments.
  TConfig Run(std::vector<std::string> args) {
    // Construction only stores the arguments. Initialize runs both command-line passes and reads
    // the configuration file, so every test reads the result after it.
    TConfig c(std::move(args));
    c.Initialize();
    return c;
  }
  // Messages in the order presented. Tests clear the vector before counting a case's own messages.
  std::vector<std::string> messages;
  std::string cwd_;
};

// Each row's expected limits are exactly what its arguments produce. "/", "-" and "--" all work as
// prefixes. A bad or empty value falls back to a fixed number: DUR=abc gives 100, POP= gives 50.
// Zero rises to 1, and large values fall to a cap, as with POP=9000 giving 8004 and MATRICES=101
// giving 100.
TEST_F(ConfigTest, CapacityClampTable) {
  struct Row {
    std::vector<std::string> args;
    int pops, stages, mats, dur, reps;
  } rows[] = {
      {{}, 500, 20, 20, 1001, 10000},
      {{"/DUR=2000", "-POP=9000", "--STA=0"}, 8004, 1, 20, 500, 10000},
      {{"/DUR=0"}, 500, 20, 20, 1, 10000},
      {{"/DUR=abc"}, 500, 20, 20, 100, 10000},
      {{"/POP="}, 50, 20, 20, 1001, 10000},
      {{"/POP=0"}, 1, 20, 20, 1001, 10000},
      {{"/STA=300"}, 500, 44, 20, 1001, 10000},  // stored in a byte first: 300 becomes 44
      {{"/MATRICES=101", "/REP=5"}, 500, 20, 100, 1001, 5},
      {{"/DURATION=50"}, 500, 20, 20, 50, 10000},
  };
  for (const Row& r : rows) {
    CapacityLimits c = Run(r.args).Capacity();
    // Only the first argument labels a row, enough to tell the rows apart.
    std::string label = r.args.empty() ? "defaults" : r.args[0];
    EXPECT_EQ(c.MaxPops, r.pops) << label;
    EXPECT_EQ(c.MaxStages, r.stages) << label;
    EXPECT_EQ(c.MaxMats, r.mats) << label;
    EXPECT_EQ(c.MaxMaxDur, r.dur) << label;
    EXPECT_EQ(c.MaxMaxRep, r.reps) << label;
  }
}

// A desktop setting of 2000 replaces the default. Later values of 0 or 9000 leave 2000 in place. A
// small capacity of 30 also caps the number of change files, while a -POP given on the command
// line overrides the setting.
TEST_F(ConfigTest, TheDesktopCapacitySettingYieldsToAGivenPop) {
  TConfig plain = Run({});
  plain.SetDefaultPopulationCapacity(2000);
  EXPECT_EQ(plain.Capacity().MaxPops, 2000);
  plain.SetDefaultPopulationCapacity(0);  // no setting
  plain.SetDefaultPopulationCapacity(9000);  // out of range
  EXPECT_EQ(plain.Capacity().MaxPops, 2000);
  TConfig small = Run({});
  small.SetDefaultPopulationCapacity(30);
  EXPECT_EQ(small.Capacity().MaxPops, 30);
  EXPECT_LE(small.Cfg.MxKFiles, 30) << "the change files never outnumber the populations";
  TConfig given = Run({"-POP=800"});
  given.SetDefaultPopulationCapacity(2000);
  EXPECT_EQ(given.Capacity().MaxPops, 800) << "POP on the command line wins";
}

// One run sets many options to check each one's effect. Three-letter prefixes match longer words,
// as with DEL in DELETE_POPULATION and DIS=traj. Quotes around a RAW value are removed, and WIN's
// nine numbers feed bcolor from the first and hcolor from the last. Values like OUT=19, TIG=x,
// PSH=zebra and DRW=q produce the settings shown without any message.
TEST_F(ConfigTest, OptionEffects) {
  TConfig c = Run({"/DELETE_POPULATION=3", "-RAN=123", "-RAW=\"my raw.txt\"", "-DIS=traj", "-LOA=no",
                   "-WIN=1 2 3 4 5 6 7 8 9", "-TEXTRESULTS", "-RESULTS=no", "-TIME=yes", "-RPC=pipe",
                   "-RpcResponseTimeout=30", "-COMPUTE_CONTRIBUTION=yes", "-TIG=x", "-OUT=19",
                   "-PSH=zebra", "-DRW=q"});
  EXPECT_DOUBLE_EQ(c.Cfg.SimDelay, 3);  // DELETE_POPULATION also matches DEL
  EXPECT_TRUE(c.DeletePopulation);
  EXPECT_EQ(c.DeletePopulationIndex, 3u);
  EXPECT_EQ(c.Cfg.RandSeed, "123");
  EXPECT_TRUE(c.rawdataout);
  EXPECT_EQ(c.SpecifiedRawDataFilename, "my raw.txt");
  EXPECT_EQ(c.Cfg.SimShow, TrajShow);
  EXPECT_FALSE(c.Cfg.LoadScales);
  EXPECT_EQ(c.bcolor, 1);
  EXPECT_EQ(c.hcolor, 9);
  EXPECT_TRUE(c.AutoSaveTextResults);
  EXPECT_FALSE(c.SaveResults);
  EXPECT_TRUE(c.ComputeElapsedTime);
  EXPECT_EQ(c.RpcPipename, "pipe");
  EXPECT_EQ(c.RpcResponseTimeout, 30u);
  EXPECT_EQ(c.RpcConnectTimeout, 10u);
  EXPECT_TRUE(c.ComputeContribution);
  EXPECT_EQ(c.Cfg.Out, 0);
  EXPECT_DOUBLE_EQ(c.Cfg.Tightness, 0.5);
  EXPECT_EQ(c.Cfg.ShowPts, ZValue);
  EXPECT_EQ(c.Cfg.DrawPoly, Rotate);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(RunningBatch);
  // DEL is held to 0..10: -4 gives 0 and 12.5 gives 10.
  EXPECT_DOUBLE_EQ(Run({"-DEL=-4"}).Cfg.SimDelay, 0);
  EXPECT_DOUBLE_EQ(Run({"-DEL=12.5"}).Cfg.SimDelay, 10);
  // The option is matched without regard to case, and it sets the RunningBatch global.
  Run({"-run=yes"});
  EXPECT_TRUE(RunningBatch);
}

// A bad value keeps the default and is reported in upper case as "RAN=12x". The report appears
// only once, although both command-line passes see the option.
TEST_F(ConfigTest, ComplaintsOfBadOptions) {
  TConfig c = Run({"/ran=12x"});
  EXPECT_EQ(c.Cfg.RandSeed, "0");
  // Once, though both command-line passes meet it: a second copy of every complaint only hid
  // the first.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Could not process option \"RAN=12x\" because: Invalid initial random seed: RAN=12x (Exception)");

  messages.clear();
  // RpcID has its own message format, naming the option in upper case and the fallback value.
  TConfig r = Run({"/RpcID=abc"});
  EXPECT_EQ(r.RpcID, 0u);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "Command line option \"RPCID\": expected positive integer, got \"abc\"; using 0");

  messages.clear();
  // An empty RUN value is reported only in the first pass, and a bad WIN value once in total.
  Run({"/RUN=", "/WIN=1 2 x"});
  // "RUN option: expected value" only in the first pass; the WIN failure once.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "RUN option: expected value"), 1);
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("\"WIN=1 2 x\"") != std::string::npos; }),
            1);
}

// THREADS must be spelled out in full, so THR=3 leaves the default 0, meaning one per core. A bad
// later value is reported and skipped, so the earlier 2 stays. A negative count is refused and
// leaves 0.
TEST_F(ConfigTest, ThreadsOfBatchRuns) {
  struct Case {
    std::vector<std::string> args;
    uint32_t threads;
    bool complaint;
  };
  const Case cases[] = {
      {{}, 0, false},                          // one per core
      {{"-THREADS=4"}, 4, false},
      {{"/threads=1"}, 1, false},
      {{"-THREADS=0"}, 0, false},
      {{"-THR=3"}, 0, false},                  // the whole word only
      {{"-THREADS=2", "-THREADS=x"}, 2, true},  // reported and skipped
      {{"-THREADS=-1"}, 0, true},
  };
  for (const Case& k : cases) {
    messages.clear();
    const TConfig c = Run(k.args);
    const std::string label = k.args.empty() ? "defaults" : k.args.back();
    EXPECT_EQ(c.Threads, k.threads) << label;
    EXPECT_EQ(!messages.empty(), k.complaint) << label;
    // Nothing else takes the option for its own.
    EXPECT_DOUBLE_EQ(c.Cfg.Tightness, 0.5) << label;
    EXPECT_FALSE(c.AutoSaveTextResults) << label;
    EXPECT_FALSE(c.ComputeElapsedTime) << label;
  }
  // Messages are cleared for each case, so this is the complaint of the last case, THREADS=-1.
  EXPECT_EQ(messages.empty() ? "" : messages[0],
            "Could not process option \"THREADS=-1\" because: Invalid number of threads (0 to 1024): THREADS=-1 "
            "(Exception)");
}

// The format is stored in lower case, and "no" clears an earlier svg. An unknown format is
// reported and skipped, leaving svg. CHARTS, like THREADS, is matched only as a whole word.
TEST_F(ConfigTest, ChartFormatOfBatchRuns) {
  EXPECT_EQ(Run({}).ChartFormat, "");
  EXPECT_EQ(Run({"-CHARTS=svg"}).ChartFormat, "svg");
  EXPECT_EQ(Run({"--charts=SVG"}).ChartFormat, "svg");
  EXPECT_EQ(Run({"-CHARTS=svg", "-CHARTS=no"}).ChartFormat, "");
  EXPECT_TRUE(messages.empty());
  TConfig c = Run({"-CHARTS=svg", "-CHARTS=png"});  // reported and skipped
  EXPECT_EQ(c.ChartFormat, "svg");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "Could not process option \"CHARTS=png\" because: Unknown chart format (only svg is known): "
                         "CHARTS=png (Exception)");
  EXPECT_EQ(Run({"-CHA=svg"}).ChartFormat, "");  // a word option: no three-letter match
}

// A bare name is resolved to name.mp in the current folder when that file exists, and then
// AutoLoad is set. Otherwise the name goes under the data folder. An absolute path is kept as
// given. With no model argument the name is Untitled.mp and nothing is loaded. The information and
// raw-data file names derive from the model's base name.
TEST_F(ConfigTest, ModelFileArguments) {
  test::TempDir dir;
  SetCurrentDir(dir.path());
  test::WriteFileBytes(dir.file("here.mp"), "");
  TConfig here = Run({"here"});
  EXPECT_EQ(here.Filename, MergeDirAndFilename(GetCurrentDir(), "here.mp"));
  EXPECT_TRUE(here.AutoLoad);
  TConfig data = Run({"elsewhere"});
  EXPECT_EQ(data.Filename, data.Cfg.DataPath + "elsewhere.mp");
  TConfig absolute = Run({"/tmp/x/model.mp", "-RUN=YES"});
  EXPECT_EQ(absolute.Filename, "/tmp/x/model.mp");
  EXPECT_TRUE(RunningBatch);
  TConfig none = Run({});
  EXPECT_EQ(none.Filename, "Untitled.mp");
  EXPECT_FALSE(none.AutoLoad);
  EXPECT_EQ(data.ExternalInformationFilename(), data.Cfg.DataPath + "elsewhere-Info.htm");
  EXPECT_EQ(data.RawDataFilename(), data.Cfg.DataPath + "elsewhere.RAW");
}

// The file is read as KEY=VALUE lines; the text after "|" does not spoil STA=30.
TEST_F(ConfigTest, ConfigurationFileSearchAndOverride) {
  test::TempDir modelDir, cwd;
  SetCurrentDir(cwd.path());
  test::WriteFileBytes(cwd.file("QUARNGIS.CFG"), "STA=30 | thirty stages\r\nREP=40\r\n");
  TConfig fromCwd = Run({});
  EXPECT_EQ(fromCwd.Capacity().MaxStages, 30);
  EXPECT_EQ(fromCwd.ConfigFilename, cwd.file("QUARNGIS.CFG"));

  // The model's folder wins over the current folder; the command line wins over the file.
  test::WriteFileBytes(modelDir.file("quarngis.cfg"), ":::QUARN GIS configuration (3.0)\r\nREM x\r\n \r\nSTA=12\r\nBOGUS=1\r\nREP=70\r\n");
  TConfig fromModel = Run({modelDir.file("m.mp"), "/REP=9"});
  EXPECT_EQ(fromModel.Capacity().MaxStages, 12);
  EXPECT_EQ(fromModel.Capacity().MaxMaxRep, 9);
  EXPECT_EQ(fromModel.ConfigFilename, modelDir.file("quarngis.cfg"));
  EXPECT_TRUE(messages.empty());
}

// DAT stores the folder with a trailing separator and also makes it the current folder.
TEST_F(ConfigTest, DataFolderOption) {
  test::TempDir data;
  TConfig c = Run({"/DAT=" + data.path()});
  EXPECT_EQ(c.Cfg.DataPath, data.path());
  EXPECT_EQ(AddDirectorySeparator(GetCurrentDir()), data.path());
  // A relative folder and a relative model path are taken from the start-up folder, even
  // though the data folder option changes the current folder.
  SetCurrentDir(cwd_);
  test::TempDir start;
  SetCurrentDir(start.path());
  std::filesystem::create_directory(start.file("q"));
  // Both relative paths resolve against the start-up folder, even though DAT moves the current
  // folder to q.
  TConfig relative = Run({"q/m.mp", "/DAT=q"});
  EXPECT_EQ(relative.Cfg.DataPath, start.file("q") + "/");
  EXPECT_EQ(relative.Filename, start.file("q/m.mp"));
  // A missing folder is still kept, with its separator added, and is reported once.
  TConfig missing = Run({"/DAT=/no/such/folder"});
  EXPECT_EQ(missing.Cfg.DataPath, "/no/such/folder/");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Cannot find data path /no/such/folder/"), 1);
  // The default data folder exists and lies under the tests' root, in a "QUARN Model Files"
  // folder.
  TConfig defaults = Run({});
  EXPECT_TRUE(DirectoryExists(defaults.Cfg.DataPath));
  EXPECT_NE(defaults.Cfg.DataPath.find(test::TestRoot()), std::string::npos);
  EXPECT_NE(defaults.Cfg.DataPath.find("/QUARN Model Files/"), std::string::npos);
}

}  // namespace
}  // namespace vostrel
