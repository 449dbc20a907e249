#include "report/map/label_placement.h"

#include <algorithm>
#include <cmath>

namespace vostrel {

namespace {

bool Overlap(const TRectD& a, const TRectD& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A name cut by the view's edge (or hidden under the frame's coordinates) would read as another
// name: only whole boxes are shown.
bool InView(const TRectD& box, const TRectD& view) {
  return box.Width() > 0 && box.Height() > 0 && box.left >= view.left && box.right <= view.right &&
         box.top >= view.top && box.bottom <= view.bottom;
}

// The grid's cells are as large as the largest box in view, so that a box touches at most
// four of them; at most kMaxSide cells a side, so that the grid stays small on a huge view.
constexpr int kMaxSide = 256;

}  // namespace

std::vector<bool> PlaceLabels(std::span<const TRectD> boxes, std::span<const int> order, const TRectD& view) {
  std::vector<bool> shown(boxes.size(), false);
  double cellW = 1, cellH = 1;
  for (const TRectD& box : boxes)
    if (InView(box, view)) {
      cellW = std::max(cellW, box.Width());
      cellH = std::max(cellH, box.Height());
    }
  const int cols = std::clamp(int(std::ceil(view.Width() / cellW)), 1, kMaxSide);
  const int rows = std::clamp(int(std::ceil(view.Height() / cellH)), 1, kMaxSide);
  cellW = std::max(view.Width() / cols, cellW);
  cellH = std::max(view.Height() / rows, cellH);
  const auto col = [&](double x) { return std::clamp(int((x - view.left) / cellW), 0, cols - 1); };
  const auto row = [&](double y) { return std::clamp(int((y - view.top) / cellH), 0, rows - 1); };
  // Each cell's kept boxes as a list through `next`: one entry per (box, cell) pair.
  std::vector<int> head(std::size_t(cols) * std::size_t(rows), -1);
  std::vector<int> entryBox, next;
  for (const int index : order) {
    if (index < 0 || std::size_t(index) >= boxes.size() || shown[std::size_t(index)]) continue;
    const TRectD& box = boxes[std::size_t(index)];
    if (!InView(box, view)) continue;
    const int c0 = col(box.left), c1 = col(box.right), r0 = row(box.top), r1 = row(box.bottom);
    bool free = true;
    for (int r = r0; r <= r1 && free; ++r)
      for (int c = c0; c <= c1 && free; ++c)
        for (int e = head[std::size_t(r) * std::size_t(cols) + std::size_t(c)]; e >= 0 && free; e = next[std::size_t(e)])
          free = !Overlap(box, boxes[std::size_t(entryBox[std::size_t(e)])]);
    if (!free) continue;
    shown[std::size_t(index)] = true;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        int& first = head[std::size_t(r) * std::size_t(cols) + std::size_t(c)];
        entryBox.push_back(index);
        next.push_back(first);
        first = int(next.size()) - 1;
      }
  }
  return shown;
}

}  // namespace vostrel
