#pragma once
// The simulation driver: Execute runs one complete simulation of a model. It prepares the
// model, fixes what the run needs (TRunSetup), runs the replications through a worker
// (TSimWorker), turns the accumulated sums into results stored in the model, and gives the
// run's diagnostics. It never calls a user interface: progress goes to the caller's callback,
// messages to the reporting routines (run warnings through DisplayRunError).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/run_setup.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
class TSimWorker;
class TResultAccumulator;
class TRawDataWriter;
class TRpcControl;
class TControlChannel;

// Called after every time step with (replication, time step); returning false stops the run
// after the replication in progress.
using TProgressEvent = std::function<bool(uint32_t replication, uint32_t timeStep)>;

// The options of a run that come from the configuration.
struct TRunOptions {
  std::string RandSeed = "0";    // "0" or empty: from the clock
  bool RawDataOut = false;       // write the raw data file
  std::string RawDataFilename;   // its name
  bool Batch = false;            // a batch run (status lines name the file)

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

// What a run counted, for the warnings at its end and for tests.
struct TRunCounts {
  int32_t potentialtrunc01 = 0, potentialtrunc0only = 0, potentialtruncDD = 0;
  double MaxDeviation = 0;
  bool roundoff = false;
  uint64_t Draws = 0;  // uniform random numbers drawn by the replications
};

class TSimulation {
 public:
  TSimulation(TVostrel& model, TRunOptions options);
  ~TSimulation();
  TSimulation(const TSimulation&) = delete;
  TSimulation& operator=(const TSimulation&) = delete;

  // Runs the simulation. popSums[0..MaxDur] receives the total at time 0 and after every time
  // step of the replication in progress. True when the run reached its end.
  bool Execute(Vec1<float>& popSums, const TProgressEvent& progress);

  const TRunSetup& Setup() const { return setup_; }
  const TRunCounts& Counts() const { return counts_; }
  const TSimWorker* Worker() const { return worker_.get(); }
  // The raw data file could not be created or written: no further run may write one.
  bool RawDataFailed() const { return rawDataFailed_; }

 private:
  bool Prepare();                 // preparation steps up to the replications
  bool DensityDependenceAtStart();
  void ExecInit();
  void RunReplications(Vec1<float>& popSums, const TProgressEvent& progress);
  void CheckDensityDependenceConsistency();
  void EndOfRun();
  void Release();

  TVostrel& M;
  TRunOptions options_;
  TRunSetup setup_;
  TRunCounts counts_;
  std::unique_ptr<TResultAccumulator> results_;
  std::unique_ptr<TSimWorker> worker_;
  std::unique_ptr<TRawDataWriter> raw_;
  std::unique_ptr<TControlChannel> control_;  // control channel: null without a control pipe
  bool prepared_ = false;   // preparation ended early but the run is released as usual
  bool simulated_ = false;  // the replications ran
  bool rawDataFailed_ = false;
};

// Convenience: one run of the model with the given options.
bool Execute(TVostrel& model, const TRunOptions& options, Vec1<float>& popSums, const TProgressEvent& progress);

// True while a run is in progress (other parts of the program must not edit the model).
bool SimulationRunning();

}  // namespace vostrel
