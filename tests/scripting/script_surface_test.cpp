// The scripting surface the Python module and the R package bind to: what both bindings
// rely on (checked changes undone, errors with the program's messages, runs that stop and
// report on the caller's thread), here too so that the sanitizer build covers it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/vostrel.h"
#include "modelfile/local_files.h"
#include "scripting/script_abundances.h"
#include "scripting/script_error.h"
#include "scripting/script_matrix_analysis.h"
#include "scripting/script_model.h"
#include "scripting/script_parameters.h"
#include "scripting/script_run.h"
#include "scripting/script_tables.h"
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
      // The rules of the studies, with the parameter, its index and the rule in the message.
      {"initial_abundance", {2}, -5.0, TScriptErrorKind::Value,
       "initial_abundance (population 2): -5 is out of range (0 to 2147479999)"},
      {"initial_abundance", {2}, 10.5, TScriptErrorKind::Value,
       "initial_abundance (population 2): 10.5 is not a whole number"},
      {"stage_matrix", {1, 2, 1}, -1.0, TScriptErrorKind::Value,
       "stage_matrix (matrix 1, row 2, column 1): -1 is out of range"},
      // Element (2, 1) is a survival (its constraint is 1): preparation would only repair it.
      {"stage_matrix", {1, 2, 1}, 1.5, TScriptErrorKind::Value,
       "stage_matrix (matrix 1, row 2, column 1): 1.5 is refused: A survival (a stage matrix element multiplied "
       "by its constraint) cannot be greater than one."},
      // The population dialog's limit, the same in the studies.
      {"relative_fecundity", {1}, 100000.0, TScriptErrorKind::Value,
       "relative_fecundity (population 1): 100000 is out of range (0 to 99999)"},
      {"sd_matrix", {1, 1, 2}, -1.0, TScriptErrorKind::Value,
       "sd_matrix (matrix 1, row 1, column 2): -1 is out of range (0 to 999999)"},
      {"carrying_capacity", {3}, std::string("abc"), TScriptErrorKind::Value,
       "carrying_capacity (population 3): \"abc\" is not a number"},
      {"relative_survival", {1}, std::string("missing.SCH"), TScriptErrorKind::Value,
       "relative_survival (population 1): \"missing.SCH\" is neither a number nor a data file in "},
      {"correlation", {1, 2}, 2.0, TScriptErrorKind::Value,
       "correlation (population 1, population 2): 2 is out of range (-1 to 1)"},
      {"dispersal", {1, 2}, 1.5, TScriptErrorKind::Value, "dispersal (source 1, target 2): 1.5 is out of range"},
      {"replications", {}, 2.5, TScriptErrorKind::Value, "replications: 2.5 is not a whole number"},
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

