// TSimulation: preparation of a run, the replications in blocks, and the end of the run.

#include "engine/run/simulation.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "control/control_channel.h"
#include "engine/preparation/check_env_stoch.h"
#include "engine/preparation/check_sex_structure.h"
#include "engine/random/correlation.h"
#include "engine/preparation/dispersal_check.h"
#include "engine/analysis/eigen_matrices.h"
#include "engine/analysis/eigen_multiplier.h"
#include "engine/analysis/eigen_value.h"
#include "engine/preparation/preparation.h"
#include "engine/random/random_seed.h"
#include "engine/run/raw_data.h"
#include "engine/run/deferred_reporter.h"
#include "engine/run/replication_team.h"
#include "engine/run/run_share.h"
#include "engine/run/spatial_pairs.h"
#include "engine/accumulation/run_diagnostics.h"
#include "engine/run/sim_worker.h"
#include "engine/run/user_library_run.h"
#include "model/vostrel.h"
#include "util/date_time.h"
#include "util/errors.h"
#include "util/float_text.h"
#include "util/floating_point.h"
#include "util/guide_pages.h"
#include "util/run_reporter.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Runs between their Prepare and their end; several may exist (one per window).
std::atomic<int> RunsInProgress{0};

// The four types counted as scramble or contest density dependence. For these types,
// DensityDependenceAtStart computes a growth rate R for the population and may mark catastrophes
// that affect vital rates to be ignored.
bool IsScrambleOrContest(DDType t) {
  return t == DDType::Logistic || t == DDType::Bevholt || t == DDType::LogAllee || t == DDType::BHAllee;
}

// popSums holds entries 0..MaxDur, all 0.
void ClearPopSums(Vec1<float>& popSums, int maxDur) {
  // The vector is only ever grown, never shrunk. A longer vector left by an earlier run keeps its
  // size, and every entry is zeroed. A negative maxDur resizes nothing, because no size is below
  // zero.
  if (popSums.size() < std::size_t(std::max(maxDur, 0))) popSums.resize(std::size_t(maxDur));
  popSums.fill(0.0f);
}

}  // namespace

// The counter is shared by every TSimulation in the process. It is true from the increment in
// Prepare until the matching End, so one prepared run in any window is enough.
bool SimulationRunning() { return RunsInProgress > 0; }

const char* RunStageName(TRunStage stage) {
  switch (stage) {
    case TRunStage::Created: return "created";
    case TRunStage::Prepared: return "prepared";
    case TRunStage::Replicating: return "replicating";
    case TRunStage::Ended: return "ended";
  }
  // Reached only for a value outside the four named stages; such a value gets an empty name.
  return "";
}

TSimulation::TSimulation(TVostrel& model, TRunOptions options)
    : M(model),
      options_(std::move(options)),
      reporter_(options_.Reporter ? *options_.Reporter : DefaultRunReporter()) {}

// A stage of Created or Ended needs nothing here. Created has not counted itself in
// RunsInProgress, and Ended has already released everything.
TSimulation::~TSimulation() {
  // A run its caller abandoned between the steps is released like one that failed.
  if (stage_ == TRunStage::Prepared || stage_ == TRunStage::Replicating) {
    // End reports and talks to the control channel, and either can throw. Any exception is
    // swallowed here so that none leaves the destructor.
    try {
      End(false);
    } catch (...) {
    }
  }
}

// Runs a whole run in one call. The TSimulation on the stack ends any run left unfinished when it
// goes out of scope.
bool Execute(TVostrel& model, const TRunOptions& options, Vec1<float>& popSums, const TProgressEvent& progress) {
  TSimulation run(model, options);
  return run.Execute(popSums, progress);
}

bool TSimulation::Execute(Vec1<float>& popSums, const TProgressEvent& progress) {
  // The sums are zeroed even when preparation fails, so the caller never reads the figures of an
  // earlier run.
  ClearPopSums(popSums, M.MaxDur);
  // A false result covers both a failed preparation and a released one. Both skip the replications
  // and Finish. Result() still reports true for a released run, because End(true) set it.
  if (Prepare()) {
    RunReplications(1, Replications(), popSums, progress);
    Finish();
  }
  return Result();
}

