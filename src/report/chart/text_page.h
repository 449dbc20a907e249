#pragma once
// A text page as a picture: the lines of a report in a fixed-width font from the top left of
// a rectangle, for the kinds whose window shows only text (the stage-matrix report, the
// catastrophe summary) when they are saved as a chart file.

#include <string>
#include <vector>

#include "report/chart/canvas.h"

namespace vostrel {

inline constexpr double kTextPageSize = 10;  // points

// The rectangle a text page of these lines needs (its top left at 0, 0).
TRectD TextPageExtent(const std::vector<std::string>& lines);

void DrawTextPage(TCanvas& canvas, const TRectD& rect, const std::vector<std::string>& lines);

}  // namespace vostrel