// The model holds the share of population j that moves to i in cell (i, j); the file lists
// its rows as targets. A script names the two ends, and only by name.
TEST(ScriptModel, DispersalIsAddressedBySourceAndTargetByName) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "metapopulation_dispersal.mp"), false);
  const auto rate = [&](int source, int target) {
    const std::vector<int> index = ScriptIndices("dispersal", {}, {{"target", target}, {"source", source}});
    return std::get<double>(GetScriptParameter(*model, "dispersal", index));
  };
  // Row 1 of the file's matrix (target North) reads 0, 0.04, 0.03, 0.06; row 2 reads 0.05, 0, ...
  EXPECT_DOUBLE_EQ(rate(2, 1), 0.04);
  EXPECT_DOUBLE_EQ(rate(1, 2), 0.05);
  EXPECT_DOUBLE_EQ(rate(4, 1), 0.06);
  const auto matrix = GetScriptMatrix(*model, TScriptMatrix::Dispersal);
  EXPECT_DOUBLE_EQ(matrix[0][1], 0.04);  // row target North, column source East
  EXPECT_EQ(ScriptMatrixAxes(TScriptMatrix::Dispersal), (std::pair<std::string, std::string>{"target", "source"}));

  SetScriptParameter(*model, "dispersal", ScriptIndices("dispersal", {}, {{"source", 1}, {"target", 3}}), 0.25);
  EXPECT_FLOAT_EQ(model->Model().RMig(3, 1), 0.25f);  // 1 -> 3 is cell (3, 1)

  struct Refused {
    std::vector<int> positional;
    std::vector<TNamedIndex> named;
    std::string message;
  };
  for (const Refused& c : std::vector<Refused>{
           {{1, 3}, {}, "dispersal takes its indices by name only (source, target)"},
           {{}, {{"from", 1}, {"target", 3}}, "dispersal has no index named \"from\""},
           {{}, {{"source", 1}}, "dispersal: the index target is missing"},
           {{1}, {{"target", 3}}, "give every index by name"},
       }) {
    try {
      ScriptIndices("dispersal", c.positional, c.named);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EScriptError& e) {
      EXPECT_EQ(e.Kind(), TScriptErrorKind::Index);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ScriptIndices("stage_matrix", {}, {{"column", 1}, {"matrix", 1}, {"row", 2}}), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(ScriptIndices("correlation", {3, 1}, {}), (std::vector<int>{3, 1}));
}

// A copy goes through a snapshot file: it must share nothing with the original, keep its name
// and leave no file behind; the two spellings of a parameter reach the same field.
TEST(ScriptModel, ACopySharesNothingAndBothSpellingsNameOneParameter) {
  TempDir dir, temporary;
  const std::string path = CopyExample(dir, "single_population.mp");
  const std::string original = ReadFileBytes(path);
  auto model = TScriptModel::Load(path, false);
  const char* oldTemp = std::getenv("TMPDIR");
  const std::string savedTemp = oldTemp ? oldTemp : "";
  setenv("TMPDIR", temporary.path().c_str(), 1);  // where the snapshot goes, to see it gone
  auto copy = model->Copy();
  if (oldTemp) setenv("TMPDIR", savedTemp.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
  EXPECT_EQ(copy->Filename(), model->Filename());
  SetScriptParameter(*copy, "Rmax", {1}, 1.5);
  SetScriptParameter(*copy, "max_growth_rate", {1}, 1.25);
  EXPECT_EQ(std::get<double>(GetScriptParameter(*copy, "RMAX", {1})), 1.25);
  EXPECT_NE(std::get<double>(GetScriptParameter(*model, "Rmax", {1})), 1.25);
  EXPECT_EQ(copy->Model().PopList.Item(1).MaxR, "1.25");
  EXPECT_EQ(ReadFileBytes(path), original);
  EXPECT_EQ(StudyParameterText("max_growth_rate@2=1:2:3"), "Rmax@2=1:2:3");
  EXPECT_EQ(StudyParameterText("Matrix[2,1]@1"), "Matrix[2,1]@1");
}

// The array is refused before the run, with the sizes in the message.
TEST(ScriptRun, AnAbundanceArrayThatWouldNotFitIsRefusedWithItsSize) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "metapopulation_dispersal.mp"), false);
  model->Model().MaxRep = 1000;
  model->Model().MaxDur = 99;
  const uint64_t bytes = ScriptAbundanceBytes(model->Model());
  EXPECT_EQ(bytes, 1000u * 4u * 100u * 4u);
  EXPECT_EQ(AbundanceSpaceProblem(model->Model(), bytes, 2 * bytes, 10, 10), "");
  EXPECT_EQ(AbundanceSpaceProblem(model->Model(), bytes, 2 * bytes - 1, 10, 10),
            "The abundances of 1000 replications x 4 populations x 100 time steps take 1.6 MB (twice, while they "
            "are handed over), but only 3.2 MB of memory are free. Run fewer replications or time steps, or leave "
            "the abundances out.");
  EXPECT_NE(AbundanceSpaceProblem(model->Model(), bytes, 2 * bytes, 11, 10).find("only 0.0 MB are free on the"),
            std::string::npos);
}

