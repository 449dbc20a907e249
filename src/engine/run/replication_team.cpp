#include "engine/run/replication_team.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "engine/run/deferred_reporter.h"
#include "engine/run/run_setup.h"
#include "engine/run/sim_worker.h"
#include "engine/run/simulation.h"

namespace vostrel {

struct TReplicationTeam::TLane {
  TLane(const TVostrel& model, const TRunSetup& setup) : worker(model, setup, reporter) {}
  TDeferredReporter reporter;
  TSimWorker worker;
  Vec1<float> popSums;
  bool caller = false;  // worked by the caller's thread: asks the progress callback
};

int WorkerCount(uint32_t requested) {
  if (requested >= 1) return int(std::min<uint32_t>(requested, 1024));
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

TReplicationTeam::TReplicationTeam(const TVostrel& model, const TRunSetup& setup, int lanes) {
  for (int i = 0; i < lanes; ++i) {
    auto lane = std::make_unique<TLane>(model, setup);
    lane->worker.Allocate();
    lane->worker.A.Start(setup.Pops, setup.Stages, setup.MaxDur, std::max(setup.MaxRep, 1), setup.StepSize,
                         setup.ASApops);
    lane->popSums.resize(std::size_t(std::max(setup.MaxDur, 1)), 0.0f);
    lanes_.push_back(std::move(lane));
  }
  lanes_.front()->caller = true;
}

TReplicationTeam::~TReplicationTeam() = default;

TReplicationTeam::TOutcome TReplicationTeam::Run(int first, int last, TResultAccumulator& results,
                                                 TRunDiagnostics& diagnostics, TRunReporter& reporter, float* popSums,
                                                 const std::function<bool(int, int)>& progress) {
  first_ = first;
  last_ = last;
  blocks_ = (last - first) / kReplicationBlock + 1;
  results_ = &results;
  diagnostics_ = &diagnostics;
  reporter_ = &reporter;
  nextBlock_ = 0;
  stop_ = false;
  errorBlock_ = blocks_;
  turn_ = 0;
  closed_ = false;
  outcome_ = TOutcome{first - 1, false, nullptr};

  for (auto& lane : lanes_) {
    TSimWorker& w = lane->worker;
    w.interrupted = false;
    w.PopSums = lane->caller ? popSums : lane->popSums.data();
    if (lane->caller) {
      w.Progress = [this, &progress](int, int step) {
        int next;
        {
          std::lock_guard lock(mutex_);
          next = std::min(outcome_.Last + 1, last_);
        }
        if (progress && !progress(next, step)) stop_ = true;
        return !stop_;
      };
    } else {
      w.Progress = [this](int, int) { return !stop_; };
    }
  }

  // The caller's lane takes the first block, so a stop asked at its first time step ends the run
  // where a one-worker run ends.
  const int callerBlock = nextBlock_.fetch_add(1);
  std::vector<std::thread> threads;
  threads.reserve(lanes_.size() - 1);
  for (std::size_t i = 1; i < lanes_.size(); ++i) {
    try {
      threads.emplace_back([this, i] { Work(*lanes_[i], -1); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the lanes running take every block
    }
  }
  Work(*lanes_.front(), callerBlock);
  for (std::thread& t : threads) t.join();
  outcome_.Stopped = stop_;
  return outcome_;
}

void TReplicationTeam::Work(TLane& lane, int taken) {
  TSimWorker& w = lane.worker;
  for (;;) {
    const int block = taken >= 0 ? taken : nextBlock_.fetch_add(1);
    taken = -1;
    if (block >= blocks_) return;
    const int r0 = first_ + block * kReplicationBlock;
    const int r1 = std::min(r0 + kReplicationBlock - 1, last_);
    int done = r0 - 1;
    std::exception_ptr error;
    try {
      // Every block taken is settled, even one that runs nothing: later blocks wait for it.
      for (int r = r0; r <= r1 && !stop_ && block <= errorBlock_; ++r) {
        w.RunReplication(r);
        done = r;
        if (w.interrupted) stop_ = true;
      }
    } catch (...) {
      error = std::current_exception();
      int earliest = errorBlock_;
      while (block < earliest && !errorBlock_.compare_exchange_weak(earliest, block)) {
      }
    }
    Settle(lane, block, done, r1, error);
    std::lock_guard lock(mutex_);
    if (closed_) return;
  }
}

void TReplicationTeam::Settle(TLane& lane, int block, int lastDone, int blockLast, std::exception_ptr error) {
  std::unique_lock lock(mutex_);
  turnChanged_.wait(lock, [&] { return closed_ || turn_ == block; });
  if (closed_) {
    lane.worker.DiscardBlock();
    lane.reporter.Discard();
    return;
  }
  lane.reporter.ReplayTo(*reporter_);
  if (error) {
    lane.worker.DiscardBlock();
    outcome_.Error = error;
    closed_ = true;
  } else {
    lane.worker.MergeBlockInto(*results_, *diagnostics_);
    outcome_.Last = lastDone;
    if (lastDone < blockLast) closed_ = true;  // stopped inside the block
    else ++turn_;
  }
  turnChanged_.notify_all();
}

}  // namespace vostrel
