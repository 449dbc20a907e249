#include "landscape/patches.h"

#include <algorithm>
#include <cmath>

#include "landscape/landscape_error.h"

namespace vostrel {
namespace {

struct TOffset {
  int dr, dc;
};

// The neighbours within reach that come before a cell in a row-by-row sweep: the rows above
// within reach, and the cells to its left.
std::vector<TOffset> EarlierNeighbours(const TGrid& grid, double distance) {
  const double w = grid.CellWidth(), h = grid.CellHeight();
  const double reach2 = distance * distance * (1 + 1e-9);
  const int rows = static_cast<int>(std::min<double>(std::floor(distance / h * (1 + 1e-9)), grid.height));
  const int cols = static_cast<int>(std::min<double>(std::floor(distance / w * (1 + 1e-9)), grid.width));
  std::vector<TOffset> offsets;
  for (int dr = -rows; dr <= 0; ++dr)
    for (int dc = -cols; dc <= (dr < 0 ? cols : -1); ++dc)
      if ((dr * h) * (dr * h) + (dc * w) * (dc * w) <= reach2) offsets.push_back({dr, dc});
  return offsets;
}

// Union-find over provisional labels; the root of a set is its smallest label, which is the
// label made at the set's first cell.
class TLabelSets {
 public:
  TLabelSets() : parent_{0} {}
  int32_t Make(const std::string& path) {
    if (parent_.size() >= static_cast<size_t>(INT32_MAX))
      throw ELandscapeError("The raster " + path + " has too many separate habitat cells");
    parent_.push_back(static_cast<int32_t>(parent_.size()));
    return parent_.back();
  }
  int32_t Find(int32_t x) {
    while (parent_[x] != x) {
      parent_[x] = parent_[parent_[x]];
      x = parent_[x];
    }
    return x;
  }
  int32_t Union(int32_t a, int32_t b) {
    a = Find(a);
    b = Find(b);
    if (a == b) return a;
    if (b < a) std::swap(a, b);
    parent_[b] = a;
    return a;
  }
  // Turns every label into the number of its set, sets numbered by their roots (in place:
  // a label's parent is never larger than the label). Returns the number of sets.
  int32_t Number() {
    for (size_t i = 1; i < parent_.size(); ++i) parent_[i] = parent_[parent_[i]];  // every label to its root
    int32_t count = 0;
    for (size_t i = 1; i < parent_.size(); ++i)
      parent_[i] = parent_[i] == static_cast<int32_t>(i) ? ++count : parent_[parent_[i]];
    return count;
  }
  int32_t operator[](int32_t label) const { return parent_[label]; }