// Saved into another folder, a model would look for its data files there.
TEST(ScriptModel, SavingIntoAnotherFolderRefusesOrCopiesTheDataFiles) {
  TempDir from, to;
  for (const char* name : {"temporal_data.mp", "ISLAND.KCH", "ISLAND.FCH", "ISLAND.SCH", "ISLAND.DCH", "ISLAND.VCH",
                           "DROUGHT.MCH", "DROUGHT.PCH"})
    WriteFileBytes(from.file(name), ReadFileBytes(ExamplePath(name)));
  auto model = TScriptModel::Load(from.file("temporal_data.mp"), false);
  ASSERT_TRUE(model->Ready());
  try {
    model->Save(to.file("copy.mp"), false);
    ADD_FAILURE() << "saved without its data files";
  } catch (const EScriptError& e) {
    EXPECT_EQ(e.Kind(), TScriptErrorKind::Save);
    EXPECT_EQ(e.Code(), kDataFilesMissing);
    EXPECT_NE(std::string(e.what()).find("ISLAND.KCH"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(to.file("copy.mp")));
  model->Save(to.file("copy.mp"), false, true);
  EXPECT_EQ(ReadFileBytes(to.file("ISLAND.SCH")), ReadFileBytes(from.file("ISLAND.SCH")));
  EXPECT_TRUE(TScriptModel::Load(to.file("copy.mp"), false)->Ready());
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
  // The results the model holds say so too, in the model file, and whatever is set since.
  model->Save(dir.file("stopped.mp"), true);
  EXPECT_TRUE(ScriptModelResults(*TScriptModel::Load(dir.file("stopped.mp"), false)).Interrupted);
  SetScriptParameter(*model, "replications", {}, int64_t(5));
  EXPECT_TRUE(ScriptModelResults(*model).Interrupted);
}

// A density-dependence function of the script replaces the population's own, is called on the
// script's thread (R takes calls on no other), and its error ends the run and is raised as it was.
TEST(ScriptRun, ADensityFunctionRunsOnTheCallersThreadAndItsErrorIsRaised) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "metapopulation_dispersal.mp"), false);
  SetScriptParameter(*model, "replications", {}, int64_t(20));
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<uint32_t> replications;
  // No survival and no fecundity anywhere: the metapopulation is empty from the first step on.
  const TDensityDependenceFunction none = [&](const TDensityDependenceArguments& a) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    if (a.Population == 1) replications.push_back(a.Replication);
    for (uint32_t i = 0; i < a.Stages; ++i)
      for (uint32_t j = 0; j < a.Stages; ++j) a.StageMatrix[i][j] = 0.0;
  };
  for (int p = 1; p <= model->Populations(); ++p) model->SetDensityFunction(p, none);
  TScriptRunOptions options;
  options.Seed = 3;
  options.Workers = 2;  // one all the same
  const TScriptResults r = RunScriptModel(*model, options);
  const int steps = model->Model().MaxDur;
  // The consistency check first, then step 1 of each replication (an empty population has no
  // density dependence to compute).
  std::vector<uint32_t> expected(21);
  for (uint32_t k = 0; k <= 20; ++k) expected[k] = k;
  EXPECT_EQ(replications, expected);
  const TScriptTable trajectory = ScriptResultTable(r, "trajectory");
  const std::vector<double>& maxima = trajectory[4].Numbers;
  ASSERT_EQ(maxima.size(), std::size_t(steps + 1));
  EXPECT_GT(maxima[0], 0.0);
  for (int t = 1; t <= steps; ++t) EXPECT_EQ(maxima[std::size_t(t)], 0.0) << "time " << t;

  // A copy keeps the function; its error ends the copy's run and is raised as it was thrown.
  auto copy = model->Copy();
  copy->SetDensityFunction(2, [](const TDensityDependenceArguments& a) {
    if (a.Replication == 2) throw std::domain_error("no growth here");
  });
  EXPECT_THROW(RunScriptModel(*copy, options), std::domain_error);
  replications.clear();
  EXPECT_EQ(RunScriptModel(*model, options).Replications, 20);
  EXPECT_FALSE(replications.empty()) << "the original kept its function";
  EXPECT_THROW(model->SetDensityFunction(99, {}), EScriptError);
}

