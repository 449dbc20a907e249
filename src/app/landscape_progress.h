#pragma once
// TLandscapeProgressLine: the progress of a landscape build on one line of standard error (the
// stage, its share done, the time elapsed and the time its stage has left). Like a batch run's
// it draws only in a terminal, at most four times a second, and only once the work has taken
// more than a second, so that a small landscape shows nothing.

#include <string>

#include "batch/batch_progress.h"

namespace vostrel {

// "STAGE  NN%  elapsed E  remaining ~L"; the remaining time of the stage is left out until it
// can be estimated.
std::string LandscapeProgressText(const std::string& stage, double done, double elapsedSeconds,
                                  double stageElapsedSeconds);

class TLandscapeProgressLine {
 public:
  // Draws on standard error when it is a terminal.
  TLandscapeProgressLine();
  // Draws with `write` when `enabled` (tests pass their own writer and clock).
  TLandscapeProgressLine(TBatchProgress::Writer write, bool enabled, TBatchProgress::Clock clock);
  ~TLandscapeProgressLine() { Finish(); }
  TLandscapeProgressLine(const TLandscapeProgressLine&) = delete;
  TLandscapeProgressLine& operator=(const TLandscapeProgressLine&) = delete;

  void operator()(const std::string& stage, double done);
  // Clears the line (once something was drawn).
  void Finish();

 private:
  TBatchProgress::Writer write_;
  bool enabled_;
  TBatchProgress::Clock clock_;
  double start_ = 0, stageStart_ = 0, lastDraw_ = 0;
  std::string stage_;
  bool drawn_ = false;
};

}  // namespace vostrel
