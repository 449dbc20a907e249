#pragma once
// TDrawWorld: maps a rectangle of data ("world") coordinates, y growing upward, linearly onto
// a device rectangle of a canvas, and draws there in world coordinates: lines and polylines
// (absolute, or relative to the current position), rectangles, marks and text, and clipping
// to a world rectangle. The chart object keeps one and re-targets it for its frame and for
// its plot area.

#include <string>
#include <vector>

#include "report/chart/canvas.h"

namespace vostrel {

struct WorldRect {
  double left = 0, bottom = 0, right = 0, top = 0;
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
  bool operator==(const WorldRect&) const = default;
};

class TDrawWorld {
 public:
  void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }  // not owned
  TCanvas* Canvas() const { return FCanvas; }
  void SetWorld(const WorldRect& world) { FWorldRect = world; }
  const WorldRect& World() const { return FWorldRect; }
  void SetView(const TRectD& view) { FViewRect = view; }
  const TRectD& View() const { return FViewRect; }

  TPointD ToDevice(double x, double y) const;
  // Device length of a world length along x or y (always positive for a positive length).
  double DeviceDX(double dx) const;
  double DeviceDY(double dy) const;

  void MoveTo(double x, double y);
  void MoveRel(double dx, double dy);
  void LineTo(double x, double y, const TPen& pen);
  void LineRel(double dx, double dy, const TPen& pen);
  void Line(double x1, double y1, double x2, double y2, const TPen& pen);
  // Points (xs[k], ys[k]) for k = 0..n-1.
  void Polyline(const double* xs, const double* ys, int n, const TPen& pen);
  void Rectangle(double x1, double y1, double x2, double y2, const TBrush& brush, const TPen* outline);
  // A mark of the given half sizes in world units.
  void Mark(double x, double y, double halfWidth, double halfHeight, TMarkShape shape, TColor color);
  void Text(double x, double y, const std::string& text, const TTextStyle& style);
  // Drawing is cut to the device rectangle of the world rectangle.
  void ClipTo(const WorldRect& clip);

 private:
  TCanvas* FCanvas = nullptr;
  WorldRect FWorldRect{0, 0, 1, 1};
  TRectD FViewRect{0, 0, 1, 1};
  double FCurX = 0, FCurY = 0;
  std::vector<TPointD> FPoints;  // polyline buffer, reused
};

}  // namespace vostrel
