#include "report/chart/graph.h"

#include <algorithm>
#include <cmath>

#include "report/chart/axis_numbers.h"
#include "util/errors.h"

namespace vostrel {

namespace {

// More ticks than this on one axis are not drawn (a spacing far too fine for the range).
constexpr double kMaxTicks = 100000;

TMarkShape MarkShape(int marktype) {
  switch (marktype) {
    case 1: return TMarkShape::Cross;
    case 2: return TMarkShape::Diamond;
    default: return TMarkShape::Square;
  }
}

}  // namespace

TGraph::TGraph() { DefGraphWindow(0, 0, 1000, 1000); }

void TGraph::SetCanvas(TCanvas* canvas) { FDrawWorld.SetCanvas(canvas); }

void TGraph::DefGraphWindow(double xx1, double yy1, double xx2, double yy2) {
  FDrawingRect = {xx1, yy1, xx2, yy2};
  const double w = FDrawingRect.Width(), h = FDrawingRect.Height();
  FPlotRect = {xx1 + std::round(0.1666 * w), yy1 + std::round(0.1666 * h), xx2 - std::round(0.04 * w),
               yy2 - std::round(0.1666 * h)};
  FPlotClip = FPlotWorld = {0, 0, 1000, 1000};
  UseFrameWorld();
}

void TGraph::UseFrameWorld() {
  FDrawWorld.SetWorld(FPlotWorld);
  FDrawWorld.SetView(FDrawingRect);
}

void TGraph::SetGraphAreaWorld(double a, double b, double c, double d) {
  FPlotClip = {a, b, c, d};
  const double w = c - a, h = d - b;
  FPlotWorld = {a - 0.21 * w, b - 0.25 * h, c + 0.05 * w, d + 0.25 * h};
  UseFrameWorld();
}

void TGraph::SetXYIntercepts(double xx1, double yy1) {
  FXInt = xx1;
  FYInt = yy1;
}

void TGraph::AutoScale(double& xx1, double& yy1, double& xx2, double& yy2, double& ts1, double& ts2) {
  RoundAxes(xx1, xx2, ts1);
  RoundAxes(yy1, yy2, ts2);
  SetGraphAreaWorld(xx1, yy1, xx2, yy2);
  const double xi = xx1 >= 0 ? xx1 : xx2 > 0 ? 0 : xx2;
  const double yi = yy1 >= 0 || yy2 > 0 ? yy1 : yy2;
  SetXYIntercepts(xi, yi);
  FTicSpaceX = ts1;
  FTicSpaceY = ts2;
}

template <class F>
void TGraph::ForEachTick(double intercept, double spacing, double lo, double hi, F f) {
  if (!(spacing > 0) || !((hi - lo) / spacing <= kMaxTicks)) return;  // not a number either
  const double eps = (hi - lo) * 1e-9;
  const auto first = int64_t(std::ceil((lo - eps - intercept) / spacing));
  const auto last = int64_t(std::floor((hi + eps - intercept) / spacing));
  for (int64_t k = first; k <= last; ++k) f(k, intercept + double(k) * spacing);
}

void TGraph::DrawXAxis(bool dir, double tick) {
  FTicSpaceX = tick;
  const TPen pen{FPenColor};
  FDrawWorld.Line(FPlotClip.left, FYInt, FPlotClip.right, FYInt, pen);
  const double len = 0.015 * FPlotClip.Height() * (dir ? 1 : -1);
  FNumTicX = 0;
  ForEachTick(FXInt, tick, FPlotClip.left, FPlotClip.right, [&](int64_t, double x) {
    FDrawWorld.Line(x, FYInt, x, FYInt + len, pen);
    ++FNumTicX;
  });
}

void TGraph::DrawYAxis(bool dir, double tick) {
  FTicSpaceY = tick;
  const TPen pen{FPenColor};
  FDrawWorld.Line(FXInt, FPlotClip.bottom, FXInt, FPlotClip.top, pen);
  const double len = 0.01 * FPlotClip.Width() * (dir ? 1 : -1);
  FNumTicY = 0;
  ForEachTick(FYInt, tick, FPlotClip.bottom, FPlotClip.top, [&](int64_t, double y) {
    FDrawWorld.Line(FXInt, y, FXInt + len, y, pen);
    ++FNumTicY;
  });
}

void TGraph::LabelXAxis(int NthTic, bool dir) {
  FTSX = FTicSpaceX * std::max(NthTic, 1);
  const TPen pen{FPenColor};
  const double h = FPlotClip.Height();
  // Whole-number positions are labelled without decimals.
  const int saved = DefaultDec;
  bool whole = true;
  ForEachTick(FXInt, FTSX, FPlotClip.left, FPlotClip.right, [&](int64_t k, double x) {
    if (k != 0 && std::fabs(x - std::round(x)) > 1e-9 * std::max(1.0, std::fabs(x))) whole = false;
  });
  if (whole) DefaultDec = 0;
  const TTextStyle style{10, 0, THorizontalAlign::Center, dir ? TVerticalAlign::Bottom : TVerticalAlign::Top,
                         FPenColor};
  ForEachTick(FXInt, FTSX, FPlotClip.left, FPlotClip.right, [&](int64_t k, double x) {
    if (k == 0) return;
    FDrawWorld.Line(x, FYInt, x, FYInt + 0.03 * h * (dir ? 1 : -1), pen);
    FDrawWorld.Text(x, FYInt + 0.035 * h * (dir ? 1 : -1),
                    ConvertNum(x, FPlotClip.left, FPlotClip.right, FTSX, DefaultDec), style);
  });
  DefaultDec = saved;
}

void TGraph::LabelYAxis(int NthTic, bool dir) {
  FTSY = FTicSpaceY * std::max(NthTic, 1);
  const TPen pen{FPenColor};
  const double w = FPlotClip.Width();
  const int saved = DefaultDec;
  DefaultDec = 1;
  const TTextStyle style{10, 0, dir ? THorizontalAlign::Left : THorizontalAlign::Right, TVerticalAlign::Center,
                         FPenColor};
  ForEachTick(FYInt, FTSY, FPlotClip.bottom, FPlotClip.top, [&](int64_t k, double y) {
    if (k == 0) return;
    FDrawWorld.Line(FXInt, y, FXInt + 0.015 * w * (dir ? 1 : -1), y, pen);
    FDrawWorld.Text(FXInt + 0.02 * w * (dir ? 1 : -1), y,
                    ConvertNum(y, FPlotClip.bottom, FPlotClip.top, FTSY, DefaultDec), style);
  });
  DefaultDec = saved;
}

void TGraph::LabelGraphWindow(double x, double y, const std::string& GrLabel, double angle) {
  const TRectD& d = FDrawingRect;
  TTextStyle style = FTextStyle;
  style.Angle = angle;
  GetCanvas()->Text({d.left + x / 1000 * d.Width(), d.bottom - y / 1000 * d.Height()}, GrLabel, style);
}

void TGraph::SetTextJustify(int horiz, int vert) {
  switch (horiz) {
    case CenterText: FTextStyle.Horizontal = THorizontalAlign::Center; break;
    case LeftText: FTextStyle.Horizontal = THorizontalAlign::Left; break;
    case RightText: FTextStyle.Horizontal = THorizontalAlign::Right; break;
    default: throw Exception("SetTextJustify: unknown horizontal type");
  }
  switch (vert) {
    case CenterText: FTextStyle.Vertical = TVerticalAlign::Center; break;
    case BottomText: FTextStyle.Vertical = TVerticalAlign::Bottom; break;
    case TopText: FTextStyle.Vertical = TVerticalAlign::Top; break;
    case BaselineText: FTextStyle.Vertical = TVerticalAlign::Baseline; break;
    default: throw Exception("SetTextJustify: unknown vertical type");
  }
}

void TGraph::SetTextStyle(double angle, double size) {
  FTextStyle.Angle = angle;
  FTextStyle.Size = size;
}

void TGraph::DeviceText(TPointD at, const std::string& text, THorizontalAlign h, TVerticalAlign v, double size,
                        TColor color) {
  GetCanvas()->Text(at, text, TTextStyle{size, 0, h, v, color});
}

TColor TGraph::Color(unsigned index) const { return FMonochrome ? clBlack : PaletteColor(index); }

void TGraph::LinePlotData(const double* datasetx, const double* datasety, int numdat, uint8_t color,
                          TPenStyle penStyle) {
  LinePlotData(datasetx, datasety, numdat, PaletteColor(color), penStyle);
}

void TGraph::LinePlotData(const double* datasetx, const double* datasety, int numdat, TColor color,
                          TPenStyle penStyle) {
  FDrawWorld.Polyline(datasetx, datasety, numdat, TPen{FMonochrome ? clBlack : color, 1, penStyle});
}

void TGraph::ScatterPlotData(const double* datasetx, const double* datasety, int numdat, uint8_t color,
                             int marktype) {
  const WorldRect& w = FDrawWorld.World();
  const double hw = 0.006 * std::fabs(w.Width()), hh = 0.006 * std::fabs(w.Height());
  for (int k = 0; k < numdat; ++k)
    FDrawWorld.Mark(datasetx[k], datasety[k], hw, hh, MarkShape(marktype), Color(color));
}

void TGraph::BargraphData(const double* datasetx, const double* datasety, uint8_t color, double width, int numdat,
                          TBrushStyle hatchStyle) {
  const WorldRect& c = FPlotClip;
  const double base = c.bottom >= 0 ? c.bottom : c.top > 0 ? 0 : c.top;
  // In monochrome mode a filled bar would hide the error bars drawn over it: outline only.
  const TPen outline{clBlack};
  const TBrush brush{Color(color), FMonochrome ? TBrushStyle::Clear : hatchStyle};
  for (int k = 0; k < numdat; ++k) {
    const double x = datasetx[k];
    FDrawWorld.Rectangle(x - width / 2, base, x + width / 2, base + std::fabs(datasety[k] - base), brush,
                         FMonochrome ? &outline : nullptr);
  }
}

void TGraph::PlotErrorBars(const double* datasetx, const double* datasety1, const double* datasety2, uint8_t color,
                           double width, int numdat) {
  const TPen pen{Color(color)};
  for (int k = 0; k < numdat; ++k) {
    const double x = datasetx[k];
    FDrawWorld.Line(x - width / 2, datasety1[k], x + width / 2, datasety1[k], pen);
    FDrawWorld.Line(x, datasety1[k], x, datasety2[k], pen);
    FDrawWorld.Line(x - width / 2, datasety2[k], x + width / 2, datasety2[k], pen);
  }
}

void TGraph::DataMark(double x, double y, double halfSize, uint8_t color, TMarkShape shape) {
  GetCanvas()->Mark(FDrawWorld.ToDevice(x, y), halfSize, halfSize, shape, Color(color));
}

void TGraph::DataLine(double x1, double y1, double x2, double y2, uint8_t color, TPenStyle penStyle) {
  FDrawWorld.Line(x1, y1, x2, y2, TPen{Color(color), 1, penStyle});
}

void TGraph::PrePlot() {
  FOldClipRect = GetCanvas()->Clip();
  FTempA = FDrawWorld.World();
  FTempB = FPlotClip;
  FTempView = FDrawWorld.View();
  FDrawWorld.SetWorld(FPlotClip);
  FDrawWorld.SetView(FPlotRect);
  FDrawWorld.ClipTo(FPlotClip);
}

void TGraph::PostPlot() {
  FDrawWorld.SetWorld(FTempA);
  FDrawWorld.SetView(FTempView);
  FPlotClip = FTempB;
  GetCanvas()->SetClip(FOldClipRect);
}

}  // namespace vostrel
