#include "report/chart/draw_world.h"

#include <algorithm>
#include <cmath>

namespace vostrel {

TPointD TDrawWorld::ToDevice(double x, double y) const {
  const double w = FWorldRect.Width(), h = FWorldRect.Height();
  const double fx = w != 0 ? (x - FWorldRect.left) / w : 0;
  const double fy = h != 0 ? (y - FWorldRect.bottom) / h : 0;
  return {FViewRect.left + fx * FViewRect.Width(), FViewRect.bottom - fy * FViewRect.Height()};
}

double TDrawWorld::DeviceDX(double dx) const {
  const double w = FWorldRect.Width();
  return w != 0 ? std::fabs(dx / w * FViewRect.Width()) : 0;
}

double TDrawWorld::DeviceDY(double dy) const {
  const double h = FWorldRect.Height();
  return h != 0 ? std::fabs(dy / h * FViewRect.Height()) : 0;
}

void TDrawWorld::MoveTo(double x, double y) {
  FCurX = x;
  FCurY = y;
}

void TDrawWorld::MoveRel(double dx, double dy) { MoveTo(FCurX + dx, FCurY + dy); }

void TDrawWorld::LineTo(double x, double y, const TPen& pen) {
  FCanvas->Line(ToDevice(FCurX, FCurY), ToDevice(x, y), pen);
  MoveTo(x, y);
}

void TDrawWorld::LineRel(double dx, double dy, const TPen& pen) { LineTo(FCurX + dx, FCurY + dy, pen); }

void TDrawWorld::Line(double x1, double y1, double x2, double y2, const TPen& pen) {
  MoveTo(x1, y1);
  LineTo(x2, y2, pen);
}

void TDrawWorld::Polyline(const double* xs, const double* ys, int n, const TPen& pen) {
  if (n <= 0) return;
  FPoints.clear();
  for (int k = 0; k < n; ++k) FPoints.push_back(ToDevice(xs[k], ys[k]));
  FCanvas->Polyline(FPoints, pen);
}

void TDrawWorld::Rectangle(double x1, double y1, double x2, double y2, const TBrush& brush, const TPen* outline) {
  const TPointD a = ToDevice(x1, y1), b = ToDevice(x2, y2);
  FCanvas->Rectangle({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, brush,
                     outline);
}

void TDrawWorld::Mark(double x, double y, double halfWidth, double halfHeight, TMarkShape shape, TColor color) {
  FCanvas->Mark(ToDevice(x, y), DeviceDX(halfWidth), DeviceDY(halfHeight), shape, color);
}

void TDrawWorld::Text(double x, double y, const std::string& text, const TTextStyle& style) {
  FCanvas->Text(ToDevice(x, y), text, style);
}

void TDrawWorld::ClipTo(const WorldRect& clip) {
  const TPointD a = ToDevice(clip.left, clip.top), b = ToDevice(clip.right, clip.bottom);
  FCanvas->SetClip(TRectD{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

}  // namespace vostrel
