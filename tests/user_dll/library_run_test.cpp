// Runs with a user library: when and how often it is called, the arguments it receives, the
// matrix it writes, its error codes, and the runs that end before their first replication.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "model/vostrel.h"
#include "user_dll/user_dll_test_support.h"
#include "util/filenames.h"

namespace vostrel::test {
namespace {

// Five populations, ten time steps, two replications. The library is called once per population
// for the check before the run, then once per population in each step: 5 + 2 × 10 × 5 = 105 calls.
TEST(UserLibraryRun, CalledOncePerPopulationBeforeTheRunAndInEveryTimeStep) {
  AllMessages messages;
  auto model = LibraryModel(VOSTREL_TESTLIB_DD_ONLY, 5, 10, 2);
  Probe probe(*model);
  ASSERT_TRUE(RunModel(*model)) << messages.All();

  ASSERT_EQ(probe->computeCalls, 5 + 2 * 10 * 5);
  int call = 0;
  // The check's calls carry replication 0 and time step 1, for populations 1 to 5 in order.
  for (uint32_t m = 1; m <= 5; ++m, ++call) {  // the consistency check
    EXPECT_EQ(probe->log[call].replication, 0u);
    EXPECT_EQ(probe->log[call].timestep, 1u);
    EXPECT_EQ(probe->log[call].population, m);
  }
  // The run's calls go by replication, then time step, with population innermost. The log must
  // follow that nesting entry by entry.
  for (uint32_t r = 1; r <= 2; ++r)
    for (uint32_t t = 1; t <= 10; ++t)
      for (uint32_t m = 1; m <= 5; ++m, ++call) {
        const ProbeLogEntry& e = probe->log[call];
        ASSERT_TRUE(e.replication == r && e.timestep == t && e.population == m)
            << "call " << call << ": " << e.replication << "/" << e.timestep << "/" << e.population;
      }
  // The notice about the user function is given once per run, not once per call.
  EXPECT_EQ(messages.Count("Using user-defined density dependence function"), 1) << messages.All();
  EXPECT_EQ(model->State, StateType::SimResult);
}

TEST(UserLibraryRun, EveryArgumentArrivesAsTheModelHasIt) {
  AllMessages messages;
  // Two populations of three stages, starting at 30, 20 and 10, run for four time steps in three
  // replications.
  auto model = MakeModel({{0.0, 0.6, 1.8}, {0.3, 0.0, 0.0}, {0.0, 0.5, 0.5}}, 2, {30, 20, 10}, 4, 3);
  TVostrel& M = *model;
  M.ConstraintsMatrix.SetRCCells(1, 3, 0.25);  // a mixed element: a quarter of it is survival (sum 0.95)
  M.SexStructure = SexStructureType::AllIndividuals;
  M.FemaleStages = 2;
  M.MatingSystem = MatingSystemType::Polygynous;
  M.FemalesPerMale = 3.0f;
  M.DDacting = DDactionType::Fec;
  M.DDBasis = DDBasisType::SelectedStages;
  // Weights are given as text and must arrive as the floats 0.5, 1 and 2. Only stage 3 is
  // excluded, only stage 2 is a basis for density dependence, and each stage has its own breeding
  // value.
  const float weights[] = {0.5f, 1.0f, 2.0f};
  const char* weightTexts[] = {"0.5", "1", "2"};
  const double breeding[] = {0.0, 0.25, 1.0};
  const int32_t initial[] = {30, 20, 10};
  for (int i = 1; i <= 3; ++i) {
    M.StProp[i].WeightStr = weightTexts[i - 1];
    M.StProp[i].Exclude = i == 3;
    M.StProp[i].BasisForDD = i == 2;
    M.StProp[i].Breeding = breeding[i - 1];
  }
  UseLibrary(M, VOSTREL_TESTLIB_FULL_DD);
  Probe probe(M);
  // MaxR and K are given as text. rmax is compared in float precision because 1.7 has no exact
  // binary form, and 150 is exact.
  TPopulation& pop2 = M.PopList.Items(2);
  pop2.MaxR = "1.7";
  pop2.K = "150";
  pop2.SetUserDefined(0, 1.0);
  pop2.SetUserDefined(1, -0.5);
  pop2.SetUserDefined(2, 12.5);
  // The probe keeps the full arguments of one call only: replication 1, time step 1, population 2.
  probe->captureReplication = 1;
  probe->captureTimestep = 1;
  probe->capturePopulation = 2;

  ASSERT_TRUE(RunModel(M)) << messages.All();
  ASSERT_TRUE(probe->captured);
  const ProbeCall& c = probe->capture;
  EXPECT_EQ(c.replication, 1u);
  EXPECT_EQ(c.replications, 3u);
  EXPECT_EQ(c.timestep, 1u);
  EXPECT_EQ(c.duration, 4u);
  EXPECT_EQ(c.population, 2u);
  EXPECT_EQ(c.stages, 3u);
  EXPECT_EQ(c.sexStructure, VOSTREL_ALL_INDIVIDUALS);
  EXPECT_EQ(c.femaleStages, 2u);
  EXPECT_EQ(c.matingSystem, VOSTREL_POLYGYNOUS);
  EXPECT_EQ(c.averageMates, 3.0);
  EXPECT_EQ(c.ddActing, VOSTREL_DD_FECUNDITIES);
  EXPECT_EQ(c.ddBasis, VOSTREL_DD_BASIS_SELECTED_STAGES);
  EXPECT_FLOAT_EQ(float(c.rmax), 1.7f);
  EXPECT_EQ(c.carryingCapacity, 150.0);
  // In the first time step the abundances are still the initial ones, so the total is 30 + 20 + 10
  // = 60.
  EXPECT_EQ(c.totalAbundance, 60);
  const double A[3][3] = {{0.0, 0.6, 1.8}, {0.3, 0.0, 0.0}, {0.0, 0.5, 0.5}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.stageWeights[i], weights[i]);
    EXPECT_EQ(c.stageExcluded[i], i == 2 ? 1 : 0);
    EXPECT_EQ(c.stageBasisForDD[i], i == 1 ? 1 : 0);
    EXPECT_EQ(c.stageBreeding[i], breeding[i]);
    EXPECT_EQ(c.stageAbundances[i], initial[i]);
    for (int j = 0; j < 3; ++j) {
      const double constraint = M.ConstraintsMatrix.RCCells(uint32_t(i + 1), uint32_t(j + 1));
      EXPECT_EQ(c.constraints[i][j], constraint) << i << "," << j;
      EXPECT_DOUBLE_EQ(c.matrixIn[i][j], A[i][j]) << i << "," << j;  // relative rates 1
    }
  }
  EXPECT_EQ(c.constraints[0][2], 0.25);
  EXPECT_EQ(c.userParameters[0], 1.0);
  EXPECT_EQ(c.userParameters[1], -0.5);
  EXPECT_EQ(c.userParameters[2], 12.5);

