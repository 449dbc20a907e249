/*
 * Formats and throttles a one-line progress display for a landscape build. The object remembers
 * the current stage and when it began, so that the remaining-time estimate covers only that stage;
 * Finish, also run by the destructor, erases the line.
 */
#include "app/landscape_progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "util/console.h"

namespace vostrel {

namespace {

constexpr double kRedrawInterval = 0.25;  // seconds
constexpr double kQuietStart = 1.0;       // seconds of work before anything is drawn

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string LandscapeProgressText(const std::string& stage, double done, double elapsedSeconds,
                                  double stageElapsedSeconds) {
  done = std::clamp(done, 0.0, 1.0);
  std::string line = stage + "  " + std::to_string(int(std::floor(done * 100))) + "%  elapsed " +
                     DurationText(elapsedSeconds);
  // Extrapolates linearly from the stage's own pace: a stage 25% done after 10 s is given 10 ×
  // 0.75 / 0.25 = 30 s more. Before a second of the stage has passed, the estimate is left out.
  if (done > 0 && done < 1 && stageElapsedSeconds >= 1)
    line += "  remaining ~" + DurationText(stageElapsedSeconds * (1 - done) / done);
  return line;
}

TLandscapeProgressLine::TLandscapeProgressLine()
    : TLandscapeProgressLine([](std::string_view text) { ConsoleWrite(TConsoleStream::Err, text); },
                             ConsoleIsTerminal(TConsoleStream::Err), SteadySeconds) {}

TLandscapeProgressLine::TLandscapeProgressLine(TBatchProgress::Writer write, bool enabled,
                                               TBatchProgress::Clock clock)
    : write_(std::move(write)), enabled_(enabled && write_ != nullptr), clock_(std::move(clock)) {
  if (enabled_) start_ = stageStart_ = clock_();
}

void TLandscapeProgressLine::operator()(const std::string& stage, double done) {
  if (!enabled_) return;
  const double now = clock_();
  // A new stage name restarts the stage clock even while nothing is drawn yet, so the first
  // estimate shown after the quiet second is not skewed by earlier stages.
  if (stage != stage_) {
    stage_ = stage;
    stageStart_ = now;
  }
  if (now - start_ < kQuietStart || (drawn_ && now - lastDraw_ < kRedrawInterval)) return;
  lastDraw_ = now;
  drawn_ = true;
  // "\r" returns to the start of the line, and "\033[K" erases whatever a longer earlier text left
  // behind.
  write_("\r" + LandscapeProgressText(stage, done, now - start_, now - stageStart_) + "\033[K");
}

void TLandscapeProgressLine::Finish() {
  if (!drawn_) return;
  write_("\r\033[K");
  drawn_ = false;
}

}  // namespace vostrel
