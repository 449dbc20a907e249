#pragma once
// TRunShare: one process's part of a run spread over several processes (the ranks of a job
// over machines). Every process prepares the same run with the same seed; the blocks of
// replications are divided among the processes. The collecting process (Collects()) gathers
// every block in block order: its own it simulates, the others it receives already simulated,
// so its results equal those of a run in one process. The other processes send each block
// they simulated, with its diagnostics and messages, and keep no results.
//
// The transport is the implementer's (MPI in the program vostrel-mpi); the engine knows none.

#include <stdexcept>
#include <string>

namespace vostrel {

class TSimWorker;
class TDeferredReporter;
class TResultAccumulator;
struct TRunDiagnostics;

// A block simulated elsewhere ended the run with an error, already reported.
struct ERunEndedElsewhere : std::runtime_error {
  ERunEndedElsewhere() : std::runtime_error("the run ended in another process") {}
};

class TRunShare {
 public:
  virtual ~TRunShare() = default;
  // True for the process that gathers the run's results.
  virtual bool Collects() const = 0;
  // Whether this process simulates block `block` (0-based).
  virtual bool Simulates(int block) const = 0;
  // Not collecting: the block this process just simulated (in `worker`'s accumulator and
  // diagnostics, with its messages in `messages`), or, with `failed`, the block whose
  // simulation ended with an error (its messages end with the error).
  virtual void Send(int block, const TSimWorker& worker, const TDeferredReporter& messages, bool failed) = 0;
  // Collecting: block `block` from the process that simulated it, into `worker`'s
  // accumulator and diagnostics (cleared) and `messages`. False when that block failed.
  virtual bool Receive(int block, TSimWorker& worker, TDeferredReporter& messages) = 0;
};

}  // namespace vostrel
