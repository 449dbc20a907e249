#pragma once
// TSimWorker: the state of the replications one worker simulates, and the stage procedures
// of a time step. The driver (TSimulation) prepares the run once (TRunSetup) and hands the
// replications to its worker. The worker holds the prepared model read-only: its lookups never
// load a file or create a population (preparation loaded everything), and it writes only its
// own arrays and its result accumulator, so several workers can share one prepared model.
//
// The stages of one time step, in order (TimeStepOnce): the control channel's modifier,
// the time counters, catastrophe probabilities and regional catastrophes, environmental
// deviates, then for every population local catastrophes, the carrying capacity of the step,
// density dependence, environmental stochasticity, the stage transition with demographic
// stochasticity, constraints and ceiling; then management before dispersal, dispersal and
// catastrophe spread, management after dispersal, catastrophe counters, the time-step
// summary and the progress report.
//
// All arrays are sized once per run in Allocate() (the accumulator A by the driver, with the
// sizes of the run's); nothing is allocated per time step or per block of replications.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/accumulation/gathered_diagnostics.h"
#include "engine/random/random.h"
#include "engine/accumulation/result_accumulator.h"
#include "engine/run/run_setup.h"
#include "model/pop_man.h"
#include "model/rg_types.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
class TRunReporter;
class TRawDataWriter;
class TControlChannel;
struct TriFunctionType;

// Abundances of this size or more are stored as kAbundanceCap and set the overflow flag.
inline constexpr double kAbundanceLimit = 2147480000.0;
inline constexpr int32_t kAbundanceCap = 2147479999;
inline constexpr float kKCapCap = 2147479936.0f;

class TSimWorker {
 public:
  // Warnings of the replications go to `reporter` (not owned, the run's).
  TSimWorker(const TVostrel& model, const TRunSetup& setup, TRunReporter& reporter);

  // Sizes every working array for the run.
  void Allocate();
  // One replication, numbered `replication` (1-based). `progress` is asked after every time
  // step whether to go on; false sets `interrupted` (the replication still runs to its end).
  void RunReplication(int replication);

  // ---- hooks set by the driver ----
  std::function<bool(int replication, int timeStep)> Progress;  // false: stop after this replication
  TRawDataWriter* RawData = nullptr;                            // not owned; null: no raw data
  float* PopSums = nullptr;                                     // total per time step of this replication
  TControlChannel* Control = nullptr;  // not owned; null: no control pipe (a refusal throws EControlStop)

  // ---- stage procedures (public for tests and for the driver's checks before the run) ----
  void DensityDependence(int m);
  void EnvStoch(int m);
  void ConsistencyCheck(bool report);
  void StageTransition(int m);
  void ApplyConstraintLimits(int m);  // time-step sub-step 12
  void StoreNewAbundances(int m);     // time-step sub-step 13
  void RecomputeTotals();             // Nwhat from the stage abundances
  void Ceiling(int m);
  void CarryingCapacityOfStep(int m);
  void TimeSumm();
  void ReplSumm();
  // Sets Nst, Nwhat and KcapT of population m to its initial state (replication start).
  void ResetPopulation(int m);

  // ---- catastrophes, dispersal and management (their own source files) ----
  // Time since the last catastrophe with the effect, or TimeStep when no catastrophe has it.
  int TimeSCat(TCatastropheEffect effect, int m) const;
  void StartReplicationCatastrophes();
  void LocalCatastropheProbabilities();
  void DrawRegionalCatastrophes();
  void RegionalAbundanceEffect();
  void LocalAbundanceEffect(int m);          // also draws randomCat1[m], randomCat2[m]
  void CarryingCapacityCatastrophe(int m);
  void VitalRateCatastrophe(int m);          // inside EnvStoch
  void PrepareDispersalSpread();            // before dispersal: carried spread starts at 0
  void CatastropheSpreadAfterDispersal();
  void CatastropheCounters();
  bool CarCapCatastropheStruck(int m) const;
  void ManagementActions(PopManTimeKind when);
  void Migrate();

