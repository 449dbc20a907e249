// Execute: preparation of a run, the replications, and the end of the run.

#include "engine/simulation.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>

#include "control/control_channel.h"
#include "engine/check_env_stoch.h"
#include "engine/check_sex_structure.h"
#include "engine/correlation.h"
#include "engine/dispersal_check.h"
#include "engine/eigen_matrices.h"
#include "engine/eigen_multiplier.h"
#include "engine/eigen_value.h"
#include "engine/preparation.h"
#include "engine/random_seed.h"
#include "engine/raw_data.h"
#include "engine/run_diagnostics.h"
#include "engine/sim_worker.h"
#include "engine/user_library_run.h"
#include "model/vostrel.h"
#include "engine/result_accumulator.h"
#include "util/date_time.h"
#include "util/float_text.h"
#include "util/output.h"
#include "util/strutil.h"
#include "util/floating_point.h"

namespace vostrel {

namespace {

std::atomic<bool> Running{false};

bool IsScrambleOrContest(DDType t) {
  return t == DDType::Logistic || t == DDType::Bevholt || t == DDType::LogAllee || t == DDType::BHAllee;
}

}  // namespace

bool SimulationRunning() { return Running; }

TSimulation::TSimulation(TVostrel& model, TRunOptions options) : M(model), options_(std::move(options)) {}

TSimulation::~TSimulation() = default;

bool Execute(TVostrel& model, const TRunOptions& options, Vec1<float>& popSums, const TProgressEvent& progress) {
  TSimulation run(model, options);
  return run.Execute(popSums, progress);
}

bool TSimulation::Execute(Vec1<float>& popSums, const TProgressEvent& progress) {
  ResetFloatingPoint();
  M.InitializeResultDateTime();
  bool result = false;
  Running = true;
  // ---- control channel: the run is announced before the model is prepared ----
  bool announced = true;
  try {
    control_ = TControlChannel::ForRun(options_.Rpc, options_.RpcPipename, options_.RpcID,
                                       options_.RpcResponseTimeout, options_.RpcConnectTimeout);
    if (control_) announced = control_->StartSimulation(M);
  } catch (const std::exception& e) {
    ErrorMsg(std::string("Simulation Prep: ") + e.what());
    announced = false;
  }
  // ---- end control channel ----
  Display("Please wait...");
  try {
    if (popSums.size() < std::size_t(std::max(M.MaxDur, 0))) popSums.resize(std::size_t(M.MaxDur));
    popSums.fill(0.0f);
    if (announced && Prepare()) {
      RunReplications(popSums, progress);
      EndOfRun();
    }
    if (simulated_ || prepared_) {
      Release();
      result = true;
    }
  } catch (const EControlStop&) {  // control channel: refused, already reported
    result = false;
  } catch (const std::exception& e) {
    ErrorMsg(std::string("Simulation: ") + e.what());
    result = false;
  }
  raw_.reset();
  worker_.reset();
  results_.reset();
  Running = false;
  Display("");
  // ---- control channel: the end of the run, however it ended ----
  if (control_) control_->StopSimulation();
  control_.reset();
  // ---- end control channel ----
  return result;
}

bool TSimulation::Prepare() {
  // The user library must be usable before anything else is prepared.
  if (M.HasUserDefinedDensityDependence() && !ValidateUserLibraryForRun(M)) {
    M.State = StateType::NoData;
    return false;
  }

  Convert(M, M.Filename());
  if (M.State == StateType::NoData) {
    Complain("Error in input data");
    return false;
  }

  const int P = M.Pops, St = M.Stages();
  setup_ = TRunSetup{};
  setup_.Pops = P;
  setup_.Stages = St;
  setup_.MaxDur = M.MaxDur;
  setup_.MaxRep = M.MaxRep;
  setup_.Stochastic = M.MaxRep >= 1;
  setup_.DemogStochastic = setup_.Stochastic && M.Demog_Stoch;
  setup_.Override = M.Override;
  setup_.Constraints.resize(St, St, 0.0);
  setup_.StageExclude.resize(St, 0);
  setup_.StageBasisForDD.resize(St, 0);
  setup_.StageBreeding.resize(St, 0.0);
  for (int i = 1; i <= St; ++i) {
    setup_.StageExclude[i] = M.StProp[i].Exclude;
    setup_.StageBasisForDD[i] = M.StProp[i].BasisForDD;
    setup_.StageBreeding[i] = M.StProp[i].Breeding;
  }
  for (int k = 1; k <= M.SMats; ++k) CheckStage(M, k);
  setup_.averageMates = M.MatingSystem == MatingSystemType::Polygynous    ? M.FemalesPerMale
                        : M.MatingSystem == MatingSystemType::Polyandrous ? M.MalesPerFemale
                                                                          : 1.0;
  setup_.PopDDType.resize(P, DDType::Exponential);
  for (int m = 1; m <= P; ++m) setup_.PopDDType[m] = M.LocalDensityDependence(M.PopList.Items(m).DensDep);

  // Diagnostics before the run.
  ReportExcludedStages(M);
  if (!setup_.Stochastic) {
    counts_.potentialtruncDD = CountDensityDependenceTruncationOpportunities(M);
  } else {
    MatrixX matr(St, St, 0.0), sdMatr(St, St, 0.0);
    TPotentialTruncations t = CheckEnvStoch(M, setup_, matr, sdMatr);
    counts_.potentialtrunc01 = t.potentialtrunc01;
    counts_.potentialtrunc0only = t.potentialtrunc0only;
    counts_.potentialtruncDD = t.potentialtruncDD;
  }
  if (M.SexStructure == SexStructureType::TwoSexes) CheckSexStructure(M);
  if (St >= 2) {
    CheckConstraints(M);
    CheckInitN(M);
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
  setup_.StepSize = M.MaxDur >= 51 ? M.MaxDur / 51 + 1 : 1;
  M.StepSize = uint8_t(setup_.StepSize);
  setup_.RunSeed = SeedFromText(options_.RandSeed);

  Display("Checking migrations...");
  M.MigUsed = P >= 2 && CheckAllDispersal(M, true);

  Display("Checking correlations...");
  setup_.corrtype = setup_.Stochastic ? CHKCOR(M.Corr, M.Cor_Filled, P) : NOCORR;

  Display("Allocating memory...    ");
  results_ = std::make_unique<TResultAccumulator>();
  worker_ = std::make_unique<TSimWorker>(M, setup_, *results_);
  worker_->Allocate();

  if (M.InitializeSimulation()) {
    CallInitializeSimulation(M, worker_->userDDErrorCode);
    if (worker_->userDDErrorCode >= 1) {
      prepared_ = true;  // released as usual, nothing simulated, no message
      return false;
    }
  }

  if (!DensityDependenceAtStart()) {
    prepared_ = true;
    return false;
  }

  Display("Evaluating correlation structure ...");
  const bool catCorr = M.Cat1().CatType() == CatKind::CatCorr || M.Cat2().CatType() == CatKind::CatCorr;
  if (setup_.corrtype == MEDCORR || catCorr) {
    setup_.C.resize(P, 0.0);
    corrC(M.Corr, setup_.C, P);
  }

  ExecInit();

  if (!setup_.Override)
    for (int i = 1; i <= St; ++i)
      for (int j = 1; j <= St; ++j) setup_.Constraints[i][j] = M.ConstraintsMatrix.RCCells(i, j);
  CheckDensityDependenceConsistency();

  if (options_.RawDataOut) {
    raw_ = std::make_unique<TRawDataWriter>();
    if (!raw_->Open(options_.RawDataFilename, M)) {
      rawDataFailed_ = true;
      raw_.reset();
    }
  }

  Display(M.Title);
  for (const std::string* c : {&M.Comment1, &M.Comment2, &M.Comment3, &M.Comment4}) Display(*c);
  if (options_.Batch) Display("Batch run... File: " + M.Filename());
  if (setup_.Stochastic)
    Display("Stochastic simulation with " + std::to_string(M.MaxRep) + " replications and " +
            std::to_string(M.MaxDur) + " time steps");
  else
    Display("Deterministic simulation with " + std::to_string(M.MaxDur) + " time steps");
  return true;
}

bool TSimulation::DensityDependenceAtStart() {
  Display("Evaluating density dependence ...");
  const int P = M.Pops;
  int incompatible = 0, ignored = 0;
  MatrixX matr(M.Stages(), M.Stages(), 0.0);
  for (int m = 1; m <= P; ++m) {
    const DDType type = setup_.PopDDType[m];
    if (!IsScrambleOrContest(type)) continue;
    Display("for Pop." + std::to_string(m));
    TPopulation& pop = M.PopList.Items(m);
    int same = 0;
    for (int i = 1; i < m; ++i) {
      const TPopulation& o = M.PopList.Items(i);
      if ((setup_.PopDDType[i] == type || !M.PopSpecificDD()) && o.MaxR == pop.MaxR && o.Matrix == pop.Matrix &&
          o.RelFecStr == pop.RelFecStr && o.RelSurStr == pop.RelSurStr && o.Multiplier1 == pop.Multiplier1)
        same = i;
    }
    if (same > 0) {
      pop.R = M.PopList.Items(same).R;
    } else {
      MakePopMatr(M, M.StMat[pop.Matrix], matr, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec, pop.RelSur);
      pop.R = float(Multiplier(M, matr, true, M.Stages(), pop.R));
    }
    if (pop.R <= 0) incompatible = m;
    if (setup_.Stochastic) {
      for (int k = 1; k <= 2; ++k) {
        TCatastrophe& cat = M.Catastrophes(k);
        if (!cat.Effect().Contains(TCatastropheEffect::Vital)) continue;
        TCatastrophe& setting = cat.CatType() == CatKind::Whole ? cat : pop.Catastrophe(k);
        if (setting.GetProbSinceLast(1) > 0) {
          setting.SetIgnore(true);
          ++ignored;
        }
      }
    }
  }
  if (incompatible > 0) {
    M.PopIndex = incompatible;
    DisplayRunError("Stage matrix incompatible with density dependence (Pop " + std::to_string(incompatible) +
                    ").  See help file.");
    M.State = StateType::NoData;
    return false;
  }
  if (ignored > 0) {
    DisplayRunError("If density dependence type is scramble or contest, then");
    DisplayRunError("       catastrophes affecting vital rates are ignored.");
  }
  if (M.PoolVar && M.NegSurvCorr) {
    DisplayRunError("Negative corr for survival is not allowed if variances are pooled");
    M.NegSurvCorr = false;
  }
  return true;
}

void TSimulation::ExecInit() {
  Display("Initializing...");
  const int P = M.Pops, St = M.Stages();
  for (int m = 1; m <= P; ++m) {
    TPopulation& pop = M.PopList.Items(m);
    const DDType type = setup_.PopDDType[m];
    if (type == DDType::Exponential || type == DDType::ExAllee) {
      pop.RMigInc = 0;
      continue;
    }
    double sum = 0;
    for (int i = 1; i <= P; ++i) sum += M.RMig[i][m];
    pop.RMigInc = sum > 0 ? float(pop.RMigInc / sum) : 0.0f;
  }
  setup_.largeStMig = 1;
  for (int i = 1; i <= St; ++i) {
    float& v = M.StMig[1][i];
    v = std::clamp(v, 0.0f, 1.0f);
    if (v > M.StMig[1][setup_.largeStMig]) setup_.largeStMig = i;
  }
  setup_.LocThr.resize(P, 0);
  for (int m = 1; m <= P; ++m) {
    const std::string& text = M.PopList.Items(m).LocalThrStr;
    double v = InternalStrToFloatDef(text, 0);
    if (!text.empty() && IsInternalNumber(text) && v > 0 && v <= 2147483647.0)
      setup_.LocThr[m] = int32_t(std::min<int64_t>(RoundHalfEven(v), 2147483647));
  }
  setup_.ASApops = std::min(P, MaxASApops);
  results_->Start(P, St, M.MaxDur, std::max(M.MaxRep, 1), setup_.StepSize, setup_.ASApops);
  M.Replication = 0;
  M.ClearAverageStageAbundances();
  M.ASApops = setup_.ASApops;
}

void TSimulation::CheckDensityDependenceConsistency() {
  TSimWorker& w = *worker_;
  counts_.MaxDeviation = 0;
  bool inconsistent = false;
  w.TimeStep = 1;
  MatrixX matr(M.Stages(), M.Stages(), 0.0);
  for (int m = 1; m <= M.Pops; ++m) {
    ResetFloatingPoint();
    const TPopulation& pop = M.PopList.Items(m);
    MakePopMatr(M, M.StMat[pop.Matrix], matr, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec, pop.RelSur);
    double lambda0 = EValue(matr, M.Stages());
    w.ResetPopulation(m);
    for (int i = 1; i <= M.Stages(); ++i)
      for (int j = 1; j <= M.Stages(); ++j) w.CurrentConstraints[i][j] = setup_.Constraints[i][j];
    w.DensityDependence(m);
    double lambda1 = EValue(w.TMatr, M.Stages());
    double deviation = lambda0 <= 1e-6 ? std::fabs(lambda0 - lambda1) : std::fabs(lambda0 - lambda1) / lambda0;
    if (deviation > 0.1 && w.KcapT[m] > 0) inconsistent = true;
    counts_.MaxDeviation = std::max(counts_.MaxDeviation, deviation);
  }
  if (inconsistent)
    DisplayRunError("Density dependence may be inconsistent with the stage matrix (diff.=" +
                    FloatToStrFixed(100 * counts_.MaxDeviation, 3, 0, Regional().DecimalSeparator) +
                    "%).  See help file.");
}

void TSimulation::RunReplications(Vec1<float>& popSums, const TProgressEvent& progress) {
  TSimWorker& w = *worker_;
  w.PopSums = popSums.data();
  w.RawData = raw_.get();
  w.Control = control_.get();  // control channel: null without a control pipe
  w.Progress = [&](int rep, int step) { return progress ? progress(uint32_t(rep), uint32_t(step)) : true; };
  int replication = 0;
  do {
    ++replication;
    M.Replication = replication;
    w.RunReplication(replication);
    if (raw_ && raw_->Failed()) {
      rawDataFailed_ = true;
      raw_.reset();
      w.RawData = nullptr;
    }
  } while (replication < M.MaxRep && !w.interrupted);
  simulated_ = true;
}

void TSimulation::EndOfRun() {
  if (raw_) {
    raw_->Close();
    if (raw_->Failed()) rawDataFailed_ = true;
    raw_.reset();
  }
  Display("Please wait ..." + std::string(79, ' '));
  TSimWorker& w = *worker_;
  counts_.Draws = w.rng.Draws;
  counts_.roundoff = results_->Finish(M);
  if (w.Overflow) DisplayRunError("Overflow error.  See help file for details.");
  if (counts_.roundoff) DisplayRunError("Round-off error.  See help file for details.");
  M.DnLevel = setup_.DnLevel;
  M.UpLevel = setup_.UpLevel;
  M.State = StateType::SimResult;
  M.ResultDate = ShortDateWithYear4();
  M.ResultTime = TimeOfDayStr();
  ReportEndOfRunDiagnostics(M, w, counts_);
  Display("End of simulation.");
}

void TSimulation::Release() {
  if (M.FinalizeSimulation()) CallFinalizeSimulation(M);
  ResetFloatingPoint();
}

}  // namespace vostrel
