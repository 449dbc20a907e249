/*
 * Lists the pairs of patches within a maximum distance, either between centres by comparing every
 * pair, or between edges over boundary cells. For edges, TBuckets sorts every boundary cell into a
 * grid of buckets at least the maximum distance wide. EdgeDistances then compares each boundary
 * cell only with the cells of the 3 by 3 buckets around it, keeping per patch the smallest squared
 * distance to each later patch.
 */
#include "landscape/patch_distances.h"

#include <algorithm>
#include <cmath>

namespace vostrel {
namespace {

struct TBoundaryEntry {
  int row, col, id;
};

// The boundary cells sorted into buckets of bucketRows x bucketCols cells.
class TBuckets {
 public:
  TBuckets(const TPatches& patches, const TPatchBoundary& boundary, double maxDistance) {
    const TGrid& g = patches.grid;
    // A side of ceil(maxDistance / cell) cells puts two cells within maxDistance at most one
    // bucket apart; an infinite distance makes one bucket span the whole grid.
    rows_ = Side(maxDistance, g.CellHeight(), g.height);
    cols_ = Side(maxDistance, g.CellWidth(), g.width);
    // Never many more buckets than cells to put in them.
    const int64_t enough = static_cast<int64_t>(boundary.cells.size()) * 4 + 16;
    // Example: a 1000 by 1000 grid with sides of 3 cells has 334 * 334 buckets; with 5000 boundary
    // cells (limit 20016) the sides double to 6 and then 12, giving 84 * 84 = 7056. Larger sides
    // keep the one-bucket reach.
    while (static_cast<int64_t>(Count(g.height, rows_)) * Count(g.width, cols_) > enough) {
      rows_ = std::min(g.height, rows_ * 2);
      cols_ = std::min(g.width, cols_ * 2);
    }
    across_ = Count(g.width, cols_);
    down_ = Count(g.height, rows_);
    start_.assign(static_cast<size_t>(across_) * down_ + 1, 0);
    entries_.resize(boundary.cells.size());
    const int n = static_cast<int>(patches.patches.size());
    // Two passes of a counting sort: the first counts each bucket's cells and prefix-sums them
    // into starts, the second places the cells, in patch order within each bucket.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int64_t> next(start_.begin(), start_.end() - 1);
      for (int id = 1; id <= n; ++id)
        for (const int64_t* c = boundary.Begin(id); c != boundary.End(id); ++c) {
          const int row = static_cast<int>(*c / g.width), col = static_cast<int>(*c % g.width);
          const size_t b = Bucket(row / rows_, col / cols_);
          if (pass == 0)
            ++start_[b + 1];
          else
            entries_[static_cast<size_t>(next[b]++)] = {row, col, id};
        }
      if (pass == 0)
        for (size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
    }
  }

  // Calls fn(entry) for the cells in the buckets around (and of) the cell's own.
  template <class Fn>
  void ForEachNear(int row, int col, Fn&& fn) const {
    const int by = row / rows_, bx = col / cols_;
    for (int y = std::max(0, by - 1); y <= std::min(down_ - 1, by + 1); ++y)
      for (int x = std::max(0, bx - 1); x <= std::min(across_ - 1, bx + 1); ++x) {
        const size_t b = Bucket(y, x);
        for (int64_t k = start_[b]; k < start_[b + 1]; ++k) fn(entries_[static_cast<size_t>(k)]);
      }
  }

 private:
  static int Side(double maxDistance, double cell, int cells) {
    const double side = std::ceil(maxDistance / cell);
    return side >= cells ? cells : std::max(1, static_cast<int>(side));
  }
  static int Count(int cells, int side) { return (cells + side - 1) / side; }
  size_t Bucket(int y, int x) const { return static_cast<size_t>(y) * across_ + x; }

  int rows_ = 1, cols_ = 1, across_ = 1, down_ = 1;
  std::vector<int64_t> start_;
  std::vector<TBoundaryEntry> entries_;
};

}  // namespace

std::vector<TPatchDistance> CentreDistances(const TPatches& patches, double maxDistance) {
  std::vector<TPatchDistance> result;
  const auto& p = patches.patches;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j) {
      const double d = std::hypot(p[i].centreX - p[j].centreX, p[i].centreY - p[j].centreY);
      if (d <= maxDistance) result.push_back({p[i].id, p[j].id, d});
    }
  return result;
}

std::vector<TPatchDistance> EdgeDistances(const TPatches& patches, const TPatchBoundary& boundary,
                                          double maxDistance) {
  const TGrid& g = patches.grid;
  const double w = g.CellWidth(), h = g.CellHeight();
  const double max2 = maxDistance * maxDistance;
  const int n = static_cast<int>(patches.patches.size());
  const TBuckets buckets(patches, boundary, maxDistance);
  // best holds squared distances per later patch, with infinite meaning none found yet; touched
  // lists the patches to report and reset after each id.
  std::vector<double> best(static_cast<size_t>(n) + 1, kUnlimitedDistance);
  std::vector<int> touched;
  std::vector<TPatchDistance> result;
  for (int id = 1; id <= n; ++id) {
    for (const int64_t* c = boundary.Begin(id); c != boundary.End(id); ++c) {
      const int row = static_cast<int>(*c / g.width), col = static_cast<int>(*c % g.width);
      buckets.ForEachNear(row, col, [&](const TBoundaryEntry& e) {
        // Only later patches are taken, so each pair is measured once, from its lower id.
        if (e.id <= id) return;
        // Example: 2 columns and 1 row apart with 10-unit cells gives dx 20, dy 10, d2 500, a
        // distance of about 22.36.
        const double dx = (e.col - col) * w, dy = (e.row - row) * h;
        const double d2 = dx * dx + dy * dy;
        double& b = best[static_cast<size_t>(e.id)];
        if (d2 > max2 || d2 >= b) return;
        if (b == kUnlimitedDistance) touched.push_back(e.id);
        b = d2;
      });
    }
    // Sorted so the output is ordered by (from, to).
    std::sort(touched.begin(), touched.end());
    for (int other : touched) {
      result.push_back({id, other, std::sqrt(best[static_cast<size_t>(other)])});
      best[static_cast<size_t>(other)] = kUnlimitedDistance;
    }
    touched.clear();
  }
  return result;
}

}  // namespace vostrel
