#pragma once
// The simulation driver. TSimulation is one run of a model, advanced by its caller in three
// steps: Prepare (the model is prepared, the run fixes what it needs in TRunSetup and gives
// the diagnostics before the first replication), RunReplications (any number of calls, each
// running the next replications through the run's worker, TSimWorker), and Finish (the
// accumulated sums become the results stored in the model, with the run's diagnostics). The
// batch and the simulation window advance the same run object; Execute does all three steps.
//
// The state of a run lives in its run object: the setup, the worker, the results and
// diagnostics gathered so far, the raw data file and the control channel. The model is
// written by Prepare and Finish only; between them the worker reads it read-only.
//
// Replications are gathered in fixed blocks of kReplicationBlock: the worker's block of
// results and diagnostics is merged into the run's, in block order, at the end of every
// block, so the results do not depend on how the blocks are shared among workers. With
// several workers (TRunOptions::Workers) whole blocks go to a team of worker threads
// (engine/replication_team.h); the rest runs on the run's own worker.
//
// A run never calls a user interface: progress goes to the caller's callback, every message
// to the reporter of its options (util/run_reporter.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/accumulation/gathered_diagnostics.h"
#include "engine/accumulation/result_accumulator.h"
#include "engine/run/density_dependence_function.h"
#include "engine/run/run_setup.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
class TSimWorker;
class TRawDataWriter;
class TRpcControl;
class TControlChannel;
class TRunReporter;
class TReplicationTeam;
class TRunShare;

// Called after every time step with (replication, time step); returning false stops the run
// after the replication in progress.
using TProgressEvent = std::function<bool(uint32_t replication, uint32_t timeStep)>;

// Replications gathered and merged together. Small enough that a run of a hundred
// replications still has blocks for several workers, large enough that merging a block costs
// little beside simulating it. Changing it changes the last digits of some results.
inline constexpr int kReplicationBlock = 16;

// The options of a run that come from the configuration, and where its messages go.
struct TRunOptions {
  std::string RandSeed = "0";    // "0" or empty: from the clock
  bool RawDataOut = false;       // write the raw data file
  std::string RawDataFilename;   // its name
  // When not empty, the folder the raw data file lies below: it is opened without following a
  // symbolic link in any folder between this one and the file.
  std::string RawDataFolder;
  bool Batch = false;            // a batch run (status lines name the file)
  // Threads simulating replications; 0: one per core. Runs that need one sequence of calls
  // (a control channel, a user library, the raw data file) use one whatever is asked; so do
  // calls of RunReplications that run less than a whole block.
  uint32_t Workers = 1;
  // The part of a run spread over several processes that this process does (not owned); null:
  // the whole run. A process that does not collect must report to a TDeferredReporter.
  TRunShare* Share = nullptr;
  // Receives the run's status texts, run warnings, messages and questions. Not owned; it must
  // outlive the run. Null: DefaultRunReporter().
  TRunReporter* Reporter = nullptr;
  // Density dependence computed by the caller's functions for the populations they name (the
  // run then uses one worker and needs no user library for them).
  TDensityDependenceFunctions DensityFunctions;

  // ---- control channel (external modifier program) ----
  // Coupled through `Rpc` when given (not owned: the program's long-lived client, whose
  // request ids run on across runs); else through a client of the run's own when RpcPipename
  // is not empty; else the run is not coupled.
  TRpcControl* Rpc = nullptr;
  std::string RpcPipename;
  uint32_t RpcID = 0;
  uint32_t RpcConnectTimeout = 10, RpcResponseTimeout = 10;  // seconds
  // ---- end control channel ----
};

// What the run counted before its first replication, for the warnings at its end.
struct TRunCounts {
  int32_t potentialtrunc01 = 0, potentialtrunc0only = 0, potentialtruncDD = 0;
  double MaxDeviation = 0;
  bool roundoff = false;
};

// Where a run stands. Observers (the simulation window, a runner sharing replications among
// workers) read it between steps.
enum class TRunStage {
  Created,      // nothing done yet: Prepare is next
  Prepared,     // the model is prepared: replications may run
  Replicating,  // some replications ran: more may run, or Finish
  Ended,        // finished, or ended early by preparation, a refusal or an error
};
const char* RunStageName(TRunStage stage);

