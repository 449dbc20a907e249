#pragma once
// Which population labels the map shows: on a crowded map every name drawn gives solid strips
// of overlapping text. The labels are taken in a fixed order (the map's: the largest
// populations first), and a label is kept only when its box overlaps no label kept before
// it. The same order at every zoom keeps a shown label from flickering away as the map moves,
// and zooming in spreads the boxes apart so that more of them fit.
//
// The overlap test looks only at the kept boxes in the cells of a grid the box touches, so
// that placing thousands of labels takes time in proportion to their number.

#include <span>
#include <vector>

#include "report/chart/canvas.h"

namespace vostrel {

// `boxes[order[k]]` is tried k-th; an empty box, or one not wholly within `view`, is not shown.
// Returns, per box, whether it is shown. Boxes that touch along an edge do not overlap.
std::vector<bool> PlaceLabels(std::span<const TRectD> boxes, std::span<const int> order, const TRectD& view);

}  // namespace vostrel
