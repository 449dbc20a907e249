// The rule for options from a configuration file beside the model (issue 34, hole 1; and the
// smaller holes of the option parser): they set what they may set, never start a batch, never
// choose the data folder, never send the raw data file outside the model's folder and the
// data folder, and never count as consent to load a library. Complaints come once each, and a
// time-out that is not a whole number says which value is used.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "config/config.h"
#include "support/test_env.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/output_folder.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

class ConfigRule : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = GetCurrentDir();
    SetMessagePresenter([this](MessageKind, const std::string& t) { messages.push_back(t); });
  }
  void TearDown() override {
    SetCurrentDir(cwd_);
    SetMessagePresenter(nullptr);
    RunningBatch = false;
    std::error_code ec;
    fs::remove(DataFolder() + "QUARNGIS.CFG", ec);
  }
  static std::string DataFolder() { return GetDocumentFolder() + "QUARN Model Files/"; }
  // A configuration built from these arguments, with `lines` in the model's folder.
  TConfig Run(const std::string& lines, std::vector<std::string> args = {}) {
    if (!lines.empty()) WriteFileBytes(models.file("QUARNGIS.CFG"), lines);
    args.insert(args.begin(), models.file("m.mp"));
    TConfig c(std::move(args));
    c.Initialize();
    return c;
  }
  bool Said(const std::string& part) const {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(part) != std::string::npos; });
  }
  TempDir models, outside;
  std::vector<std::string> messages;
  std::string cwd_;
};

TEST_F(ConfigRule, BesideTheModelRunNeverStartsABatch) {
  for (const char* run : {"RUN=YES", "run=yes", "RUNNING=Y"}) {
    messages.clear();
    const TConfig c = Run(std::string(run) + "\r\n");
    EXPECT_TRUE(c.ConfigFileBesideModel) << run;
    EXPECT_FALSE(RunningBatch) << run;
    EXPECT_FALSE(c.BatchOnCommandLine) << run;
    EXPECT_TRUE(Said("is ignored: a batch run starts only with -RUN=YES on the command line")) << run;
  }
}

TEST_F(ConfigRule, OnlyTheCommandLinesRunConsents) {
  TConfig c = Run("", {"-RUN=YES"});
  EXPECT_TRUE(RunningBatch);
  EXPECT_TRUE(c.BatchOnCommandLine);
  RunningBatch = false;
  // The user's own configuration file in the data folder may start a batch, without consent.
  WriteFileBytes(DataFolder() + "QUARNGIS.CFG", "RUN=YES\r\n");
  c = Run("");
  EXPECT_FALSE(c.ConfigFileBesideModel);
  EXPECT_TRUE(RunningBatch);
  EXPECT_FALSE(c.BatchOnCommandLine);
}

TEST_F(ConfigRule, BesideTheModelTheDataFolderStays) {
  const TConfig c = Run("DAT=" + outside.path() + "\r\n");
  EXPECT_EQ(c.Cfg.DataPath, DataFolder());
  EXPECT_TRUE(Said("is ignored: a configuration file beside the model cannot choose the data folder"));
  // From the command line it is the user's choice.
  EXPECT_EQ(Run("", {"-DAT=" + outside.path()}).Cfg.DataPath, outside.path());
}

TEST_F(ConfigRule, BesideTheModelTheRawDataFileStaysInTheTwoFolders) {
  fs::create_directory_symlink(outside.path(), models.file("link"));
  struct Case {
    std::string raw;
    bool kept;
  } cases[] = {
      {"m.RAW", true},                           // a bare name: in the data folder
      {models.file("sub/m.RAW"), true},          // in the model's folder
      {DataFolder() + "m.RAW", true},            // in the data folder
      {outside.file("m.RAW"), false},            // anywhere else
      {models.file("../m.RAW"), false},          // out by ".."
      {models.file("link/m.RAW"), false},        // out by a symbolic link
      {"\"" + outside.file("m.RAW") + "\"", false},
  };
  for (const Case& k : cases) {
    messages.clear();
    const TConfig c = Run("RAW=" + k.raw + "\r\n");
    EXPECT_EQ(c.rawdataout, k.kept) << k.raw;
    EXPECT_EQ(Said("cannot send output outside the model's folder and the data folder"), !k.kept) << k.raw;
  }
  // The command line overrides the file, and the user may send it anywhere.
  const TConfig c = Run("RAW=" + outside.file("a.RAW") + "\r\n", {"-RAW=" + outside.file("b.RAW")});
  EXPECT_TRUE(c.rawdataout);
  EXPECT_EQ(c.RawDataFilename(), outside.file("b.RAW"));
}