// Turns every exception handled below into End(false) plus a false result, so each caller only
// needs to check the boolean. An exception outside these types passes through without ending the
// run.
template <class Step>
bool TSimulation::Guarded(Step step) {
  try {
    step();
    return true;
  } catch (const EControlStop&) {  // control channel: refused, already reported
    // The three stop types come before std::exception, so that if they derive from it they end the
    // run without a second error message.
    End(false);
  } catch (const EDensityFunctionStop&) {  // the caller has the function's error
    End(false);
  } catch (const ERunEndedElsewhere&) {  // another process reported the error
    End(false);
  } catch (const EAbort&) {
    // The program stops: nothing more is reported or announced, but nothing is left behind.
    control_.reset();
    // control_ was reset first, so End sends no StopSimulation for an aborted program. The run is
    // still uncounted and its workers are freed before the rethrow.
    End(false);
    throw;
  } catch (const std::exception& e) {
    // A general error is reported with the same prefix that RunShared uses when it reports an
    // error itself.
    reporter_.Error(std::string("Simulation: ") + e.what());
    End(false);
  }
  return false;
}

void TSimulation::End(bool result) {
  result_ = result;
  // The raw writer, team and worker are freed before the counter drops. Once SimulationRunning
  // turns false, no part of the run is left.
  raw_.reset();
  team_.reset();
  worker_.reset();
  // The running_ flag makes a second End leave RunsInProgress alone, so the count stays balanced.
  if (running_) --RunsInProgress;
  running_ = false;
  stage_ = TRunStage::Ended;
  reporter_.Status("");
  // ---- control channel: the end of the run, however it ended ----
  if (control_) control_->StopSimulation();
  control_.reset();
  // ---- end control channel ----
}

// ---- Prepare ----

bool TSimulation::Prepare() {
  // A TSimulation prepares once. Every other stage throws, including Ended after a failed attempt.
  if (stage_ != TRunStage::Created) throw EAssertionFailed("TSimulation.Prepare: the run was prepared before");
  ResetFloatingPoint();
  M.InitializeResultDateTime();
  result_ = false;
  // Counted here, before anything can fail, because every path out of Prepare calls End and End
  // decrements only when running_ is set.
  running_ = true;
  ++RunsInProgress;
  // ---- control channel: the run is announced before the model is prepared ----
  bool announced = true;
  try {
    control_ = TControlChannel::ForRun(options_.Rpc, options_.RpcPipename, options_.RpcID,
                                       options_.RpcResponseTimeout, options_.RpcConnectTimeout, reporter_);
    // ForRun may return null, and then the run counts as announced. An exception counts as a
    // refusal.
    if (control_) announced = control_->StartSimulation(M);
  } catch (const std::exception& e) {
    reporter_.Error(std::string("Simulation Prep: ") + e.what());
    announced = false;
  }
  // ---- end control channel ----
  reporter_.Status("Please wait...");
  // A refused announcement ends the run before the model is touched.
  if (!announced) {
    End(false);
    return false;
  }
  TPrepareOutcome outcome = TPrepareOutcome::Failed;
  // A false from Guarded means End(false) has already run, so the run must not be ended again
  // here.
  if (!Guarded([&] { outcome = PrepareRun(); })) return false;
  switch (outcome) {
    case TPrepareOutcome::Ready:
      stage_ = TRunStage::Prepared;
      return true;
    case TPrepareOutcome::Released:
      // Nothing to simulate, but the run ends as a finished one does.
      if (Guarded([&] { Release(); })) End(true);
      // Returns false even after a clean release, so Execute runs no replications and calls no
      // Finish; Result() is true.
      return false;
    case TPrepareOutcome::Failed:
      break;
  }
  End(false);
  return false;
}

