#pragma once
// TGraph: the chart object. It lays a chart out in a drawing rectangle of a canvas (the plot
// area inset from it, the frame texts around), maps the data range onto the plot area, draws
// the axes with their ticks and tick labels, the frame texts, and the data through a few
// primitives (lines, marks, bars, error bars). Colours are palette indices; in monochrome mode
// (printers with two colours) everything is black. The object keeps no series of its own; it
// is bound to a canvas and a drawing rectangle before every drawing.

#include <string>

#include "report/chart/canvas.h"
#include "report/chart/chart_palette.h"
#include "report/chart/draw_world.h"

namespace vostrel {

// Text justification codes.
inline constexpr int CenterText = 0;
inline constexpr int LeftText = 1;
inline constexpr int RightText = 2;
inline constexpr int BottomText = 3;
inline constexpr int TopText = 4;
inline constexpr int BaselineText = 5;

class TGraph {
 public:
  TGraph();

  // ---- layout ----
  // The device rectangle of the whole chart; the plot rectangle is inset from it.
  void DefGraphWindow(double xx1, double yy1, double xx2, double yy2);
  void SetCanvas(TCanvas* canvas);  // not owned
  TCanvas* GetCanvas() const { return FDrawWorld.Canvas(); }
  double DrawWidth() const { return FDrawingRect.Width(); }
  double DrawHeight() const { return FDrawingRect.Height(); }
  const TRectD& DrawingRect() const { return FDrawingRect; }
  const TRectD& PlotRect() const { return FPlotRect; }

  // ---- data range and axes ----
  // The data range (left, bottom, right, top); the frame world is it widened by the margins.
  void SetGraphAreaWorld(double a, double b, double c, double d);
  void ScalePlotArea(double xx1, double yy1, double xx2, double yy2) { SetGraphAreaWorld(xx1, yy1, xx2, yy2); }
  const WorldRect& PlotClip() const { return FPlotClip; }
  const WorldRect& PlotWorld() const { return FPlotWorld; }
  // Where the axes stand: the x at which the y axis stands, the y at which the x axis stands.
  void SetXYIntercepts(double xx1, double yy1);
  double XIntercept() const { return FXInt; }
  double YIntercept() const { return FYInt; }
  // Rounds both ranges (in place), takes them as the data range, puts the axes where the
  // ranges ask, and returns the tick spacings.
  void AutoScale(double& xx1, double& yy1, double& xx2, double& yy2, double& ts1, double& ts2);
  // The axis line with a tick every `tick` from the intercept; `dir`: ticks on the other side.
  void DrawXAxis(bool dir, double tick);
  void DrawYAxis(bool dir, double tick);
  double TicSpaceX() const { return FTicSpaceX; }
  double TicSpaceY() const { return FTicSpaceY; }
  // Longer ticks with their labels at every NthTic-th tick, the intercept excepted.
  void LabelXAxis(int NthTic, bool dir);
  void LabelYAxis(int NthTic, bool dir);
  // A text in a frame of 0..1000 in both directions over the drawing rectangle, in the
  // current text style and justification, turned by `angle` degrees.
  void LabelGraphWindow(double x, double y, const std::string& GrLabel, double angle);

  // ---- primitives (data coordinates; arrays indexed from 0) ----
  void LinePlotData(const double* datasetx, const double* datasety, int numdat, uint8_t color,
                    TPenStyle penStyle = TPenStyle::Solid);
  // A line in a colour of its own rather than one of the palette (black when monochrome).
  void LinePlotData(const double* datasetx, const double* datasety, int numdat, TColor color,
                    TPenStyle penStyle = TPenStyle::Solid);
  // A mark at every point, 1.2 % of the world's width and height in size; types 0, 1, 2.
  void ScatterPlotData(const double* datasetx, const double* datasety, int numdat, uint8_t color, int marktype);
  // A bar per point, `width` wide, rising from the base line by |value - base|.
  void BargraphData(const double* datasetx, const double* datasety, uint8_t color, double width, int numdat,
                    TBrushStyle hatchStyle = TBrushStyle::Solid);
  // At every x: strokes `width` wide at y1 and y2 joined by a vertical line.
  void PlotErrorBars(const double* datasetx, const double* datasety1, const double* datasety2, uint8_t color,
                     double width, int numdat);
  // One mark of the given half size in device units (a reference point).
  void DataMark(double x, double y, double halfSize, uint8_t color, TMarkShape shape);
  // A line in data coordinates (reference lines, the median).
  void DataLine(double x1, double y1, double x2, double y2, uint8_t color, TPenStyle penStyle);

  // ---- text ----
  // Raises "SetTextJustify: unknown horizontal type" / "... vertical type" for other codes.
  void SetTextJustify(int horiz, int vert);
  void SetTextStyle(double angle, double size);
  double TextSize() const { return FTextStyle.Size; }
  // A text at a device point of the drawing, in the current text colour and size.
  void DeviceText(TPointD at, const std::string& text, THorizontalAlign h, TVerticalAlign v, double size,
                  TColor color);

  // ---- colours ----
  void SetColors(const TChartColors& colors) { FColors = colors; }
  const TChartColors& Colors() const { return FColors; }
  void SetMonochrome(bool monochrome) { FMonochrome = monochrome; }
  bool Monochrome() const { return FMonochrome; }
  // The palette colour of an index, black in monochrome mode.
  TColor Color(unsigned index) const;
  void SetPenColor(TColor color) { FPenColor = color; }
  TColor PenColor() const { return FPenColor; }
  void SetTextColor(TColor color) { FTextStyle.Color = color; }
  TColor TextColor() const { return FTextStyle.Color; }

  // ---- plotting a series ----
  // Maps the data range onto the plot rectangle and clips to it; PostPlot restores what
  // PrePlot saved (world, view and the canvas clip).
  void PrePlot();
  void PostPlot();

  // Decimals of tick labels when the label spacing asks for none.
  int DefaultDec = 1;

 private:
  // Tick positions of an axis from its intercept in both directions within lo..hi.
  template <class F>
  static void ForEachTick(double intercept, double spacing, double lo, double hi, F f);
  void UseFrameWorld();

  WorldRect FPlotWorld{0, 0, 1000, 1000};
  WorldRect FPlotClip{0, 0, 1000, 1000};
  TRectD FPlotRect, FDrawingRect;
  TDrawWorld FDrawWorld;
  int FNumTicX = 0, FNumTicY = 0;
  double FXInt = 0, FYInt = 0;
  double FTSX = 0, FTSY = 0;
  double FTicSpaceX = 0, FTicSpaceY = 0;
  WorldRect FTempA, FTempB;
  TRectD FTempView;
  std::optional<TRectD> FOldClipRect;
  bool FMonochrome = false;

  TChartColors FColors;
  TColor FPenColor = clBlack;
  TTextStyle FTextStyle;
};

}  // namespace vostrel