// A coupling couples the user's batch to a program of the sender's choosing, which then
// changes the results; only the user's command line or own configuration file sets one.
TEST_F(ConfigRule, BesideTheModelTheCouplingIsIgnored) {
  const TConfig beside = Run("RPC=sender-pipe\r\nRpcID=77\r\nRpcResponseTimeout=30\r\n");
  EXPECT_EQ(beside.RpcPipename, "");
  EXPECT_EQ(beside.RpcID, 0u);
  EXPECT_EQ(beside.RpcResponseTimeout, 30u);  // harmless: how long a coupling the user chose waits
  for (const char* option : {"Option RPC=sender-pipe of the configuration file ", "Option RPCID=77 of the configuration file "})
    EXPECT_TRUE(Said(option)) << option;
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) {
                            return m.find("is ignored: a configuration file beside the model cannot couple the run "
                                          "to another program") != std::string::npos;
                          }),
            2);
  messages.clear();
  fs::remove(models.file("QUARNGIS.CFG"));
  const TConfig user = Run("", {"-RPC=my-pipe", "-RpcID=5"});
  EXPECT_EQ(user.RpcPipename, "my-pipe");
  EXPECT_EQ(user.RpcID, 5u);
  for (const std::string& m : messages) ADD_FAILURE() << m;
}

// The raw data file a configuration file beside the model names is checked when the options
// are read and opened when the run starts; a folder on its way swapped for a link in between
// must fail the open, not send the file outside.
TEST_F(ConfigRule, BesideTheModelTheRawDataFileIsOpenedBelowTheCheckedFolder) {
  fs::create_directories(models.file("raw"));
  const TConfig c = Run("RAW=" + models.file("raw/m.RAW") + "\r\n");
  ASSERT_TRUE(c.rawdataout);
  EXPECT_EQ(c.RawDataConfinement(), models.path());
  fs::remove(models.file("raw"));
  fs::create_directory_symlink(outside.path(), models.file("raw"));
  std::string problem;
  const int fd = OpenOutputFileBeneath(c.RawDataConfinement(), c.RawDataFilename(), false, problem);
  EXPECT_LT(fd, 0);
  EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
  EXPECT_FALSE(fs::exists(outside.file("m.RAW")));
  // The user's own RAW= is not confined.
  EXPECT_EQ(Run("", {"-RAW=" + outside.file("b.RAW")}).RawDataConfinement(), "");
}

// A model kept in the data folder: the configuration file there lies beside the model, however
// the model's folder is named (through a link, or with "..") - the folder is one folder, and a
// file that came with the model is not the user's own. Its raw data file in the model's folder,
// named the way the model was, stays allowed.
TEST_F(ConfigRule, TheDataFolderHoldingTheModelIsBesideTheModelByAnyPath) {
  fs::create_directories(DataFolder());
  fs::create_directory_symlink(DataFolder(), models.file("data"));
  const std::string folders[] = {DataFolder(), models.file("data/"), DataFolder() + "../QUARN Model Files/"};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    messages.clear();
    RunningBatch = false;
    WriteFileBytes(DataFolder() + "QUARNGIS.CFG", "RUN=YES\r\nRAW=" + folder + "sub/m.RAW\r\n");
    TConfig c({folder + "m.mp"});
    c.Initialize();
    EXPECT_TRUE(c.ConfigFileBesideModel);
    EXPECT_FALSE(RunningBatch);
    EXPECT_TRUE(Said("is ignored: a batch run starts only with -RUN=YES on the command line"));
    EXPECT_TRUE(c.rawdataout);
    EXPECT_EQ(c.RawDataFilename(), folder + "sub/m.RAW");
  }
}