TSimulation::TPrepareOutcome TSimulation::PrepareRun() {
  // Each caller function must name a population from 1 to Pops and must not be empty. The first
  // bad entry fails the run.
  for (const auto& [pop, function] : options_.DensityFunctions)
    if (pop < 1 || pop > M.Pops || !function) {
      reporter_.Error("A density dependence function is given for population " + std::to_string(pop) +
                      "; the model has populations 1 to " + std::to_string(M.Pops));
      return TPrepareOutcome::Failed;
    }
  // The user library must be usable before anything else is prepared.
  if (NeedsUserLibrary() && !ValidateUserLibraryForRun(M, reporter_)) {
    M.State = StateType::NoData;
    return TPrepareOutcome::Failed;
  }

  Convert(M, M.Filename(), reporter_);
  if (M.State == StateType::NoData) {
    reporter_.Complain("Error in input data");
    return TPrepareOutcome::Failed;
  }

  const int P = M.Pops, St = M.Stages();
  setup_ = TRunSetup{};
  setup_.Pops = P;
  setup_.Stages = St;
  setup_.MaxDur = M.MaxDur;
  setup_.MaxRep = M.MaxRep;
  // MaxRep 0 means a deterministic run. Demographic stochasticity can only be on in a stochastic
  // run.
  setup_.Stochastic = M.MaxRep >= 1;
  setup_.DemogStochastic = setup_.Stochastic && M.Demog_Stoch;
  setup_.Override = M.Override;
  // The setup vectors and matrices are indexed from 1 to St, as the loop below and the later
  // matrix loops assume.
  setup_.Constraints.resize(St, St, 0.0);
  setup_.StageExclude.resize(St, 0);
  setup_.StageBasisForDD.resize(St, 0);
  setup_.StageBreeding.resize(St, 0.0);
  for (int i = 1; i <= St; ++i) {
    setup_.StageExclude[i] = M.StProp[i].Exclude;
    setup_.StageBasisForDD[i] = M.StProp[i].BasisForDD;
    setup_.StageBreeding[i] = M.StProp[i].Breeding;
  }
  for (int k = 1; k <= M.SMats; ++k) CheckStage(M, k, reporter_);
  setup_.averageMates = M.MatingSystem == MatingSystemType::Polygynous    ? M.FemalesPerMale
                        : M.MatingSystem == MatingSystemType::Polyandrous ? M.MalesPerFemale
                                                                          : 1.0;
  setup_.PopDDType.resize(P, DDType::Exponential);
  for (int m = 1; m <= P; ++m) setup_.PopDDType[m] = M.LocalDensityDependence(M.PopList.Items(m).DensDep);
  // A caller's function replaces the population's density dependence as a library would.
  setup_.DensityFunctions = options_.DensityFunctions;
  // Every population with a caller function is marked UserDefined, whatever the model gives it.
  for (const auto& entry : setup_.DensityFunctions) setup_.PopDDType[entry.first] = DDType::UserDefined;

  // Diagnostics before the run.
  ReportExcludedStages(M, reporter_);
  // A deterministic run counts only the density dependence truncations. A stochastic run gets all
  // three counts from the environmental stochasticity check.
  if (!setup_.Stochastic) {
    counts_.potentialtruncDD = CountDensityDependenceTruncationOpportunities(M);
  } else {
    MatrixX matr(St, St, 0.0), sdMatr(St, St, 0.0);
    TPotentialTruncations t = CheckEnvStoch(M, setup_, matr, sdMatr, reporter_);
    counts_.potentialtrunc01 = t.potentialtrunc01;
    counts_.potentialtrunc0only = t.potentialtrunc0only;
    counts_.potentialtruncDD = t.potentialtruncDD;
  }
  if (M.SexStructure == SexStructureType::TwoSexes) CheckSexStructure(M, reporter_);
  if (St >= 2) {
    CheckConstraints(M, reporter_);
    CheckInitN(M, reporter_);
  }

  // Levels, histograms and the seed.
  M.DnLevel = float(M.ExtinctThr);
  M.UpLevel = float(M.ExplodeThr);
  M.DnLevelChanged = M.UpLevelChanged = M.InputChanged = false;
  setup_.DnLevel = M.DnLevel;
  setup_.UpLevel = M.UpLevel;
  counts_.roundoff = false;
  M.ExtinctTime.fill(0);
  M.ExplodeTime.fill(0);
  // Examples: MaxDur 100 gives 100/51+1 = 2, MaxDur 51 gives 2, and MaxDur 50 or less gives 1. The
  // value is stored in the model as a byte.
  setup_.StepSize = M.MaxDur >= 51 ? M.MaxDur / 51 + 1 : 1;
  M.StepSize = uint8_t(setup_.StepSize);
  // Every population of a time step selects its own stage matrix, so every step leaves the last
  // population's selected; the run selects it once here, as the workers only read the model.
  if (P >= 1) M.SMI = M.PopList.Items(P).Matrix;
  setup_.RunSeed = SeedFromText(options_.RandSeed);
  // The length of each replication's share of random numbers depends on MaxRep. A deterministic
  // run is treated as one replication.
  setup_.StreamBlock = ReplicationBlockLength(uint32_t(std::max(M.MaxRep, 1)));

  reporter_.Status("Checking migrations...");
  // Dispersal is only checked, and only used, with at least two populations.
  M.MigUsed = P >= 2 && CheckAllDispersal(M, true, reporter_);
  if (M.MigUsed) setup_.DispersalTargets = DispersalTargets(M, P);
  // Neighbour lists are built for each of the two catastrophes only when the run is stochastic and
  // that catastrophe spreads by vector.
  for (int k = 1; k <= 2; ++k)
    if (setup_.Stochastic && M.Catastrophes(k).Spread() == TCatSpread::SpreadByVector)
      setup_.VectorNeighbours[k] = VectorNeighbours(M, P, M.Catastrophes(k).VectorProbDistFunc());

  reporter_.Status("Checking correlations...");
  setup_.corrtype = setup_.Stochastic ? CHKCOR(M.Corr, M.Cor_Filled, P) : NOCORR;

  reporter_.Status("Allocating memory...    ");
  worker_ = std::make_unique<TSimWorker>(M, setup_, reporter_);
  worker_->Allocate();

  if (M.InitializeSimulation()) {
    CallInitializeSimulation(M, worker_->Diag.userDDErrorCode);
    // A library error code of 1 or more ends the run through Release, as a finished run ends,
    // without a message.
    if (worker_->Diag.userDDErrorCode >= 1) return TPrepareOutcome::Released;  // no message
  }

  // A false result, including an incompatible stage matrix, also leaves through Released.
  if (!DensityDependenceAtStart()) return TPrepareOutcome::Released;

  reporter_.Status("Evaluating correlation structure ...");
  const bool catCorr = M.Cat1().CatType() == CatKind::CatCorr || M.Cat2().CatType() == CatKind::CatCorr;
  // setup_.C is filled only for medium correlation or when either catastrophe is correlated;
  // otherwise it stays as TRunSetup{} left it.
  if (setup_.corrtype == MEDCORR || catCorr) {
    corrC(M.Corr, setup_.C, P, reporter_);
  }

  ExecInit();

  // With Override on, the constraints stay at the zeros set by the resize above.
  if (!setup_.Override)
    for (int i = 1; i <= St; ++i)
      for (int j = 1; j <= St; ++j) setup_.Constraints[i][j] = M.ConstraintsMatrix.RCCells(i, j);
  // This check drives the worker's own density dependence, so it needs the allocated worker and
  // the constraints just filled in.
  CheckDensityDependenceConsistency();
  // What the check gathered (truncations, overflow, a library error) comes before block 1.
  worker_->MergeBlockInto(results_, diagnostics_);

  if (options_.RawDataOut) {
    raw_ = std::make_unique<TRawDataWriter>(reporter_);
    // A file that cannot be opened does not stop the run. It only records the failure and runs
    // without raw data.
    if (!raw_->Open(options_.RawDataFilename, options_.RawDataFolder, M)) {
      rawDataFailed_ = true;
      raw_.reset();
    }
  }

  reporter_.Status(M.Title);
  for (const std::string* c : {&M.Comment1, &M.Comment2, &M.Comment3, &M.Comment4}) reporter_.Status(*c);
  if (options_.Batch) reporter_.Status("Batch run... File: " + M.Filename());
  if (setup_.Stochastic)
    reporter_.Status("Stochastic simulation with " + std::to_string(M.MaxRep) + " replications and " +
                     std::to_string(M.MaxDur) + " time steps");
  else
    reporter_.Status("Deterministic simulation with " + std::to_string(M.MaxDur) + " time steps");
  return TPrepareOutcome::Ready;
}

