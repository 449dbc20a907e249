#pragma once
// TRecordingCanvas: a canvas that keeps every call as a record instead of drawing, for tests
// that check what a chart draws: where, how large and in which colour. Each record holds the
// clip in force when it was made.

#include <optional>
#include <string>
#include <vector>

#include "report/chart/canvas.h"

namespace vostrel {

struct TCanvasRecord {
  enum Kind { Fill, Line, Polyline, Polygon, Rectangle, Mark, Text } kind = Fill;
  std::vector<TPointD> points;  // line: from, to; rectangle: top-left, bottom-right; mark, text: the point
  TPen pen;                     // lines, polylines and outlines
  bool outlined = false;        // rectangles, polygons
  TBrush brush;                 // fill, rectangles, polygons
  TColor color;                 // fill, marks
  double halfWidth = 0, halfHeight = 0;
  TMarkShape shape = TMarkShape::Square;
  std::string text;
  TTextStyle style;
  std::optional<TRectD> clip;
};

class TRecordingCanvas : public TCanvas {
 public:
  TRecordingCanvas(double width, double height) : FWidth(width), FHeight(height) {}

  double Width() const override { return FWidth; }
  double Height() const override { return FHeight; }

  void Fill(TColor color) override;
  void Line(TPointD from, TPointD to, const TPen& pen) override;
  void Polyline(std::span<const TPointD> points, const TPen& pen) override;
  void Polygon(std::span<const TPointD> points, const TBrush& brush, const TPen* outline) override;
  void Rectangle(const TRectD& rect, const TBrush& brush, const TPen* outline) override;
  void Mark(TPointD centre, double halfWidth, double halfHeight, TMarkShape shape, TColor color) override;
  void Text(TPointD anchor, const std::string& text, const TTextStyle& style) override;

  std::vector<TCanvasRecord> records;

  // The records of one kind, in order.
  std::vector<TCanvasRecord> OfKind(TCanvasRecord::Kind kind) const;
  // The texts drawn, in order.
  std::vector<std::string> Texts() const;
  // The first text record equal to `text`; null when there is none.
  const TCanvasRecord* FindText(const std::string& text) const;

 protected:
  void ClipChanged() override {}

 private:
  TCanvasRecord& Add(TCanvasRecord::Kind kind);
  double FWidth, FHeight;
};

}  // namespace vostrel