// A model that runs refuses a second run and every change until the run ends, whether they come
// from its own density function (on the run's thread) or from another thread while the run is
// in progress; the run completes as the model stood when it started, and afterwards the model
// takes changes again.
TEST(ScriptRun, AModelRefusesARunAndEveryChangeWhileItRuns) {
  TempDir dir;
  const std::string path = CopyExample(dir, "metapopulation_dispersal.mp");
  struct Attempt {
    std::string what;
    std::function<void(TScriptModel&)> act;
    std::string message;
  };
  const std::string running = "The model is running; it cannot be run or changed until the run ends";
  const std::vector<Attempt> attempts = {
      {"run", [](TScriptModel& m) { RunScriptModel(m, {}); }, running},
      {"duration", [](TScriptModel& m) { SetScriptParameter(m, "duration", {}, int64_t(3)); },
       "The model cannot be changed while it runs"},
      {"replications", [](TScriptModel& m) { SetScriptParameter(m, "replications", {}, int64_t(2)); },
       "The model cannot be changed while it runs"},
      {"stage matrix", [](TScriptModel& m) { SetScriptParameter(m, "stage_matrix", {1, 2, 1}, 0.01); },
       "The model cannot be changed while it runs"},
      {"density function", [](TScriptModel& m) { m.SetDensityFunction(1, {}); },
       "The model cannot be changed while it runs"},
      {"save", [&](TScriptModel& m) { m.Save(dir.file("during.mp"), true); }, "The model cannot be changed while it runs, nor saved"},
      {"copy", [](TScriptModel& m) { m.Copy(); }, "The model cannot be changed while it runs, nor copied"},
  };
  // Each attempt is made once, from where the run is in progress; what it raised is kept.
  auto attemptAll = [&](TScriptModel& model, std::vector<std::string>& raised) {
    for (const Attempt& a : attempts) {
      try {
        a.act(model);
        raised.push_back(a.what + ": nothing raised");
      } catch (const EScriptError& e) {
        raised.push_back(a.what + ": " + (e.Kind() == TScriptErrorKind::Run ? "" : "(not a run error) ") + e.what());
      }
    }
  };
  std::vector<std::string> expected;
  for (const Attempt& a : attempts) expected.push_back(a.what + ": " + a.message);

  const std::vector<std::pair<std::string, bool>> sources = {{"on the run's thread", false},
                                                              {"from another thread", true}};
  for (const auto& [where, otherThread] : sources) {
    SCOPED_TRACE(where);
    auto model = TScriptModel::Load(path, false);
    SetScriptParameter(*model, "replications", {}, int64_t(5));
    const int64_t duration = std::get<int64_t>(GetScriptParameter(*model, "duration", {}));
    std::vector<std::string> raised;
    bool tried = false;
    model->SetDensityFunction(2, [&, other = otherThread](const TDensityDependenceArguments&) {
      if (tried) return;
      tried = true;
      if (other) std::thread([&] { attemptAll(*model, raised); }).join();
      else attemptAll(*model, raised);
    });
    TScriptRunOptions options;
    const TScriptResults r = RunScriptModel(*model, options);
    ASSERT_TRUE(tried);
    EXPECT_EQ(raised, expected);
    EXPECT_FALSE(r.Interrupted);
    EXPECT_EQ(r.Duration, duration);
    EXPECT_EQ(r.Replications, 5);
    SetScriptParameter(*model, "duration", {}, int64_t(3));  // taken again
    EXPECT_EQ(std::get<int64_t>(GetScriptParameter(*model, "duration", {})), 3);
  }
}