bool TSimulation::DensityDependenceAtStart() {
  reporter_.Status("Evaluating density dependence ...");
  const int P = M.Pops;
  int incompatible = 0, ignored = 0;
  MatrixX matr(M.Stages(), M.Stages(), 0.0);
  // A population takes the growth rate of the last population before it with the same type (when
  // types are population-specific), maximum growth rate, stage matrix, relative fecundity and
  // survival and multiplier: found through the parameters, not by comparing every pair.
  using TGrowthKey = std::tuple<int, std::string, int32_t, std::string, std::string, double>;
  // Maps each growth key to the last population seen with that key, so each population needs one
  // lookup instead of a scan over the ones before it.
  std::map<TGrowthKey, int> lastWith;
  auto keyOf = [&](int i) {
    const TPopulation& o = M.PopList.Items(i);
    return TGrowthKey{M.PopSpecificDD() ? int(setup_.PopDDType[i]) : 0, o.MaxR, o.Matrix, o.RelFecStr, o.RelSurStr,
                      o.Multiplier1};
  };
  // An undefined multiplier equals none, not even its own.
  auto comparable = [&](int i) { return !std::isnan(M.PopList.Items(i).Multiplier1); };
  for (int m = 1; m <= P; ++m) {
    const DDType type = setup_.PopDDType[m];
    const bool scrambleOrContest = IsScrambleOrContest(type);
    int same = 0;
    // The lookup comes before the insert below, so a population finds an earlier one and never
    // itself. Example: pops 1, 2 and 3 share a key. Pop 2 takes pop 1's R, and pop 3 takes pop 2's
    // R, which is the same value.
    if (scrambleOrContest && comparable(m)) {
      auto found = lastWith.find(keyOf(m));
      if (found != lastWith.end()) same = found->second;
    }
    // A NaN multiplier never enters the map. NaN compares false both ways, which would also break
    // the map's tuple ordering. Populations of any type are recorded, not only scramble or contest
    // ones.
    if (comparable(m)) lastWith[keyOf(m)] = m;
    if (!scrambleOrContest) continue;
    reporter_.Status("for Pop." + std::to_string(m));
    TPopulation& pop = M.PopList.Items(m);
    if (same > 0) {
      pop.R = M.PopList.Items(same).R;
    } else {
      // Only the first population with a key builds its matrix and computes R. The current pop.R
      // is passed into Multiplier as well.
      MakePopMatr(M, M.StMat[pop.Matrix], matr, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec, pop.RelSur);
      pop.R = float(Multiplier(M, matr, true, M.Stages(), pop.R));
    }
    // Records the last population whose R is not positive. Only that one is named in the warning.
    if (pop.R <= 0) incompatible = m;
    if (setup_.Stochastic) {
      for (int k = 1; k <= 2; ++k) {
        TCatastrophe& cat = M.Catastrophes(k);
        if (!cat.Effect().Contains(TCatastropheEffect::Vital)) continue;
        // A Whole catastrophe is one shared object, so it is marked once, and each later
        // population counts it again. Otherwise each population's own copy is marked.
        TCatastrophe& setting = cat.CatType() == CatKind::Whole ? cat : pop.Catastrophe(k);
        if (setting.GetProbSinceLast(1) > 0) {
          setting.SetIgnore(true);
          ++ignored;
        }
      }
    }
  }
  // The model is left without data, pointing at the offending population, so a caller can show it.
  if (incompatible > 0) {
    M.PopIndex = incompatible;
    reporter_.RunWarning("Stage matrix incompatible with density dependence (Pop " + std::to_string(incompatible) +
                         ").  " + kSeeRunWarningsPage);
    M.State = StateType::NoData;
    return false;
  }
  if (ignored > 0) {
    reporter_.RunWarning("If density dependence type is scramble or contest, then");
    reporter_.RunWarning("       catastrophes affecting vital rates are ignored.");
  }
  // The model's flag is cleared for this and later runs, not only copied into the setup.
  if (M.PoolVar && M.NegSurvCorr) {
    reporter_.RunWarning("Negative corr for survival is not allowed if variances are pooled");
    M.NegSurvCorr = false;
  }
  return true;
}