  // Initialisation runs once per run and receives 3, 4, 2 and 3. These are the model's duration of
  // 4 and its 2 populations, with stages and replications both 3. It starts with no error code.
  EXPECT_EQ(probe->initializeCalls, 1);
  EXPECT_EQ(probe->initArgs[0], 3u);
  EXPECT_EQ(probe->initArgs[1], 4u);
  EXPECT_EQ(probe->initArgs[2], 2u);
  EXPECT_EQ(probe->initArgs[3], 3u);
  EXPECT_EQ(probe->initErrorCodeIn, 0);
  EXPECT_EQ(probe->finalizeCalls, 1);
}

TEST(UserLibraryRun, TheMatrixTheLibraryWritesIsTheOneProjected) {
  AllMessages messages;
  // One population, three time steps, zero replications. The three steps are still projected, as
  // the 1 + 3 calls below show.
  auto model = LibraryModel(VOSTREL_TESTLIB_FULL_DD, 1, 3, 0);
  Probe probe(*model);
  model->PopList.Items(1).SetUserDefined(0, 0.5);  // alpha halves the matrix [1]
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  // Alpha 0.5 halves the matrix in each step, so the totals run 500, 250, 125.
  EXPECT_EQ(model->TotTime(1, 1), 500.0f);
  EXPECT_EQ(model->TotTime(1, 2), 250.0f);
  EXPECT_EQ(model->TotTime(1, 3), 125.0f);
  EXPECT_EQ(probe->computeCalls, 1 + 3);
}

// The consistency check before the run: a library that changes the dominant eigenvalue at the
// initial abundances by more than 10 % in a population with a carrying capacity is reported
// with the population that changes most among those, and how many others do.
TEST(UserLibraryRun, DensityDependenceInconsistentWithTheStageMatrix) {
  struct Case {
    // Because the library multiplies the matrix by alpha, the eigenvalue changes by 1 - alpha. An
    // alpha of 0.85 gives 15 %, above the 10 % limit, and 0.95 gives 5 %, below it. Population K
    // of "0" means no carrying capacity, so even 50 % is not reported. In the last case 15 %, 50 %
    // and 20 % all exceed the limit: population 2 has the most and the other two are counted.
    std::vector<std::pair<double, const char*>> pops;  // alpha and K of every population
    std::string warning;                               // empty: none
  };
  const std::string guide = "  See the user guide, page Warnings and messages (warnings.html).";
  const std::vector<Case> cases = {
      {{{0.85, "100"}}, "Density dependence may be inconsistent with the stage matrix (diff.=15%) in population 1 (Pop 1)." + guide},
      {{{0.95, "100"}}, ""},
      {{{0.5, "0"}}, ""},  // no carrying capacity: not by itself
      {{{0.5, "0"}, {0.85, "100"}},
       "Density dependence may be inconsistent with the stage matrix (diff.=15%) in population 2 (Pop 2)." + guide},
      {{{0.85, "100"}, {0.5, "100"}, {0.8, "100"}},
       "Density dependence may be inconsistent with the stage matrix (diff.=50%) in population 2 (Pop 2) and in 2 "
       "other populations." + guide},
  };
  for (const Case& c : cases) {
    AllMessages messages;
    auto model = LibraryModel(VOSTREL_TESTLIB_FULL_DD, int(c.pops.size()), 2, 0);
    for (std::size_t m = 1; m <= c.pops.size(); ++m) {
      model->PopList.Items(int(m)).SetUserDefined(0, c.pops[m - 1].first);
      model->PopList.Items(int(m)).K = c.pops[m - 1].second;
    }
    // The warning does not stop the run.
    ASSERT_TRUE(RunModel(*model)) << messages.All();
    if (c.warning.empty())
      EXPECT_FALSE(messages.Has("inconsistent")) << messages.All();
    else
      EXPECT_EQ(messages.Count(c.warning), 1) << messages.All();
  }
}

// The error protocol as the library sees it and as the user does.
class UserLibraryErrors : public ::testing::Test {
 protected:
  // Has the error-codes library return this code and message at the given replication, time step
  // and population.
  void Plan(uint32_t replication, uint32_t timestep, uint32_t population, int32_t code, const char* message) {
    addPlan(replication, timestep, population, code, message);
  }
  // The log entries of one replication.
  std::vector<ProbeLogEntry> Calls(uint32_t replication) {
    std::vector<ProbeLogEntry> calls;
    // Stops at PROBE_LOG_SIZE as well as at the call count, since the log keeps no more entries
    // than that.
    for (int i = 0; i < probe->computeCalls && i < PROBE_LOG_SIZE; ++i)
      if (probe->log[i].replication == replication) calls.push_back(probe->log[i]);
    return calls;
  }