// A density function that leaves NaN or an infinity in its matrix ends the run with an error
// naming the population and the element, as a matrix of the wrong shape does.
TEST(ScriptRun, ADensityFunctionThatLeavesANumberThatIsNotFiniteIsRefused) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "metapopulation_dispersal.mp"), false);
  SetScriptParameter(*model, "replications", {}, int64_t(3));
  const int stages = model->Stages();
  ASSERT_GE(stages, 2);
  const std::vector<std::pair<double, std::string>> values = {{std::nan(""), "NaN"},
                                                              {HUGE_VAL, "infinity"},
                                                              {-HUGE_VAL, "-infinity"}};
  std::random_device random;
  for (const auto& [value, text] : values) {
    SCOPED_TRACE(text);
    const int row = 1 + int(random() % unsigned(stages)), column = 1 + int(random() % unsigned(stages));
    model->SetDensityFunction(2, [&, x = value](const TDensityDependenceArguments& a) {
      if (a.Replication == 2) a.StageMatrix[row - 1][column - 1] = x;
    });
    try {
      RunScriptModel(*model, {});
      ADD_FAILURE() << "the run took " << text;
    } catch (const EScriptError& e) {
      EXPECT_EQ(e.Kind(), TScriptErrorKind::Value);
      EXPECT_EQ(std::string(e.what()), "the density dependence function of population 2 must leave finite numbers, "
                                       "but left " + text + " at row " + std::to_string(row) + ", column " +
                                           std::to_string(column) + " of the matrix (stages from 1)");
    }
  }
}

// The raw data file is read back line by line as a regular file: a folder in its place, or a
// line far longer than any the run writes, is refused with the reason.
TEST(ScriptRun, ARawFileThatCannotBeReadBackSaysWhy) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "single_population.mp"), false);
  WriteFileBytes(dir.file("long.txt"), std::string(9, '\n') + std::string(2 << 20, '7') + "\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {dir.path(), "it is not a regular file"},
      {dir.file("long.txt"), "a line is longer than 1048576 bytes"},
  };
  for (const auto& [file, reason] : cases) {
    try {
      ReadAbundances(model->Model(), file, 1);
      ADD_FAILURE() << file << " was read";
    } catch (const EScriptError& e) {
      EXPECT_EQ(std::string(e.what()), "The abundances of the run could not be read back from " + file + ": " + reason);
    }
  }
}

// A population's analysis asks whether to go on while its stochastic elasticities draw their
// long sequence of matrices (so that Ctrl-C stops it): asked, it stops at once with
// EScriptAnalysisStopped; told to go on, it gives the numbers of an analysis nobody asked.
TEST(ScriptAnalysis, APopulationsAnalysisAsksWhetherToGoOnAndStopsWhenTold) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "metapopulation_dispersal.mp"), false);
  int asked = 0;
  EXPECT_THROW(ScriptAnalysePopulation(*model, 1, 0, 1, 0, [&] { return ++asked < 2; }), EScriptAnalysisStopped);
  EXPECT_EQ(asked, 2);
  asked = 0;
  const TScriptMatrixAnalysis going = ScriptAnalysePopulation(*model, 1, 0, 1, 0, [&] { return ++asked > 0; });
  const TScriptMatrixAnalysis alone = ScriptAnalysePopulation(*model, 1);
  ASSERT_TRUE(going.Analysis.Stochastic && alone.Analysis.Stochastic);
  EXPECT_NEAR(asked, going.Analysis.Stochastic->Steps / kScriptAnalysisCheck, 1);  // every so many draws
  EXPECT_EQ(going.Analysis.Stochastic->LogLambdaS, alone.Analysis.Stochastic->LogLambdaS);
}

// A matrix alone has no draws: its analysis asks between its parts (the transient bounds of a
// large matrix take minutes), and stops when told, without changing what it computes.
TEST(ScriptAnalysis, AMatrixsAnalysisAsksWhetherToGoOnAndStopsWhenTold) {
  const TScriptRows matrix = {{0, 0.45, 1.1}, {0.4, 0, 0}, {0, 0.55, 0.78}};
  int asked = 0;
  EXPECT_THROW(ScriptAnalyseMatrix(matrix, std::nullopt, {}, std::nullopt, [&] { return ++asked < 3; }),
               EScriptAnalysisStopped);
  EXPECT_EQ(asked, 3);
  asked = 0;
  const TScriptMatrixAnalysis going = ScriptAnalyseMatrix(matrix, std::nullopt, {}, std::nullopt, [&] {
    ++asked;
    return true;
  });
  EXPECT_GT(asked, 3);
  const TScriptMatrixAnalysis alone = ScriptAnalyseMatrix(matrix, std::nullopt, {}, std::nullopt);
  EXPECT_EQ(going.Analysis.Asymptotic.Lambda, alone.Analysis.Asymptotic.Lambda);
  EXPECT_EQ(going.Analysis.Transient.Kreiss, alone.Analysis.Transient.Kreiss);
}