void TSimulation::ExecInit() {
  reporter_.Status("Initializing...");
  const int P = M.Pops, St = M.Stages();
  for (int m = 1; m <= P; ++m) {
    TPopulation& pop = M.PopList.Items(m);
    const DDType type = setup_.PopDDType[m];
    // Exponential and ExAllee populations take no part in the scaling below.
    if (type == DDType::Exponential || type == DDType::ExAllee) {
      pop.RMigInc = 0;
      continue;
    }
    double sum = 0;
    // Sums column m of RMig over rows up to P only. Example: RMigInc 0.3 with rates 0.1 and 0.2
    // gives 0.3/0.3 = 1. A zero sum gives 0 rather than a division by zero.
    M.RMig.ForEachInColumn(std::size_t(m), [&](std::size_t i, float rate) {
      if (int(i) <= P) sum += rate;
    });
    pop.RMigInc = sum > 0 ? float(pop.RMigInc / sum) : 0.0f;
  }
  setup_.largeStMig = 1;
  for (int i = 1; i <= St; ++i) {
    float& v = M.StMig[1][i];
    // The clamp is written back into the model.
    v = std::clamp(v, 0.0f, 1.0f);
    // The strict comparison keeps the earliest stage among equal largest values. Example: 0.2,
    // 0.5, 0.5 gives stage 2.
    if (v > M.StMig[1][setup_.largeStMig]) setup_.largeStMig = i;
  }
  setup_.LocThr.resize(P, 0);
  for (int m = 1; m <= P; ++m) {
    const std::string& text = M.PopList.Items(m).LocalThrStr;
    double v = InternalStrToFloatDef(text, 0);
    // Only a non-empty positive number no larger than the int32 maximum sets a threshold; anything
    // else leaves 0. The value is rounded half to even, so "12.5" gives 12.
    if (!text.empty() && IsInternalNumber(text) && v > 0 && v <= 2147483647.0)
      setup_.LocThr[m] = int32_t(std::min<int64_t>(RoundHalfEven(v), 2147483647));
  }
  setup_.ASApops = std::min(P, MaxASApops);
  const int reps = std::max(M.MaxRep, 1);
  // The run totals and the worker's block totals start with the same dimensions, which
  // MergeBlockInto relies on to add one into the other.
  results_.Start(P, St, M.MaxDur, reps, setup_.StepSize, setup_.ASApops);
  worker_->A.Start(P, St, M.MaxDur, reps, setup_.StepSize, setup_.ASApops);
  M.Replication = 0;
  M.ClearAverageStageAbundances();
  M.ASApops = setup_.ASApops;
}