  AllMessages messages;
  // The members are initialised in declaration order, and each initialiser uses the one before it.
  // The model must come before the probe, and the probe before the plan function it looks up.
  std::unique_ptr<TVostrel> model = LibraryModel(VOSTREL_TESTLIB_ERROR_CODES, 2, 10, 10);
  Probe probe{*model};
  void (*addPlan)(uint32_t, uint32_t, uint32_t, int32_t, const char*) =
      probe.Function<void (*)(uint32_t, uint32_t, uint32_t, int32_t, const char*)>("ProbeAddPlan");
};

TEST_F(UserLibraryErrors, ANegativeCodeIsAWarningAndIsCleared) {
  // A warning code of -1 at replication 1, step 2, population 1. It must be shown once, right
  // after the notice, with no error report, and the run must finish all ten replications.
  Plan(1, 2, 1, -1, "check");
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  ASSERT_GE(messages.texts.size(), 2u) << messages.All();
  EXPECT_EQ(messages.texts[0], "Using user-defined density dependence function");
  EXPECT_EQ(messages.texts[1], "check");
  EXPECT_EQ(messages.Count("check"), 1);
  EXPECT_FALSE(messages.Has("Error reported")) << messages.All();
  const std::vector<ProbeLogEntry> first = Calls(1);
  // Calls(1) holds step 1 for populations 1 and 2, then step 2 for populations 1 and 2. Index 3 is
  // the call right after the warning, and it sees the code and message cleared.
  EXPECT_EQ(first[3].errorCodeIn, 0);  // replication 1, time step 2, population 2
  EXPECT_STREQ(first[3].messageIn, "");
  EXPECT_EQ(model->Replication, 10);
}

TEST_F(UserLibraryErrors, CodeOneIsKeptAndReportedAtTheEnd) {
  // Code 1 is not cleared. The last call of replication 10 still receives it, and it is reported
  // once at the end as a heading followed by the library's message.
  Plan(1, 3, 1, 1, "kept");
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  EXPECT_EQ(model->Replication, 10);
  const std::vector<ProbeLogEntry> last = Calls(10);
  EXPECT_EQ(last.back().errorCodeIn, 1);
  EXPECT_STREQ(last.back().messageIn, "kept");
  const int at = messages.Index("Error reported by user-defined DLL.  Code=1; message=");
  ASSERT_GE(at, 0) << messages.All();
  EXPECT_EQ(messages.texts[std::size_t(at)], "Error reported by user-defined DLL.  Code=1; message=");
  ASSERT_LT(std::size_t(at + 1), messages.texts.size());
  EXPECT_EQ(messages.texts[std::size_t(at + 1)], "kept");
  EXPECT_EQ(messages.Count("Error reported by user-defined DLL."), 1);
}

TEST_F(UserLibraryErrors, CodeTwoEndsTheRunAfterTheReplicationInProgress) {
  // Code 2 at replication 3 ends the run only after that replication, so all 20 of its calls (10
  // steps × 2 populations) are made, replication 4 is never started, and the state is still a
  // result.
  Plan(3, 4, 2, 2, "stop");
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  EXPECT_EQ(model->Replication, 3);
  EXPECT_EQ(model->State, StateType::SimResult);
  const std::vector<ProbeLogEntry> third = Calls(3);
  ASSERT_EQ(third.size(), 20u);  // all ten time steps of both populations
  EXPECT_EQ(third.back().timestep, 10u);
  EXPECT_EQ(third.back().errorCodeIn, 2);
  EXPECT_TRUE(Calls(4).empty());
  EXPECT_TRUE(messages.Has("Error reported by user-defined DLL.  Code=2; message=")) << messages.All();
  EXPECT_TRUE(messages.Has("stop"));
}

TEST_F(UserLibraryErrors, AFullMessageBufferIsReadToItsEnd) {
  // The test library answers the "#fill" plan with a full buffer, and the last message shown must
  // hold all 256 characters.
  Plan(2, 1, 1, 1, "#fill");
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  EXPECT_EQ(messages.texts.back(), std::string(256, 'x'));
}

TEST(UserLibraryRunEnds, InitializationReportingAnErrorRunsNoReplication) {
  AllMessages messages;
  auto model = LibraryModel(VOSTREL_TESTLIB_INIT_FAILS, 2, 10, 5);
  Probe probe(*model);
  // The state is set beforehand so the check below can show that the run did not reach a result.
  model->State = StateType::InputD;
  // A failing initialisation still counts as a run: no call of the density function, not even for
  // the check, yet finalisation is called once and no error message is shown.
  EXPECT_TRUE(RunModel(*model));
  EXPECT_EQ(probe->initializeCalls, 1);
  EXPECT_EQ(probe->computeCalls, 0);
  EXPECT_EQ(probe->finalizeCalls, 1);
  EXPECT_NE(model->State, StateType::SimResult);
  EXPECT_FALSE(messages.Has("Error")) << messages.All();
  EXPECT_FALSE(messages.Has("user-defined")) << messages.All();
}

TEST(UserLibraryRunEnds, ABatchRunWithoutItsLibraryEndsWithTheValidationMessage) {
  AllMessages messages;
  DialogRecorder dialog;
  // In a batch run the missing library is not asked for. The run ends with the validation message,
  // returns false and leaves no data.
  RunningBatch = true;
  auto model = LibraryModel("missing-userdd.so", 1, 5, 2);
  EXPECT_FALSE(model->DllLoaded());
  EXPECT_FALSE(RunModel(*model));
  EXPECT_EQ(model->State, StateType::NoData);
  EXPECT_TRUE(messages.Has("Cannot find user dll \"missing-userdd.so\"")) << messages.All();
  EXPECT_TRUE(dialog.presets.empty());
}

TEST(UserLibraryRunEnds, NoLibraryNameEndsTheRunWithoutAMessage) {
  AllMessages messages;
  // An empty library name ends the run the same way, but without any message, just as validating
  // "" gives none.
  auto model = LibraryModel("", 1, 5, 2);
  EXPECT_FALSE(RunModel(*model));
  EXPECT_EQ(model->State, StateType::NoData);
  EXPECT_TRUE(messages.texts.empty()) << messages.All();
}

TEST(UserLibraryRunEnds, APopulationWithTheWrongNumberOfValuesStopsTheRun) {
  AllMessages messages;
  auto model = LibraryModel(VOSTREL_TESTLIB_FULL_DD, 2, 5, 2);
  Probe probe(*model);
  // A fourth value where the library declares three. The run is refused with one "Simulation: "
  // message naming population 2.
  model->PopList.Items(2).SetUserDefined(3, 1.0);  // a fourth value
  EXPECT_FALSE(RunModel(*model));
  ASSERT_EQ(messages.Count("Simulation: "), 1) << messages.All();
  EXPECT_TRUE(messages.Has("population 2 has 4 user parameters, the user library 3")) << messages.All();
  // The check had already called population 1 before population 2's count stopped the run, and
  // finalisation is never reached.
  EXPECT_EQ(probe->computeCalls, 1);  // population 1 of the consistency check
  EXPECT_EQ(probe->finalizeCalls, 0);
}

// A library missing when the model named it and in place when the run starts is loaded for
// the run, with the values the model holds.
TEST(UserLibraryRunEnds, ALibraryThatAppearedLaterIsLoadedKeepingTheValues) {
  AllMessages messages;
  TempDir dir;
  auto model = LibraryModel(dir.file("later.so"), 1, 3, 0);
  ASSERT_FALSE(model->DllLoaded());
  model->PopList.Items(1).SetUserDefined(0, 0.5);
  model->PopList.Items(1).SetUserDefined(1, 1.5);
  // The library appears only after the model named it. Loading at the start of the run keeps 0.5
  // and 1.5, and gamma, which had no value, gets its default 3. The halving totals end at 125, as
  // in TheMatrixTheLibraryWritesIsTheOneProjected.
  std::filesystem::create_symlink(VOSTREL_TESTLIB_FULL_DD, dir.file("later.so"));
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  EXPECT_TRUE(model->DllLoaded());
  EXPECT_EQ(model->PopList.Items(1).UserDefinedValues(), (std::vector<double>{0.5, 1.5, 3}));
  EXPECT_EQ(model->TotTime(1, 3), 125.0f);
}

}  // namespace
}  // namespace vostrel::test
