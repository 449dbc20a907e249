/*
 * Finds least-cost distances between patches by running one Dijkstra search per patch over a
 * resistance grid read whole into memory. ReadResistance turns no-data cells into infinite
 * resistance and refuses values that are not above zero or not finite. TCostSearch keeps the
 * per-cell costs, the heap and the found list from search to search, resetting only what each
 * search touched, so LeastCostDistances can call From for patch after patch on one object. Each
 * search starts at cost 0 on its patch's boundary cells and records a later patch the first time
 * one of its cells leaves the heap.
 */
#include "landscape/least_cost.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "landscape/landscape_error.h"

namespace vostrel {
namespace {

constexpr double kImpassable = std::numeric_limits<double>::infinity();

// The resistance of every cell: no-data impassable, anything not above zero refused.
std::vector<double> ReadResistance(const TRaster& raster, uint64_t limitBytes) {
  std::vector<double> values = raster.ReadAll(limitBytes);
  const TGrid& g = raster.Grid();
  for (size_t k = 0; k < values.size(); ++k) {
    const double v = values[k];
    if (!raster.HasValue(v)) {
      values[k] = kImpassable;
    } else if (!(v > 0) || !std::isfinite(v)) {
      // Rows and columns are reported from 1, with the cell's centre in map units.
      const int row = static_cast<int>(k / static_cast<size_t>(g.width));
      const int col = static_cast<int>(k % static_cast<size_t>(g.width));
      throw ELandscapeError("The resistance raster " + raster.Path() + " has the value " + LandscapeNumber(v) +
                            " at row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) + " (x " +
                            LandscapeNumber(g.CentreX(col)) + ", y " + LandscapeNumber(g.CentreY(row)) +
                            "); a resistance must be above zero (no-data cells cannot be crossed)");
    }
  }
  return values;
}

// One search after another on the same grid, reusing its memory: the cost of every cell
// reached (reset after each search) and the heap.
class TCostSearch {
 public:
  TCostSearch(const TPatches& patches, std::vector<double> resistance)
      : patches_(patches), resistance_(std::move(resistance)),
        cost_(resistance_.size(), kImpassable), seen_(patches.patches.size() + 1, false) {
    const TGrid& g = patches.grid;
    const double w = g.CellWidth(), h = g.CellHeight(), d = std::hypot(w, h);
    const int dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1}, dc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    // Each of the 8 moves gets its centre-to-centre length: diagonal moves the hypot of cell width
    // and height, vertical ones the height, horizontal ones the width; with 30 by 30 cells a
    // diagonal is about 42.43.
    for (int k = 0; k < 8; ++k) moves_[k] = {dr[k], dc[k], dr[k] != 0 && dc[k] != 0 ? d : (dr[k] != 0 ? h : w)};
  }

  // The patches after `id` within `maxCost` of it, appended to `out`.
  void From(int id, const TPatchBoundary& boundary, double maxCost, std::vector<TPatchDistance>& out) {
    const int width = patches_.grid.width, height = patches_.grid.height;
    for (const int64_t* c = boundary.Begin(id); c != boundary.End(id); ++c) Reach(*c, 0.0);
    while (!heap_.empty()) {
      // A min-heap on (cost, cell) hands out the cheapest known cell next; a cell may still have
      // entries left from earlier, dearer costs.
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      const auto [cost, cell] = heap_.back();
      heap_.pop_back();
      if (cost > cost_[static_cast<size_t>(cell)]) continue;  // an outdated entry
      const int32_t other = patches_.labels[static_cast<size_t>(cell)];
      // A cell leaves the heap at its final cost only once, so the first cell of a later patch
      // taken gives that patch's least cost; lower ids were searched from already and are left
      // out, but paths may still cross any patch's cells.
      if (other > id && !seen_[static_cast<size_t>(other)]) {
        seen_[static_cast<size_t>(other)] = true;
        found_.push_back({id, other, cost});
      }
      const int row = static_cast<int>(cell / width), col = static_cast<int>(cell % width);
      const double here = resistance_[static_cast<size_t>(cell)];
      for (const TMove& m : moves_) {
        const int r = row + m.dr, c = col + m.dc;
        if (r < 0 || r >= height || c < 0 || c >= width) continue;
        const int64_t next = static_cast<int64_t>(r) * width + c;
        // Example: a diagonal step of 42.43 between resistances 1 and 3 costs 42.43 * 2 = 84.85. A
        // no-data neighbour makes the step infinite, and even with an unlimited maxCost Reach
        // never takes an infinite cost, since it is not below the infinite starting cost.
        const double step = m.length * 0.5 * (here + resistance_[static_cast<size_t>(next)]);
        if (cost + step <= maxCost) Reach(next, cost + step);
      }
    }
    // Sorting by `to` keeps the output ordered by (from, to), since the searches run in increasing
    // id.
    std::sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) { return a.to < b.to; });
    for (const TPatchDistance& d : found_) seen_[static_cast<size_t>(d.to)] = false;
    out.insert(out.end(), found_.begin(), found_.end());
    found_.clear();
    // Only the reached cells are reset to infinite, so a local search costs nothing for the rest
    // of the grid.
    for (int64_t cell : touched_) cost_[static_cast<size_t>(cell)] = kImpassable;
    touched_.clear();
  }

 private:
  struct TMove {
    int dr, dc;
    double length;
  };

  void Reach(int64_t cell, double cost) {
    double& known = cost_[static_cast<size_t>(cell)];
    if (cost >= known) return;
    if (known == kImpassable) touched_.push_back(cell);
    known = cost;
    heap_.push_back({cost, cell});
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  }

  const TPatches& patches_;
  std::vector<double> resistance_;
  std::vector<double> cost_;
  std::vector<bool> seen_;
  TMove moves_[8];
  std::vector<std::pair<double, int64_t>> heap_;
  std::vector<int64_t> touched_;
  std::vector<TPatchDistance> found_;
};

}  // namespace

std::vector<TPatchDistance> LeastCostDistances(const TPatches& patches, const TPatchBoundary& boundary,
                                               const TRaster& resistance, double maxCost, uint64_t limitBytes,
                                               const TWorkProgress& progress) {
  RequireSameGrid(patches.grid, resistance.Grid());
  TCostSearch search(patches, ReadResistance(resistance, limitBytes));
  std::vector<TPatchDistance> result;
  const int n = static_cast<int>(patches.patches.size());
  // The last patch is not searched from, because every pair with it is found from the lower id.
  // With one patch or none the loop does not run and progress is never told.
  for (int id = 1; id < n; ++id) {
    search.From(id, boundary, maxCost, result);
    if (progress) progress(double(id) / double(n - 1));
  }
  return result;
}

}  // namespace vostrel
