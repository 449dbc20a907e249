#include "gui/common/draw_throttle.h"

#include <algorithm>

namespace vostrel {

TDrawThrottle::TDrawThrottle(int minimumMs, int costFactor) : FMinimumMs(minimumMs), FCostFactor(costFactor) {
  FClock.start();
}

bool TDrawThrottle::Due() const { return FClock.elapsed() >= FNextMs; }

void TDrawThrottle::Begin() { FStartMs = FClock.elapsed(); }

void TDrawThrottle::End() {
  const qint64 now = FClock.elapsed();
  FNextMs = now + std::max<qint64>(FMinimumMs, (now - FStartMs) * FCostFactor);
}

}  // namespace vostrel
