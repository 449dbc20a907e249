#pragma once
// TDrawThrottle: paces a drawing that a running simulation asks for far more often than anyone
// can watch. A drawing is due when the interval since the last one has passed, and the interval
// grows with what the last drawing cost, so that drawing takes at most a small share of the
// time however large the model (the run's own thread is never slowed by more than that share
// of the machine).

#include <QElapsedTimer>

namespace vostrel {

class TDrawThrottle {
 public:
  // At least `minimumMs` between drawings; a drawing that took d ms waits d * `costFactor`.
  explicit TDrawThrottle(int minimumMs = 250, int costFactor = 60);
  bool Due() const;
  // Call around the drawing: Begin before, End after.
  void Begin();
  void End();
  // The next call of Due() answers true (a page was switched to, the run ended).
  void Reset() { FNextMs = 0; }

 private:
  int FMinimumMs, FCostFactor;
  QElapsedTimer FClock;
  qint64 FStartMs = 0, FNextMs = 0;
};

}  // namespace vostrel
