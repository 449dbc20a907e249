/*
 * Reduces a closed ring to at most `maxPoints` of its own points by a greedy Douglas-Peucker
 * driven by count. Each span between two kept points records its inner point farthest from the
 * chord. The spans sit in a max-heap by that distance, and the worst span is split at its farthest
 * point until the count is reached or every span is exact. Span indices may run past the ring's
 * size and are taken modulo it, so the span closing the ring back to point 0 needs no special
 * case.
 */
#include "landscape/ring_simplify.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

namespace vostrel {
namespace {

double DistanceToSegment(const TMapPoint& p, const TMapPoint& a, const TMapPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // A chord of length 0 (both ends the same point) makes t 0, so the distance is measured to that
  // point.
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The points strictly between `from` and `from + steps` (indices taken round the ring) and the
// one of them farthest from the chord.
struct TSpan {
  std::size_t from = 0, steps = 0;
  std::size_t farthest = 0;
  double distance = -1;  // -1: no point between
  bool operator<(const TSpan& other) const { return distance < other.distance; }
};

TSpan MakeSpan(const TRing& ring, std::size_t from, std::size_t steps) {
  const std::size_t n = ring.size();
  TSpan span{from, steps};
  const TMapPoint& a = ring[from % n];
  const TMapPoint& b = ring[(from + steps) % n];
  for (std::size_t k = 1; k < steps; ++k) {
    const double d = DistanceToSegment(ring[(from + k) % n], a, b);
    if (d > span.distance) {
      span.distance = d;
      // The index is kept unreduced (from + k), so the two child spans can get their step counts
      // by subtraction without handling the wrap.
      span.farthest = from + k;
    }
  }
  return span;
}

}  // namespace

TSimplifiedRing SimplifyRing(const TRing& ring, std::size_t maxPoints) {
  const std::size_t n = ring.size();
  maxPoints = std::max<std::size_t>(maxPoints, 3);
  // Enough points already: the original is returned with tolerance 0.
  if (n <= maxPoints) return {ring, 0};
  // The second anchor: the point farthest from the first, so the two halves start balanced.
  std::size_t far = 1;
  for (std::size_t k = 2; k < n; ++k)
    if (std::hypot(ring[k].x - ring[0].x, ring[k].y - ring[0].y) >
        std::hypot(ring[far].x - ring[0].x, ring[far].y - ring[0].y))
      far = k;
  std::vector<bool> kept(n, false);
  kept[0] = kept[far] = true;
  std::priority_queue<TSpan> spans;
  spans.push(MakeSpan(ring, 0, far));
  spans.push(MakeSpan(ring, far, n - far));
  // Stops at the count, or when the worst span's distance is 0 (all left-out points lie on their
  // chords) or -1 (no span has an inner point left). For example, maxPoints 3 makes one split
  // after the two anchors.
  for (std::size_t count = 2; count < maxPoints && spans.top().distance > 0; ++count) {
    const TSpan span = spans.top();
    spans.pop();
    kept[span.farthest % n] = true;
    spans.push(MakeSpan(ring, span.from, span.farthest - span.from));
    spans.push(MakeSpan(ring, span.farthest, span.from + span.steps - span.farthest));
  }
  TSimplifiedRing out;
  // The top after the loop is the worst span left unsplit. Its distance is the tolerance, and max
  // turns the -1 of a span with no inner point into 0.
  out.tolerance = std::max(spans.top().distance, 0.0);
  for (std::size_t k = 0; k < n; ++k)
    if (kept[k]) out.ring.push_back(ring[k]);
  return out;
}

}  // namespace vostrel
