// The scripting surface the Python module and the R package bind to: what both bindings
// rely on (checked changes undone, errors with the program's messages, runs that stop and
// report on the caller's thread), here too so that the sanitizer build covers it.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "scripting/script_error.h"
#include "scripting/script_model.h"
#include "scripting/script_parameters.h"
#include "scripting/script_run.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::ExamplePath;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

std::string CopyExample(const TempDir& dir, const std::string& name) {
  const std::string path = dir.file(name);
  WriteFileBytes(path, ReadFileBytes(ExamplePath(name)));
  return path;
}

TEST(ScriptModel, AFileThatCannotBeReadRaisesWithTheReadersCode) {
  TempDir dir;
  try {
    TScriptModel::Load(dir.file("missing.mp"), false);
    FAIL() << "no error";
  } catch (const EScriptError& e) {
    EXPECT_EQ(e.Kind(), TScriptErrorKind::Read);
    EXPECT_EQ(e.Code(), 2);
    ASSERT_FALSE(e.Messages().empty());
    EXPECT_NE(e.Messages()[0].find("Cannot open"), std::string::npos);
  }
}

struct RefusedChange {
  std::string name;
  std::vector<int> index;
  TScriptValue value;
  TScriptErrorKind kind;
  std::string message;
};

TEST(ScriptModel, ARefusedChangeIsUndoneAndCarriesTheMessage) {
  const std::vector<RefusedChange> cases = {
      {"initial_abundance", {2}, -5.0, TScriptErrorKind::Value, "Initial abundance"},
      {"stage_matrix", {1, 2, 1}, -1.0, TScriptErrorKind::Value, "Invalid stage matrix 1"},
      {"relative_survival", {1}, std::string("missing.SCH"), TScriptErrorKind::Value, "Cannot find file"},
      {"correlation", {1, 2}, 2.0, TScriptErrorKind::Value, "Number must be between -1 and 1"},
      {"dispersal", {5, 1}, 0.1, TScriptErrorKind::Index, "Population 5 does not exist"},
  };
  TempDir dir;
  const std::string path = CopyExample(dir, "metapopulation_dispersal.mp");
  for (const RefusedChange& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = TScriptModel::Load(path, false);
    try {
      SetScriptParameter(*model, c.name, c.index, c.value);
      ADD_FAILURE() << "no error";
    } catch (const EScriptError& e) {
      EXPECT_EQ(e.Kind(), c.kind);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(model->Ready());
    model->Save(dir.file("after.mp"), false);
    EXPECT_EQ(ReadFileBytes(dir.file("after.mp")), ReadFileBytes(path));
  }
}

TEST(ScriptRun, ProgressRunsOnTheCallersThreadAndCanStopTheRun) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "metapopulation_dispersal.mp"), false);
  SetScriptParameter(*model, "replications", {}, int64_t(10000));
  SetScriptParameter(*model, "duration", {}, int64_t(500));
  const std::thread::id caller = std::this_thread::get_id();
  int calls = 0;
  TScriptRunOptions options;
  options.Seed = 7;
  options.Progress = [&](int done, int total) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_EQ(total, 10000);
    EXPECT_LT(done, total);
    return ++calls < 2;
  };
  const TScriptResults r = RunScriptModel(*model, options);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(r.Interrupted);
  EXPECT_GE(r.Replications, 1);
  EXPECT_LT(r.Replications, 10000);
  EXPECT_EQ(r.Seed, 7u);
}

TEST(ScriptRun, TheSameSeedGivesTheSameResultsWhateverTheWorkers) {
  TempDir dir;
  const std::string path = CopyExample(dir, "single_population.mp");
  std::vector<TScriptResults> runs;
  for (uint32_t workers : {1u, 2u}) {
    auto model = TScriptModel::Load(path, false);
    SetScriptParameter(*model, "replications", {}, int64_t(40));
    TScriptRunOptions options;
    options.Seed = 11;
    options.Workers = workers;
    runs.push_back(RunScriptModel(*model, options));
  }
  EXPECT_EQ(runs[0].Trajectory.Mean, runs[1].Trajectory.Mean);
  EXPECT_EQ(runs[0].TerminalExtinction.Probability, runs[1].TerminalExtinction.Probability);
  EXPECT_EQ(runs[0].QuasiExtinction.Cumulative, runs[1].QuasiExtinction.Cumulative);
  EXPECT_EQ(runs[0].Replications, 40);
}

TEST(ScriptRun, SeedsTheBatchCannotRepeatAreRefused) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "single_population.mp"), false);
  TScriptRunOptions options;
  options.Seed = kMaxScriptSeed + 1u;
  EXPECT_THROW(RunScriptModel(*model, options), EScriptError);
}

}  // namespace
}  // namespace vostrel