void TSimulation::CheckDensityDependenceConsistency() {
  TSimWorker& w = *worker_;
  counts_.MaxDeviation = 0;
  // The population that differs most among those that count, and how many count.
  int worst = 0, inconsistent = 0;
  double worstDeviation = 0;
  // The density dependence is evaluated as at time step 1, with the worker's population reset and
  // the full constraints.
  w.TimeStep = 1;
  MatrixX matr(M.Stages(), M.Stages(), 0.0);
  for (int m = 1; m <= M.Pops; ++m) {
    // The floating point state is reset for each population, so a fault in one population's
    // eigenvalue does not carry over to the next.
    ResetFloatingPoint();
    const TPopulation& pop = M.PopList.Items(m);
    MakePopMatr(M, M.StMat[pop.Matrix], matr, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec, pop.RelSur);
    double lambda0 = EValue(matr, M.Stages());
    w.ResetPopulation(m);
    for (int i = 1; i <= M.Stages(); ++i)
      for (int j = 1; j <= M.Stages(); ++j) w.CurrentConstraints[i][j] = setup_.Constraints[i][j];
    w.DensityDependence(m);
    double lambda1 = EValue(w.TMatr, M.Stages());
    // The deviation is relative, except for a near-zero lambda0, where it is absolute. Example:
    // lambda0 1.2 and lambda1 1.0 give 0.2/1.2 ≈ 0.167, which is above 0.1.
    double deviation = lambda0 <= 1e-6 ? std::fabs(lambda0 - lambda1) : std::fabs(lambda0 - lambda1) / lambda0;
    // Only populations with a positive KcapT can trigger the warning. MaxDeviation still takes
    // every population into account.
    if (deviation > 0.1 && w.KcapT[m] > 0) {
      ++inconsistent;
      if (worst == 0 || deviation > worstDeviation) worst = m, worstDeviation = deviation;
    }
    counts_.MaxDeviation = std::max(counts_.MaxDeviation, deviation);
  }
  if (inconsistent == 0) return;
  // Example: 3 inconsistent populations name the worst one and append " and in 2 other
  // populations".
  const std::string others = inconsistent == 1   ? std::string()
                             : inconsistent == 2 ? std::string(" and in 1 other population")
                                                 : " and in " + std::to_string(inconsistent - 1) + " other populations";
  reporter_.RunWarning("Density dependence may be inconsistent with the stage matrix (diff.=" +
                       FloatToStrFixed(100 * worstDeviation, 3, 0, Regional().DecimalSeparator) + "%) in population " +
                       std::to_string(worst) + " (" + M.PopList.Items(worst).Name.str() + ")" + others + ".  " +
                       kSeeRunWarningsPage);
}

// ---- RunReplications ----

