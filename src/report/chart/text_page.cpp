#include "report/chart/text_page.h"

#include <algorithm>

namespace vostrel {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kLineHeight = 1.25 * kTextPageSize * kPixelsPerPoint;
constexpr double kCharWidth = 0.6 * kTextPageSize * kPixelsPerPoint;  // of a fixed-width face
constexpr double kMargin = 12;

// Characters of a UTF-8 line.
std::size_t Characters(const std::string& line) {
  return std::size_t(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TRectD TextPageExtent(const std::vector<std::string>& lines) {
  std::size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, Characters(line));
  return {0, 0, 2 * kMargin + double(widest) * kCharWidth, 2 * kMargin + double(lines.size()) * kLineHeight};
}

void DrawTextPage(TCanvas& canvas, const TRectD& rect, const std::vector<std::string>& lines) {
  const TTextStyle style{kTextPageSize, 0, THorizontalAlign::Left, TVerticalAlign::Top, clBlack, TFontFamily::Fixed};
  double y = rect.top + kMargin;
  for (const std::string& line : lines) {
    if (!line.empty()) canvas.Text({rect.left + kMargin, y}, line, style);
    y += kLineHeight;
  }
}

}  // namespace vostrel