 private:
  std::vector<int32_t> parent_;
};

// The share of the work each of the two sweeps is.
constexpr double kSweepShare = 0.5;

// Calls visit(row, values of the row, labels of the row) for every row, top to bottom, reading
// the raster band by band; tells `progress` after each band, counting from `doneBefore`.
template <class TVisit>
void SweepRows(const TRaster& raster, std::vector<int32_t>& labels, const TWorkProgress& progress, double doneBefore,
               TVisit&& visit) {
  const int width = raster.Width();
  TRowBands bands(raster);
  while (bands.Next()) {
    const double* values = bands.Values().data();
    for (int row = bands.FirstRow(); row < bands.FirstRow() + bands.RowCount(); ++row, values += width)
      visit(row, values, labels.data() + static_cast<size_t>(row) * width);
    if (progress)
      progress(doneBefore + kSweepShare * double(bands.FirstRow() + bands.RowCount()) / double(raster.Height()));
  }
}

// The first sweep: provisional labels for the habitat cells, joined within reach.
void LabelCells(const TRaster& raster, const TPatchOptions& options, const std::vector<TOffset>& offsets,
                std::vector<int32_t>& labels, TLabelSets& sets, const TWorkProgress& progress) {
  const int width = raster.Width();
  const double threshold = raster.InStoredPrecision(options.threshold);
  SweepRows(raster, labels, progress, 0, [&](int row, const double* values, int32_t* here) {
    for (int col = 0; col < width; ++col) {
      const double v = values[col];
      if (!raster.HasValue(v) || !(v >= threshold)) continue;
      int32_t label = 0;
      for (const TOffset& o : offsets) {
        const int r = row + o.dr, c = col + o.dc;
        if (r < 0 || c < 0 || c >= width) continue;
        const int32_t other = here[static_cast<ptrdiff_t>(o.dr) * width + col + o.dc];
        if (other == 0) continue;
        label = label == 0 ? sets.Find(other) : sets.Union(label, other);
      }
      here[col] = label != 0 ? label : sets.Make(raster.Path());
    }
  });
}

// The second sweep: final numbers in the label raster, and each patch's sums.
std::vector<TPatch> MeasurePatches(const TRaster& raster, std::vector<int32_t>& labels, TLabelSets& sets,
                                   const TWorkProgress& progress) {
  const TGrid& grid = raster.Grid();
  const int width = grid.width;
  std::vector<TPatch> patches(static_cast<size_t>(sets.Number()));
  std::vector<double> sumRow(patches.size(), 0.0), sumCol(patches.size(), 0.0);
  SweepRows(raster, labels, progress, kSweepShare, [&](int row, const double* values, int32_t* here) {
    for (int col = 0; col < width; ++col) {
      if (here[col] == 0) continue;
      const int32_t id = sets[here[col]];
      here[col] = id;
      TPatch& p = patches[static_cast<size_t>(id) - 1];
      if (p.cells == 0) {
        p.id = id;
        p.firstRow = p.minRow = p.maxRow = row;
        p.firstCol = p.minCol = p.maxCol = col;
      }
      ++p.cells;
      p.totalSuitability += values[col];
      p.maxRow = row;
      p.minCol = std::min(p.minCol, col);
      p.maxCol = std::max(p.maxCol, col);
      sumRow[static_cast<size_t>(id) - 1] += row;
      sumCol[static_cast<size_t>(id) - 1] += col;
    }
  });
  const auto& gt = grid.geoTransform;
  for (size_t k = 0; k < patches.size(); ++k) {
    TPatch& p = patches[k];
    p.area = static_cast<double>(p.cells) * grid.CellArea();
    p.meanSuitability = p.totalSuitability / static_cast<double>(p.cells);
    p.centreX = gt[0] + (sumCol[k] / static_cast<double>(p.cells) + 0.5) * gt[1];
    p.centreY = gt[3] + (sumRow[k] / static_cast<double>(p.cells) + 0.5) * gt[5];
    const double x0 = gt[0] + p.minCol * gt[1], x1 = gt[0] + (p.maxCol + 1) * gt[1];
    const double y0 = gt[3] + p.minRow * gt[5], y1 = gt[3] + (p.maxRow + 1) * gt[5];
    p.minX = std::min(x0, x1);
    p.maxX = std::max(x0, x1);
    p.minY = std::min(y0, y1);
    p.maxY = std::max(y0, y1);
  }
  return patches;
}

// Moves the patches below the minimums to `dropped` and numbers the others 1..n again.
void DropSmallPatches(const TPatchOptions& options, TPatches& result, std::vector<TPatch>& all) {
  std::vector<int32_t> renumber(all.size() + 1, 0);
  for (TPatch& p : all) {
    const bool keep = p.cells >= options.minCells && p.totalSuitability >= options.minSuitability;
    if (keep) {
      renumber[static_cast<size_t>(p.id)] = static_cast<int32_t>(result.patches.size()) + 1;
      p.id = renumber[static_cast<size_t>(p.id)];
      result.patches.push_back(p);
    } else {
      p.id = 0;
      result.dropped.push_back(p);
    }
  }
  if (result.dropped.empty()) return;
  for (int32_t& label : result.labels) label = renumber[static_cast<size_t>(label)];
}

}  // namespace

TPatches FindPatches(const TRaster& suitability, const TPatchOptions& options, const TWorkProgress& progress) {
  const std::string& path = suitability.Path();
  if (!(options.neighbourDistance >= 0) || !std::isfinite(options.neighbourDistance))
    throw ELandscapeError("The neighbourhood distance for the patches of " + path +
                          " must be a finite number of map units, zero or more");
  if (std::isnan(options.threshold))
    throw ELandscapeError("The habitat threshold for the patches of " + path + " is not a number");
  TPatches result;
  result.grid = suitability.Grid();
  result.labels.assign(static_cast<size_t>(result.grid.CellCount()), 0);
  TLabelSets sets;
  LabelCells(suitability, options, EarlierNeighbours(result.grid, options.neighbourDistance), result.labels, sets,
             progress);
  std::vector<TPatch> all = MeasurePatches(suitability, result.labels, sets, progress);
  if (all.empty())
    throw ELandscapeError("No cell of the raster " + path + " has a suitability of at least " +
                          LandscapeNumber(options.threshold) + ": there is no habitat");
  DropSmallPatches(options, result, all);
  return result;
}

}  // namespace vostrel