bool TSimulation::RunReplications(int first, int last, Vec1<float>& popSums, const TProgressEvent& progress) {
  // An ended run, whether failed, released or finished, quietly runs nothing.
  if (stage_ == TRunStage::Ended) return false;
  // Calls must continue exactly where the last one stopped. Example: after 40 replications, the
  // next call must start at 41.
  if (stage_ == TRunStage::Created || first != replicationsDone_ + 1)
    throw EAssertionFailed("TSimulation.RunReplications: replication " + std::to_string(first) +
                           " does not follow the replications run");
  // A stop asked before the first replication (by the user library) still lets one run.
  if (replicationsDone_ >= 1 && worker_->interrupted) return false;
  // A last beyond the run's count is cut down, so callers may ask for more than remain.
  last = std::min(last, Replications());
  stage_ = TRunStage::Replicating;
  TSimWorker& w = *worker_;
  const bool ok = Guarded([&] {
    // The sums are zeroed only at the start of the run, so later calls keep adding to them.
    if (first == 1) ClearPopSums(popSums, M.MaxDur);
    w.PopSums = popSums.data();
    w.RawData = raw_.get();
    w.Control = control_.get();  // control channel: null without a control pipe
    // With no progress handler, every step reports that the run may go on.
    w.Progress = [&progress](int rep, int step) { return progress ? progress(uint32_t(rep), uint32_t(step)) : true; };
    if (options_.Share) {
      RunShared(first, last);
      return;
    }
    int replication = first;
    // Up to the start of a block on the run's own worker, then whole blocks (and the run's last
    // one) on the team when there is one, then the rest on the run's worker.
    const int workers = UsableWorkers();
    // With one worker, this loop runs every replication. Otherwise it runs until a replication
    // starts a block (first-1 a multiple of kReplicationBlock), so that the team gets whole
    // blocks.
    for (; replication <= last && !w.interrupted && (workers == 1 || (replication - 1) % kReplicationBlock != 0);
         ++replication)
      RunReplication(replication);
    // The team takes the final partial block only when this call reaches the run's last
    // replication. Otherwise it stops at a block boundary. Example with a block of 100: a last of
    // 250 that is not final gives 200.
    const int wholeEnd = last == Replications() ? last : last - last % kReplicationBlock;
    if (workers > 1 && !w.interrupted && replication <= wholeEnd) {
      if (!RunOnTeam(replication, wholeEnd, popSums, progress)) return;
      replication = wholeEnd + 1;
    }
    for (; replication <= last && !w.interrupted; ++replication) RunReplication(replication);
  });
  // Once set, the stop flag stays set, even after End has freed the worker.
  stopped_ = stopped_ || (worker_ && worker_->interrupted);
  // True only while replications remain and nothing stopped or failed, so a caller can loop until
  // false.
  return ok && !Stopped() && replicationsDone_ < Replications();
}

void TSimulation::RunShared(int first, int last) {
  // Processes share work by whole blocks, so a call must start at a block boundary.
  if ((first - 1) % kReplicationBlock != 0)
    throw EAssertionFailed("TSimulation.RunShared: replication " + std::to_string(first) + " does not start a block");
  TRunShare& share = *options_.Share;
  TSimWorker& w = *worker_;
  auto* own = dynamic_cast<TDeferredReporter*>(&reporter_);
  // A process that only sends must defer its messages, because they travel to the collector with
  // its block.
  if (!share.Collects() && !own) throw EAssertionFailed("TSimulation.RunShared: a sending process defers its messages");
  if (own) own->Discard();  // what preparation said is the collecting process's to say
  TDeferredReporter received;
  // Example with a block of 100, first 1 and last 250: blocks 0, 1 and 2 run replications 1–100,
  // 101–200 and 201–250.
  for (int block = (first - 1) / kReplicationBlock; block * kReplicationBlock < last; ++block) {
    const int r0 = block * kReplicationBlock + 1, r1 = std::min(r0 + kReplicationBlock - 1, last);
    if (share.Simulates(block)) {
      try {
        for (int r = r0; r <= r1; ++r) w.RunReplication(r);
      } catch (const std::exception& e) {
        // On the collector an error goes to Guarded as usual. A sender reports it, sends its block
        // marked as failed, and ends quietly.
        if (share.Collects()) throw;
        reporter_.Error(std::string("Simulation: ") + e.what());
        share.Send(block, w, *own, true);
        throw ERunEndedElsewhere();
      }
      if (share.Collects()) {
        w.MergeBlockInto(results_, diagnostics_);
      } else {
        // The draw count is stored in the block's diagnostics before sending, so the collector can
        // add it to its totals.
        w.Diag.Draws = w.rng.Draws;
        share.Send(block, w, *own, false);
        // The sender clears its block totals and messages after sending, so the next block starts
        // from zero.
        w.DiscardBlock();
        own->Discard();
      }
    } else if (share.Collects()) {
      const bool ok = share.Receive(block, w, received);
      // The sender's messages are replayed even when the block failed, so its error reaches the
      // user.
      received.ReplayTo(reporter_);
      if (!ok) throw ERunEndedElsewhere();
      w.MergeBlockInto(results_, diagnostics_);
    }
    // Every process advances past each block, including blocks it neither simulated nor collected.
    replicationsDone_ = r1;
  }
}

bool TSimulation::NeedsUserLibrary() const {
  if (!M.HasUserDefinedDensityDependence()) return false;
  // The library is needed if even one population lacks a caller function.
  for (int m = 1; m <= M.Pops; ++m)
    if (!options_.DensityFunctions.contains(m)) return true;
  return false;
}