// The tables both bindings make, and the abundance array read back from the raw data file: the
// array's per-step means are the accumulated trajectory, and every table's columns line up.
TEST(ScriptRun, TablesAndTheAbundanceArrayAgreeWithTheAccumulatedResults) {
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "metapopulation_dispersal.mp"), false);
  SetScriptParameter(*model, "replications", {}, int64_t(6));
  SetScriptParameter(*model, "duration", {}, int64_t(8));
  TScriptRunOptions options;
  options.Seed = 5;
  options.Abundances = true;
  const TScriptResults r = RunScriptModel(*model, options);
  const TScriptAbundances& a = r.Abundances;
  ASSERT_EQ(a.Values.size(), 6u * 4u * 9u);
  const TScriptTable trajectories = ScriptResultTable(r, "population_trajectories");
  for (int p = 0; p < 4; ++p)
    for (int t = 0; t < 9; ++t) {
      double sum = 0;
      for (int rep = 0; rep < 6; ++rep) sum += a.Values[std::size_t((rep * 4 + p) * 9 + t)];
      EXPECT_NEAR(sum / 6, trajectories[2].Numbers[std::size_t(p * 9 + t)], 1e-3) << p << " " << t;
    }
  for (const std::string& kind : ScriptResultKinds()) {
    const TScriptTable table = ScriptResultTable(r, kind);
    ASSERT_FALSE(table.empty()) << kind;
    for (const TScriptColumn& c : table) EXPECT_EQ(c.Numbers.size(), table[0].Numbers.size()) << kind << c.Name;
  }
  EXPECT_EQ(trajectories[0].Kind, TScriptColumn::TKind::Whole);
  try {
    ScriptResultTable(r, "trajectories");
    ADD_FAILURE() << "an unknown kind was accepted";
  } catch (const EScriptError& e) {
    EXPECT_EQ(e.Kind(), TScriptErrorKind::Key);
  }
}

TEST(ScriptRun, TheLocalExtinctionRiskCountsTheFinalAbundancesAtOrBelowTheThreshold) {
  // Counted from the abundance array of the same run: the replications whose last time step
  // left the population at or below its local threshold. A model saved with these results and
  // read back has none: the file does not store it.
  TempDir dir;
  auto model = TScriptModel::Load(CopyExample(dir, "metapopulation_dispersal.mp"), false);
  SetScriptParameter(*model, "replications", {}, int64_t(30));
  SetScriptParameter(*model, "duration", {}, int64_t(20));
  const int thresholds[] = {300, 0, 180, 120};
  for (int p = 1; p <= 4; ++p)
    model->Model().PopList.Items(p).LocalThrStr = thresholds[p - 1] > 0 ? std::to_string(thresholds[p - 1]) : "";
  TScriptRunOptions options;
  options.Seed = 3;
  options.Abundances = true;
  const TScriptResults r = RunScriptModel(*model, options);
  const TScriptAbundances& a = r.Abundances;
  ASSERT_EQ(r.LocalExtinctionRisk.size(), 4u);
  for (int p = 0; p < 4; ++p) {
    int extinct = 0;
    for (int rep = 0; rep < 30; ++rep)
      if (a.Values[std::size_t((rep * 4 + p) * a.Steps + a.Steps - 1)] <= thresholds[p]) ++extinct;
    if (thresholds[p] > 0) {  // these end on both sides of their thresholds
      EXPECT_GT(extinct, 0) << p;
      EXPECT_LT(extinct, 30) << p;
    }
    EXPECT_EQ(r.LocalExtinctionRisk[std::size_t(p)], float(extinct / 30.0)) << p;
  }
  model->Save(dir.file("saved.mp"), true);
  auto saved = TScriptModel::Load(dir.file("saved.mp"), false);
  EXPECT_TRUE(ScriptResults(saved->Model()).LocalExtinctionRisk.empty());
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
  EXPECT_FALSE(runs[0].Interrupted);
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
