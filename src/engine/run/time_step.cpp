// The replication and time-step loops of a worker, in their fixed order.

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "control/control_channel.h"
#include "engine/random/random_seed.h"
#include "engine/run/sim_worker.h"
#include "model/vostrel.h"
#include "util/strutil.h"
#include "util/floating_point.h"

namespace vostrel {

TSimWorker::TSimWorker(const TVostrel& model, const TRunSetup& setup, TRunReporter& reporter)
    : M(model), S(setup), Reporter(reporter) {
  rng.Reporter = &reporter;
}

void TSimWorker::MergeBlockInto(TResultAccumulator& results, TRunDiagnostics& diagnostics) {
  results.Merge(A);
  A.Clear();
  Diag.Draws = rng.Draws;
  rng.Draws = 0;
  diagnostics.Merge(Diag);
  Diag.ClearGathered();
}

void TSimWorker::DiscardBlock() {
  A.Clear();
  rng.Draws = 0;
  Diag.ClearGathered();
}

void TSimWorker::Allocate() {
  const int P = S.Pops, St = S.Stages;
  Nst.resize(P, St, 0);
  Nwhat.resize(P, 0);
  Newst.resize(St, 0);
  Nmig.resize(St, std::max(St, P), 0);
  Arrive.resize(St, P, 0);
  Depart.resize(St, P, 0);
  KcapT.resize(P, 0.0f);
  KCap.resize(P, 0.0f);
  for (Vec1<double>* v : {&TempArray, &Rt1, &Rt2, &Rt3, &Rt4, &Rt5}) v->resize(P, 0.0);
  LocalCat1Pr.resize(P, 0.0f);
  LocalCat2Pr.resize(P, 0.0f);
  TimeSCat1.resize(P, 0);
  TimeSCat2.resize(P, 0);
  YrBelowThr.resize(P, 0);
  CurrYrBelowThr.resize(P, 0);
  Occ.resize(P, 0);
  randomCat1.resize(P, 0.0);
  randomCat2.resize(P, 0.0);
  Cat1Occurred.resize(P, 0);
  Cat2Occurred.resize(P, 0);
  TMatr.resize(St, St, 0.0);
  TSDMatr.resize(St, St, 0.0);
  CurrentConstraints.resize(St, St, 0.0);
}

void TSimWorker::ResetPopulation(int m) {
  const TPopulation& pop = M.PopList.Item(m);
  Nwhat[m] = pop.InitN;
  for (int i = 1; i <= S.Stages; ++i) Nst[m][i] = RoundAbundance(M.StInit[m][i]);
  KCap[m] = pop.KCap;
  KcapT[m] = KCap[m];
}

void TSimWorker::StartReplication() {
  // Also in a deterministic run: management still draws (estimation error, removal from all stages).
  rng.SetSeed(ReplicationSeed(S.RunSeed, uint32_t(Replication), uint32_t(std::max(S.MaxRep, 1))));
  replicationFirstDraw = rng.Draws;
  Ntot = 0;
  for (int m = 1; m <= S.Pops; ++m) {
    ResetPopulation(m);
    Occ[m] = YrBelowThr[m] = CurrYrBelowThr[m] = 0;
    const TPopulation& pop = M.PopList.Item(m);
    if (pop.Sum) {
      Ntot += pop.InitN;
      for (int i = 1; i <= S.Stages; ++i)
        if (S.StageExclude[i]) Ntot -= Nst[m][i];
    }
  }
  StartReplicationCatastrophes();
  initKcap = false;
  dncrossed = upcrossed = false;
  Tmin = Hmin = 1.7e38;
  Tmax = WharvR = 0;
  jump = false;
}

void TSimWorker::RunReplication(int replication) {
  Replication = replication;
  StartReplication();
  // ---- control channel: the state at time 0 ----
  if (Control && !Control->ReportInitialState(Nst, Nwhat, KcapT, TMatr)) throw EControlStop{};
  for (TimeStep = 1; TimeStep <= S.MaxDur; ++TimeStep) {
    TimeStepOnce();
    if (jump) break;
  }
  if (TimeStep > S.MaxDur) TimeStep = S.MaxDur;
  if (rng.Overflow) Diag.Overflow = true;
  const uint64_t drawn = rng.Draws - replicationFirstDraw;
  Diag.MostDraws = std::max(Diag.MostDraws, drawn);
  if (drawn > S.StreamBlock) ++Diag.BeyondBlock;
  ReplSumm();
}

void TSimWorker::TimeStepOnce() {
  ResetFloatingPoint();

  // ---- control channel: the modifier of this step ----
  if (Control && !Control->StartTimeStep()) throw EControlStop{};

  // Time counters of the catastrophes.
  for (int m = 1; m <= S.Pops; ++m) {
    ++TimeSCat1[m];
    ++TimeSCat2[m];
    Cat1Occurred[m] = Cat2Occurred[m] = 0;
  }
  RegionalCat1Occurred = RegionalCat2Occurred = false;

  // Catastrophe probabilities and regional catastrophes.
  LocalCatastropheProbabilities();
  WharvT = 0;
  DrawRegionalCatastrophes();
  RegionalAbundanceEffect();

  // Environmental deviates of all populations.
  DrawEnvironmentalDeviates();

  // Every population in index order.
  for (int m = 1; m <= S.Pops; ++m) PopulationStep(m);

  // Management before dispersal, dispersal and catastrophe spread, management after.
  if (M.PopManUsed) {
    ManagementActions(PopManTimeKind::BefMig);
    RecomputeTotals();
  }
  PrepareDispersalSpread();
  if (M.MigUsed) Migrate();
  CatastropheSpreadAfterDispersal();
  if (M.PopManUsed) {
    ManagementActions(PopManTimeKind::AfterMig);
    RecomputeTotals();
  }

  CatastropheCounters();

  // Results of the step and progress.
  TimeSumm();
  if (PopSums) {
    if (TimeStep == 1) PopSums[0] = float(oldNtot);
    PopSums[TimeStep] = float(Ntot);
  }
  if (!interrupted && Progress) interrupted = !Progress(Replication, TimeStep);
  ResetFloatingPoint();

  // ---- control channel: the state after the step ----
  if (Control && !Control->ReportEndOfStep(TimeStep, Nst, Nwhat)) throw EControlStop{};
}

void TSimWorker::PopulationStep(int m) {
  const DDType type = S.PopDDType[m];
  LocalAbundanceEffect(m);
  if (Nwhat[m] < 1) Nwhat[m] = 0;
  CarryingCapacityCatastrophe(m);
  CarryingCapacityOfStep(m);
  if (!S.Override)
    for (int i = 1; i <= S.Stages; ++i)
      for (int j = 1; j <= S.Stages; ++j) CurrentConstraints[i][j] = S.Constraints[i][j];
  DensityDependence(m);
  if (Control) Control->MatrixAfterDensityDependence(m, TMatr);  // control channel
  if (S.Stochastic) EnvStoch(m);
  if (Control) Control->MatrixAfterEnvStoch(m, TMatr);  // control channel
  StageTransition(m);
  if (!S.Override) ApplyConstraintLimits(m);
  StoreNewAbundances(m);
  if (type == DDType::Ceiling || type == DDType::CeAllee) Ceiling(m);
}

void TSimWorker::CarryingCapacityOfStep(int m) {
  const TPopulation& pop = M.PopList.Item(m);
  int jj = TimeSCat(TCatastropheEffect::CarCap, m);
  if (CarCapCatastropheStruck(m)) jj = 1;
  else if (jj != TimeStep) jj = std::min(jj + 1, M.MaxMaxDur());
  double k;
  if (pop.KCapFileNo != 0) {
    k = M.KCapData.Items(pop.KCapFileNo).GetTimeStageValue(uint32_t(jj), uint32_t(std::max(Replication, 1)));
  } else {
    k = double(KCap[m]) + double(pop.KChange) * (jj - 1);
  }
  if (k > 0) k += double(pop.KSD) * Rt3[m];
  if (Control) Control->CarryingCapacity(m, k);  // control channel: the modifier's capacity
  if (k < 0) k = 0;
  if (k >= kAbundanceLimit) {
    KcapT[m] = kKCapCap;
    Diag.Overflow = true;
  } else {
    KcapT[m] = float(k);
  }
}

void TSimWorker::ApplyConstraintLimits(int m) {
  for (int j = 1; j <= S.Stages; ++j) {
    double T = 0;
    for (int i = 1; i <= S.Stages; ++i)
      if (CurrentConstraints[i][j] >= 0.9999) T += Nmig[i][j];
    T = CapAbundance(T);
    if (T > 0 && double(Nst[m][j]) < double(RoundHalfEven(T))) {
      for (int i = 1; i <= S.Stages; ++i)
        if (CurrentConstraints[i][j] >= 0.9999) Nmig[i][j] = RoundAbundance(Nst[m][j] / T * Nmig[i][j]);
    }
  }
}

void TSimWorker::StoreNewAbundances(int m) {
  double total = 0;
  for (int i = 1; i <= S.Stages; ++i) {
    double sum = 0;
    for (int j = 1; j <= S.Stages; ++j) sum += Nmig[i][j];
    Newst[i] = CapAbundance(sum);
  }
  for (int i = 1; i <= S.Stages; ++i) {
    Nst[m][i] = Newst[i];
    total += Newst[i];
  }
  Nwhat[m] = CapAbundance(total);
}

void TSimWorker::RecomputeTotals() {
  for (int m = 1; m <= S.Pops; ++m) {
    double total = 0;
    for (int i = 1; i <= S.Stages; ++i) total += Nst[m][i];
    Nwhat[m] = CapAbundance(total);
  }
}

}  // namespace vostrel
