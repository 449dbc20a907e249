#pragma once
// Simplifying a ring to at most a number of points (a map file's polygon holds 125), keeping
// its shape as close as that number allows: Douglas-Peucker by count. Starting from the first
// point and the one farthest from it, the point farthest from the simplified ring is put back
// until the ring has `maxPoints` points (or is exact). The tolerance is then the distance of
// the farthest point left out: every point of the original lies within it of the simplified ring.

#include <cstddef>

#include "landscape/patch_outline.h"

namespace vostrel {

struct TSimplifiedRing {
  TRing ring;             // points of the original, in its order
  double tolerance = 0;  // 0 when the ring is the original
};

// A ring of at most `maxPoints` points (at least 3) is returned as it is.
TSimplifiedRing SimplifyRing(const TRing& ring, std::size_t maxPoints);

}  // namespace vostrel
