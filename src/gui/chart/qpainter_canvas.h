#pragma once
// TQPainterCanvas: the chart layer's drawing surface on a QPainter, so one chart drawing serves
// the screen (a widget's paint event), PNG files (a QImage), PDF files (QPdfWriter) and the
// printer. The canvas draws in the painter's device units; the painter is the caller's and
// must outlive the canvas. With `monochrome` every colour is drawn as its grey level (a
// greyscale printer).

#include <QFont>
#include <QFontMetricsF>
#include <optional>

#include "report/chart/canvas.h"

class QPainter;
class QColor;

namespace vostrel {

class TQPainterCanvas : public TCanvas {
 public:
  TQPainterCanvas(QPainter& painter, double width, double height, bool monochrome = false);

  double Width() const override { return FWidth; }
  double Height() const override { return FHeight; }
  void Fill(TColor color) override;
  void Line(TPointD from, TPointD to, const TPen& pen) override;
  void Polyline(std::span<const TPointD> points, const TPen& pen) override;
  void Polygon(std::span<const TPointD> points, const TBrush& brush, const TPen* outline) override;
  void Rectangle(const TRectD& rect, const TBrush& brush, const TPen* outline) override;
  void Mark(TPointD centre, double halfWidth, double halfHeight, TMarkShape shape, TColor color) override;
  void Text(TPointD anchor, const std::string& text, const TTextStyle& style) override;
  double TextWidth(const std::string& text, const TTextStyle& style) const override;
  double TextHeight(const TTextStyle& style) const override;

 protected:
  void ClipChanged() override;

 private:
  QColor ToQColor(TColor color) const;
  void UsePen(const TPen& pen);
  QFont FontFor(const TTextStyle& style) const;
  // The metrics of the style measured last: a map measures thousands of names in one style.
  const QFontMetricsF& MetricsFor(const TTextStyle& style) const;

  QPainter& FPainter;  // not owned
  double FWidth, FHeight;
  bool FMonochrome;
  mutable std::optional<QFontMetricsF> FMetrics;
  mutable std::pair<double, TFontFamily> FMetricsStyle{-1, TFontFamily::Sans};
};

}  // namespace vostrel
