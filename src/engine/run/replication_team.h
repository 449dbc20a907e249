#pragma once
// TReplicationTeam: the worker threads of a run. Each lane has its own worker state
// (TSimWorker) and reporter, and all share the prepared model and the run's setup read-only.
// Blocks of kReplicationBlock replications are handed out in order to whichever lane is free;
// a lane that finishes a block waits for the block's turn, then passes on the block's messages
// and merges its results and diagnostics into the run's. So the run gathers exactly what one
// worker running the replications in order gathers, whatever the number of lanes.
//
// A stop (the progress callback, asked on the caller's thread) lets every lane finish the
// replication in progress; the run keeps the unbroken run of replications from its first one
// and drops the rest. An error in a replication ends the run as it would with one worker: the
// blocks before it are merged, the messages of its block up to the error are passed on, and
// the error is handed back to the caller; later blocks are dropped.
//
// The run's reporter is called by whichever lane merges a block, one lane at a time (under the
// team's lock); the progress callback only on the caller's thread.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
class TSimWorker;
class TRunReporter;
class TDeferredReporter;
struct TRunSetup;
struct TRunDiagnostics;
class TResultAccumulator;

class TReplicationTeam {
 public:
  // `lanes` worker states (at least 2), sized for the run; the caller's thread works the first.
  TReplicationTeam(const TVostrel& model, const TRunSetup& setup, int lanes);
  ~TReplicationTeam();
  TReplicationTeam(const TReplicationTeam&) = delete;
  TReplicationTeam& operator=(const TReplicationTeam&) = delete;

  int Lanes() const { return int(lanes_.size()); }

  struct TOutcome {
    int Last = 0;                // the last replication merged (first - 1: none)
    bool Stopped = false;        // the progress callback asked to stop
    std::exception_ptr Error;    // the error that ended the run, if any
  };
  // Runs replications first..last: `first` starts a block, `last` ends one or is the run's
  // last replication. The caller's lane writes its totals to `popSums` and asks `progress`
  // after every time step, with the replication that follows those merged.
  TOutcome Run(int first, int last, TResultAccumulator& results, TRunDiagnostics& diagnostics,
               TRunReporter& reporter, float* popSums, const std::function<bool(int, int)>& progress);

 private:
  struct TLane;
  // Works blocks until none is left; `taken`: a block already taken for the lane (or -1).
  void Work(TLane& lane, int taken);
  // Waits for block b's turn and merges it (or drops it once the run is closed).
  void Settle(TLane& lane, int block, int lastDone, int blockLast, std::exception_ptr error);

  std::vector<std::unique_ptr<TLane>> lanes_;

  // ---- the state of one Run ----
  int first_ = 0, last_ = 0, blocks_ = 0;
  TResultAccumulator* results_ = nullptr;
  TRunDiagnostics* diagnostics_ = nullptr;
  TRunReporter* reporter_ = nullptr;
  std::atomic<int> nextBlock_{0};
  std::atomic<bool> stop_{false};
  std::atomic<int> errorBlock_{0};  // the earliest block that failed (blocks_ when none)
  std::mutex mutex_;
  std::condition_variable turnChanged_;
  int turn_ = 0;          // the block to merge next (guarded by mutex_)
  bool closed_ = false;   // nothing more is merged (guarded by mutex_)
  TOutcome outcome_;      // guarded by mutex_
};

// The number of lanes for `requested` workers: 0 means one per core.
int WorkerCount(uint32_t requested);

}  // namespace vostrel