  // ---- catastrophes, dispersal and management: their inner procedures ----
  // (catastrophe_sim.cpp, dispersal.cpp, management_sim.cpp)
  // Catastrophe k (1 or 2) strikes population m in this time step; never in a deterministic run.
  bool CatastropheStrikes(int k, int m);
  static double CompoundProb(double p1, double p2);
  // Probability that a catastrophe in population i spreads to j by vector f.
  double VectorProb(int i, int j, const TriFunctionType& f) const;
  void UpdateVectorSpreadCatProb(int m);
  void UpdateDispCarriedCatProb(int m);  // after the dispersers from m are final (Nmig)
  double DispCatMult(int m);             // multiplier of the dispersal rates from m
  void Management(const TPopMan& pm);
  // Estimated abundance of N individuals with the estimation error (CVerror) for `deviate`.
  int32_t EstAbund(double N, double deviate) const;
  // Quantity of action pm for a population and stage (-1: the action's stages) under its
  // condition, using the action's estimation deviate NormDev.
  int32_t CondQuantityN(const TPopMan& pm, int pop, int stage) const;
  double CondQuantityProp(const TPopMan& pm, int pop, int stage) const;
  double NormDev = 0;  // estimation deviate of the management action in progress

  // Caps an abundance (or a sum of abundances) and sets the overflow flag.
  int32_t CapAbundance(double value) {
    if (value >= kAbundanceLimit) {
      Diag.Overflow = true;
      return kAbundanceCap;
    }
    return int32_t(value);
  }
  int32_t RoundAbundance(double value);  // nearest, halves to even, capped

  // ---- state of the replication in progress ----
  const TVostrel& M;
  const TRunSetup& S;
  TRunReporter& Reporter;
  TResultAccumulator A;  // the results of the replications since the last MergeBlockInto
  TRandomGenerator rng;

  int Replication = 0;
  int TimeStep = 0;
  bool interrupted = false;  // stop after the replication in progress
  bool jump = false;         // the whole metapopulation is extinct: end this replication

  Mat1<int32_t> Nst;   // population x stage abundances
  Vec1<int32_t> Nwhat; // population totals
  Vec1<int32_t> Newst; // per stage
  Mat1<int32_t> Nmig;  // Stages x max(Stages, Pops)
  Mat1<int32_t> Arrive, Depart;  // Stages x Pops
  Vec1<float> KcapT;   // carrying capacity of the step
  Vec1<float> KCap;    // per replication: the population's capacity (a catastrophe may lower it)
  Vec1<double> TempArray, Rt1, Rt2, Rt3, Rt4, Rt5;
  Vec1<float> LocalCat1Pr, LocalCat2Pr;
  Vec1<uint32_t> TimeSCat1, TimeSCat2;
  Vec1<uint32_t> YrBelowThr, CurrYrBelowThr, Occ;
  Vec1<double> randomCat1, randomCat2;
  Vec1<uint8_t> Cat1Occurred, Cat2Occurred;
  bool RegionalCat1Occurred = false, RegionalCat2Occurred = false;
  double globalcat1 = 0, globalcat2 = 0;
  bool initKcap = false;
  Mat1<double> TMatr, TSDMatr;       // the current population's matrix and its st. devs.
  Mat1<double> CurrentConstraints;   // constraints in force (ConsistencyCheck may adjust)

  // ---- per-replication bookkeeping of the results ----
  double Ntot = 0, oldNtot = 0;
  bool dncrossed = false, upcrossed = false;
  double Tmin = 0, Tmax = 0, Hmin = 0, WharvR = 0, WharvT = 0;

  // ---- diagnostics gathered since the last MergeBlockInto ----
  TRunDiagnostics Diag;

  // Merges what the worker gathered since the last call into `results` (started with the same
  // sizes) and `diagnostics`, after what they hold, and starts gathering afresh. The driver
  // calls it at the end of every block of replications. Allocates nothing.
  void MergeBlockInto(TResultAccumulator& results, TRunDiagnostics& diagnostics);
  // Forgets what the worker gathered since the last MergeBlockInto (a block the run drops).
  void DiscardBlock();

 private:
  void StartReplication();
  void TimeStepOnce();
  uint64_t replicationFirstDraw = 0;  // rng.Draws when the replication in progress started
  void PopulationStep(int m);

 public:
  // Rt1..Rt5 of the time step for all populations (environmental stochasticity).
  void DrawEnvironmentalDeviates();
  // Density multiplier applied to TMatr according to DDacting (c = CurrentConstraints cell).
  void ScaleByDensity(double lMult, DDactionType acting);
  // The abundance that drives density dependence (DDBasis), from Nst[m] / Nwhat[m].
  double DDBasisAbundance(int m) const;

  // ---- density dependence (user_density_dependence.cpp) ----
 private:
  // Density dependence computed by the user library: TMatr rewritten for population m.
  void UserDefinedDensityDependence(int m);
};

}  // namespace vostrel