int TSimulation::UsableWorkers() const {
  // These need one sequence of calls: the modifier program and a user library see every
  // replication in order, and the raw data file is written as the time steps run.
  if (control_ || raw_ || M.HasUserDefinedDensityDependence() || !options_.DensityFunctions.empty() ||
      M.InitializeSimulation() || M.FinalizeSimulation())
    return 1;
  // Rounds up, so a partial block still counts as one. Example: 250 replications with a block of
  // 100 give 3.
  const int blocks = (Replications() + kReplicationBlock - 1) / kReplicationBlock;
  return std::min(WorkerCount(options_.Workers), blocks);
}

bool TSimulation::RunOnTeam(int first, int last, Vec1<float>& popSums, const TProgressEvent& progress) {
  // The team is made once and kept for later calls. End frees it.
  if (!team_) team_ = std::make_unique<TReplicationTeam>(M, setup_, UsableWorkers());
  const TReplicationTeam::TOutcome outcome =
      team_->Run(first, last, results_, diagnostics_, reporter_, popSums.data(),
                 [&progress](int rep, int step) { return progress ? progress(uint32_t(rep), uint32_t(step)) : true; });
  // The count is updated before any error is rethrown, so it covers what the team finished.
  replicationsDone_ = outcome.Last;
  if (outcome.Error) std::rethrow_exception(outcome.Error);
  // A team stop sets the worker's flag, which ends RunReplications' remaining loop and turns away
  // later calls.
  if (outcome.Stopped) worker_->interrupted = true;
  return !outcome.Stopped;
}

void TSimulation::RunReplication(int replication) {
  TSimWorker& w = *worker_;
  w.RunReplication(replication);
  replicationsDone_ = replication;
  // A write failure drops the writer in mid-run. Later replications run without raw data, and the
  // failure stays recorded.
  if (raw_ && raw_->Failed()) {
    rawDataFailed_ = true;
    raw_.reset();
    w.RawData = nullptr;
  }
  // Block totals are folded in at each full block. EndOfRun merges a final partial block.
  if (replication % kReplicationBlock == 0) w.MergeBlockInto(results_, diagnostics_);
}

// ---- Finish ----

bool TSimulation::Finish() {
  // Calling Finish again after the end only returns the earlier result.
  if (stage_ == TRunStage::Ended) return result_;
  if (replicationsDone_ == 0) throw EAssertionFailed("TSimulation.Finish: no replication ran");
  // End(true) needs both the end of run and the library's finalize to succeed. A failure in either
  // ends the run as failed.
  if (Guarded([&] {
        EndOfRun();
        Release();
      }))
    End(true);
  return result_;
}

void TSimulation::EndOfRun() {
  // The raw file is closed first, so a failure on closing is still recorded in this run.
  if (raw_) {
    raw_->Close();
    if (raw_->Failed()) rawDataFailed_ = true;
    raw_.reset();
  }
  reporter_.Status("Please wait ..." + std::string(79, ' '));
  worker_->MergeBlockInto(results_, diagnostics_);  // the last block, when it is not full
  // Finish returns whether round-off occurred; the warning below depends on it.
  counts_.roundoff = results_.Finish(M);
  if (diagnostics_.Overflow) reporter_.RunWarning(std::string("Overflow error.  ") + kSeeRunWarningsPage);
  if (counts_.roundoff) reporter_.RunWarning(std::string("Round-off error.  ") + kSeeRunWarningsPage);
  // Warns when replications used more random numbers than the share each one was given.
  if (diagnostics_.BeyondBlock > 0)
    reporter_.RunWarning("Replications shared random numbers (" + std::to_string(diagnostics_.BeyondBlock) +
                         " used more than their share: up to " + std::to_string(diagnostics_.MostDraws) +
                         " numbers for a share of " + std::to_string(setup_.StreamBlock) + ").  " + kSeeRunWarningsPage);
  // The levels copied from the thresholds in preparation are put back into the model with the
  // results.
  M.DnLevel = setup_.DnLevel;
  M.UpLevel = setup_.UpLevel;
  M.State = StateType::SimResult;
  M.ResultDate = ShortDateWithYear4();
  M.ResultTime = TimeOfDayStr();
  M.ResultSeed = setup_.RunSeed;
  ReportEndOfRunDiagnostics(M, diagnostics_, counts_, reporter_);
  reporter_.Status("End of simulation.");
}

void TSimulation::Release() {
  // The finalize call runs only if the model has one. The floating point state is reset either
  // way, for whatever runs next.
  if (M.FinalizeSimulation()) CallFinalizeSimulation(M);
  ResetFloatingPoint();
}

}  // namespace vostrel