TEST_F(ConfigRule, BesideTheModelOtherOptionsApply) {
  const TConfig c = Run("POP=10\r\nTHREADS=3\r\nRAN=5\r\nTEX\r\nSUMMARY\r\nRESULTS=No\r\nDIS=Map\r\n");
  EXPECT_EQ(c.Cfg.MxPops, 10);
  EXPECT_EQ(c.Threads, 3u);
  EXPECT_EQ(c.Cfg.RandSeed, "5");
  EXPECT_TRUE(c.AutoSaveTextResults);
  EXPECT_TRUE(c.AutoSaveSummary);
  EXPECT_FALSE(c.SaveResults);
  EXPECT_EQ(c.Cfg.SimShow, MapShow);
  EXPECT_TRUE(messages.empty());
}

// Without a model, the untitled model's folder is the folder the program was started in
// ("cd received; vostrel", then File > Open); with a model named elsewhere, a configuration
// file in the start folder is the user's own.
TEST_F(ConfigRule, WithoutAModelTheStartFolderIsTheModelsFolder) {
  WriteFileBytes(outside.file("QUARNGIS.CFG"), "RUN=YES\r\n");
  ASSERT_TRUE(SetCurrentDir(outside.path()));
  TConfig untitled;
  untitled.Initialize();
  EXPECT_TRUE(untitled.ConfigFileBesideModel);
  EXPECT_FALSE(RunningBatch);
  TempDir elsewhere;
  TConfig named({elsewhere.file("m.mp")});
  named.Initialize();
  EXPECT_EQ(named.ConfigFilename, outside.file("QUARNGIS.CFG"));
  EXPECT_FALSE(named.ConfigFileBesideModel);
  EXPECT_TRUE(RunningBatch);
  EXPECT_FALSE(named.BatchOnCommandLine);
}

TEST_F(ConfigRule, AComplaintComesOnceAndATimeOutSaysWhatIsUsed) {
  const TConfig c = Run("", {"-ran=12x", "-RpcConnectTimeout=-5", "-RpcResponseTimeout=abc", "-RpcID=-1"});
  const std::string ran =
      "Could not process option \"RAN=12x\" because: Invalid initial random seed: RAN=12x (Exception)";
  EXPECT_EQ(std::count(messages.begin(), messages.end(), ran), 1);
  EXPECT_EQ(c.RpcConnectTimeout, 10u);
  EXPECT_EQ(c.RpcResponseTimeout, 10u);
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       "Command line option \"RPCCONNECTTIMEOUT\": expected positive integer, got \"-5\"; using 10"),
            1);
  EXPECT_TRUE(
      Said("Command line option \"RPCRESPONSETIMEOUT\": expected positive integer, got \"abc\"; using 10"));
  EXPECT_TRUE(Said("Command line option \"RPCID\": expected positive integer, got \"-1\"; using 4294967295"));
  EXPECT_EQ(Run("", {"-RpcConnectTimeout=0"}).RpcConnectTimeout, 0u);
}

// In a batch run the complaints wait for the record (the program writes them after START).
TEST_F(ConfigRule, InABatchTheComplaintsWaitForTheRecord) {
  TConfig c = Run("", {"-RUN=YES", "-ran=12x"});
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(c.DeferredComplaints.size(), 1u);
  std::vector<std::string> record;
  SetBatchRecordWriter([&](const std::string& line) { record.push_back(line); });
  c.WriteDeferredComplaints();
  SetBatchRecordWriter(nullptr);
  EXPECT_EQ(record, (std::vector<std::string>{
                        "      Could not process option \"RAN=12x\" because: Invalid initial random seed: RAN=12x "
                        "(Exception)"}));
  EXPECT_TRUE(c.DeferredComplaints.empty());
}

}  // namespace
}  // namespace vostrel::test
