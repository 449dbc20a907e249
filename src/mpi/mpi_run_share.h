#pragma once
// TMpiRunShare: a run's blocks of replications divided among the ranks of an MPI job, block b
// on rank b mod K. Rank 0 collects: it receives every other rank's blocks in block order and
// merges them with its own, so its results equal those of a run in one process; it alone
// writes files. The other ranks send each block as it is done (results, diagnostics and
// messages, as bytes) and write nothing. A rank whose run fails sends the failure of its block
// in progress, with its messages, and sends nothing more for that run.
//
// Commands: before each run rank 0 broadcasts what to simulate (TBatchRunInput and the seed);
// after its last run, that no run follows.

#include <mpi.h>

#include <string>
#include <vector>

#include "batch/batch_driver.h"
#include "engine/run/run_share.h"

namespace vostrel {

class TMpiRunShare final : public TRunShare {
 public:
  TMpiRunShare(int rank, int ranks, int blocks);

  bool Collects() const override { return rank_ == 0; }
  bool Simulates(int block) const override { return block % ranks_ == rank_; }
  void Send(int block, const TSimWorker& worker, const TDeferredReporter& messages, bool failed) override;
  bool Receive(int block, TSimWorker& worker, TDeferredReporter& messages) override;

  // Rank 0, after the run however it ended: receives what the other ranks still send for it,
  // so no rank is left waiting.
  void Drain();
  // Not collecting: the run could not be prepared here; tells rank 0 (the failure of this
  // rank's first block) with the messages of the preparation.
  void SendPreparationFailure(TDeferredReporter& messages);

 private:
  std::string ReceiveFrom(int source);
  int rank_, ranks_, blocks_;
  std::vector<int> received_;  // blocks received from each rank
  std::vector<bool> failed_;   // the rank reported a failure
};

// The broadcast command of rank 0: a run (its input and seed text) or the end of the runs.
struct TMpiRunCommand {
  bool Run = false;
  bool Alone = false;  // the run needs one sequence of calls: rank 0 runs it alone
  int Blocks = 0;      // blocks of replications of the run
  TBatchRunInput Input;
  std::string Seed;
};
void BroadcastCommand(TMpiRunCommand& command);  // rank 0 sends it, the others receive it

}  // namespace vostrel
