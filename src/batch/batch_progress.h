#pragma once
// TBatchProgress: the one-line progress display of a batch run in a terminal (replication,
// time step, elapsed and estimated remaining time) on standard error. It is the run's
// progress callback: it always answers "go on", redraws at most four times a second so that
// the display never slows the run, and draws nothing when standard error is not a terminal
// (a batch on a cluster node or with its output redirected stays quiet).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace vostrel {

// "LABEL  replication R/N  time step T/D  elapsed E  remaining ~L"; the remaining time is
// left out until it can be estimated. A deterministic run (maxRep 0) counts as one
// replication.
std::string ProgressLine(const std::string& label, uint32_t replication, uint32_t maxRep, uint32_t timeStep,
                         uint32_t maxDur, double elapsedSeconds);
// "M:SS", or "H:MM:SS" from one hour on.
std::string DurationText(double seconds);

class TBatchProgress {
 public:
  using Clock = std::function<double()>;  // seconds on a steady clock

  // Draws on standard error when it is a terminal.
  TBatchProgress(std::string label, int32_t maxRep, int32_t maxDur);
  // Draws on `out` when `enabled` (tests pass their own stream and clock).
  TBatchProgress(std::string label, int32_t maxRep, int32_t maxDur, std::FILE* out, bool enabled, Clock clock);
  ~TBatchProgress() { Finish(); }
  TBatchProgress(const TBatchProgress&) = delete;
  TBatchProgress& operator=(const TBatchProgress&) = delete;

  bool operator()(uint32_t replication, uint32_t timeStep);
  // Clears the line (once something was drawn).
  void Finish();

 private:
  std::string label_;
  uint32_t maxRep_, maxDur_;
  std::FILE* out_;
  bool enabled_;
  Clock clock_;
  double start_ = 0, lastDraw_ = 0;
  bool drawn_ = false;
};

}  // namespace vostrel
