#include "report/chart/recording_canvas.h"

namespace vostrel {

TCanvasRecord& TRecordingCanvas::Add(TCanvasRecord::Kind kind) {
  TCanvasRecord& r = records.emplace_back();
  r.kind = kind;
  r.clip = Clip();
  return r;
}

void TRecordingCanvas::Fill(TColor color) {
  TCanvasRecord& r = Add(TCanvasRecord::Fill);
  r.color = color;
  r.brush = TBrush{color, TBrushStyle::Solid};
}

void TRecordingCanvas::Line(TPointD from, TPointD to, const TPen& pen) {
  TCanvasRecord& r = Add(TCanvasRecord::Line);
  r.points = {from, to};
  r.pen = pen;
}

void TRecordingCanvas::Polyline(std::span<const TPointD> points, const TPen& pen) {
  TCanvasRecord& r = Add(TCanvasRecord::Polyline);
  r.points.assign(points.begin(), points.end());
  r.pen = pen;
}

void TRecordingCanvas::Polygon(std::span<const TPointD> points, const TBrush& brush, const TPen* outline) {
  TCanvasRecord& r = Add(TCanvasRecord::Polygon);
  r.points.assign(points.begin(), points.end());
  r.brush = brush;
  r.outlined = outline != nullptr;
  if (outline) r.pen = *outline;
}

void TRecordingCanvas::Rectangle(const TRectD& rect, const TBrush& brush, const TPen* outline) {
  TCanvasRecord& r = Add(TCanvasRecord::Rectangle);
  r.points = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  r.brush = brush;
  r.outlined = outline != nullptr;
  if (outline) r.pen = *outline;
}

void TRecordingCanvas::Mark(TPointD centre, double halfWidth, double halfHeight, TMarkShape shape, TColor color) {
  TCanvasRecord& r = Add(TCanvasRecord::Mark);
  r.points = {centre};
  r.halfWidth = halfWidth;
  r.halfHeight = halfHeight;
  r.shape = shape;
  r.color = color;
}

void TRecordingCanvas::Text(TPointD anchor, const std::string& text, const TTextStyle& style) {
  TCanvasRecord& r = Add(TCanvasRecord::Text);
  r.points = {anchor};
  r.text = text;
  r.style = style;
}

std::vector<TCanvasRecord> TRecordingCanvas::OfKind(TCanvasRecord::Kind kind) const {
  std::vector<TCanvasRecord> out;
  for (const TCanvasRecord& r : records)
    if (r.kind == kind) out.push_back(r);
  return out;
}

std::vector<std::string> TRecordingCanvas::Texts() const {
  std::vector<std::string> out;
  for (const TCanvasRecord& r : records)
    if (r.kind == TCanvasRecord::Text) out.push_back(r.text);
  return out;
}

const TCanvasRecord* TRecordingCanvas::FindText(const std::string& text) const {
  for (const TCanvasRecord& r : records)
    if (r.kind == TCanvasRecord::Text && r.text == text) return &r;
  return nullptr;
}

}  // namespace vostrel