class TSimulation {
 public:
  TSimulation(TVostrel& model, TRunOptions options);
  ~TSimulation();
  TSimulation(const TSimulation&) = delete;
  TSimulation& operator=(const TSimulation&) = delete;

  // ---- the steps, in this order ----
  // Announces the run to the control channel, prepares the model and the run. True when
  // replications may run (Prepared); false when the run has ended already (Ended; Result()
  // tells whether it ended as a finished run does, after the early ends that still release).
  bool Prepare();
  // Runs the replications from `first` (the one after the last replication run) to `last`
  // (at most Replications()) in order. popSums[0..MaxDur] receives the total at time 0 and
  // after every time step of the replication in progress; it is cleared when replication 1
  // starts. True while the run can go on; false when it was stopped (the progress callback or
  // the user library) or ended by an error (Ended).
  bool RunReplications(int first, int last, Vec1<float>& popSums, const TProgressEvent& progress);
  // Ends the run after its replications: the results and run warnings, the release of the
  // run. Returns Result(). After an early end it returns Result() at once.
  bool Finish();

  // Prepare, every replication, Finish. True when the run reached its end.
  bool Execute(Vec1<float>& popSums, const TProgressEvent& progress);

  TRunStage Stage() const { return stage_; }
  int Replications() const { return setup_.MaxRep >= 1 ? setup_.MaxRep : 1; }  // known once prepared
  int ReplicationsDone() const { return replicationsDone_; }
  // The progress callback or the user library asked to stop: no further replication starts.
  bool Stopped() const { return stopped_; }
  bool Result() const { return result_; }

  const TRunSetup& Setup() const { return setup_; }
  const TRunCounts& Counts() const { return counts_; }
  // What the replications gathered, up to the last full block (all of it after Finish).
  const TResultAccumulator& Results() const { return results_; }
  const TRunDiagnostics& Diagnostics() const { return diagnostics_; }
  const TSimWorker* Worker() const { return worker_.get(); }
  // The raw data file could not be created or written: no further run may write one.
  bool RawDataFailed() const { return rawDataFailed_; }

 private:
  // How preparation ended: ready for the replications; failed; or ended early with nothing to
  // simulate, released as a finished run is (an incompatible density dependence, an error
  // code of the user library's initialization).
  enum class TPrepareOutcome { Ready, Failed, Released };
  TPrepareOutcome PrepareRun();  // preparation steps up to the replications
  bool DensityDependenceAtStart();
  void ExecInit();
  void CheckDensityDependenceConsistency();
  void RunReplication(int replication);
  // Workers the replications may use: one when the run needs one sequence of calls.
  int UsableWorkers() const;
  // The model's user library is called: some population has no function of the caller.
  bool NeedsUserLibrary() const;
  // Runs the whole blocks from `first` (a block start) to `last` on the team; false when
  // the team stopped early.
  bool RunOnTeam(int first, int last, Vec1<float>& popSums, const TProgressEvent& progress);
  // The blocks of replications first..last of a run spread over processes (engine/run_share.h).
  void RunShared(int first, int last);
  void EndOfRun();
  void Release();
  // Runs a step; an error ends the run (reported as "Simulation: ..."), a refusal of the
  // control channel ends it silently; an EAbort ends it and passes on.
  template <class Step>
  bool Guarded(Step step);
  // Releases what the run holds, whatever way it ended; afterwards the stage is Ended.
  void End(bool result);

  TVostrel& M;
  TRunOptions options_;
  TRunReporter& reporter_;
  TRunStage stage_ = TRunStage::Created;
  bool result_ = false;
  TRunSetup setup_;
  TRunCounts counts_;
  TRunDiagnostics diagnostics_;
  TResultAccumulator results_;
  std::unique_ptr<TSimWorker> worker_;
  std::unique_ptr<TReplicationTeam> team_;  // worker threads, made when first needed
  std::unique_ptr<TRawDataWriter> raw_;
  std::unique_ptr<TControlChannel> control_;  // control channel: null without a control pipe
  int replicationsDone_ = 0;
  bool stopped_ = false;
  bool running_ = false;  // counted in SimulationRunning
  bool rawDataFailed_ = false;
};

// Convenience: one run of the model with the given options.
bool Execute(TVostrel& model, const TRunOptions& options, Vec1<float>& popSums, const TProgressEvent& progress);

// True while a run is in progress (other parts of the program must not edit the model).
bool SimulationRunning();

}  // namespace vostrel
