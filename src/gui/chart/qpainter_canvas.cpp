/*
 * Implements the chart canvas on a caller's QPainter: each call sets the pen or brush it needs and
 * draws, with colours passing through ToQColor, which turns them into grey levels when the canvas
 * is monochrome. Fill, Polygon and Text save and restore the painter around what they change;
 * Line, Polyline, Rectangle and Mark leave any pen or brush they set for the next call. Text sizes
 * are points converted to pixels for the painter's device. Measuring reuses one cached
 * QFontMetricsF while consecutive requests share a size and family. Clipping follows the base
 * canvas's clip through ClipChanged.
 */
#include "gui/chart/qpainter_canvas.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>

namespace vostrel {

namespace {

// Solid breaks out of the switch to the solid line below.
Qt::PenStyle ToQtStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::Dash:
      return Qt::DashLine;
    case TPenStyle::Dot:
      return Qt::DotLine;
    case TPenStyle::DashDot:
      return Qt::DashDotLine;
    case TPenStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

}  // namespace

TQPainterCanvas::TQPainterCanvas(QPainter& painter, double width, double height, bool monochrome)
    : FPainter(painter), FWidth(width), FHeight(height), FMonochrome(monochrome) {
  // Both hints are set on the caller's painter and stay set after the canvas is gone.
  FPainter.setRenderHint(QPainter::Antialiasing, true);
  FPainter.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor TQPainterCanvas::ToQColor(TColor color) const {
  if (!FMonochrome) return QColor(color.r, color.g, color.b);
  // qGray weights the channels 11, 16 and 5 over 32, so pure red 255,0,0 becomes grey (255 × 11) /
  // 32 = 87.
  const int grey = qGray(color.r, color.g, color.b);
  return QColor(grey, grey, grey);
}

void TQPainterCanvas::UsePen(const TPen& pen) {
  QPen qpen(ToQColor(pen.Color));
  qpen.setWidthF(pen.Width);
  qpen.setStyle(ToQtStyle(pen.Style));
  // Flat caps end a line at its end points, so thick or dashed lines do not run past them.
  qpen.setCapStyle(Qt::FlatCap);
  FPainter.setPen(qpen);
  // No brush, so a following drawRect draws only an outline.
  FPainter.setBrush(Qt::NoBrush);
}

void TQPainterCanvas::Fill(TColor color) {
  FPainter.save();
  // Clipping is off for the fill, so it covers the whole width and height whatever clip is set;
  // the restore brings the clip back.
  FPainter.setClipping(false);
  FPainter.fillRect(QRectF(0, 0, FWidth, FHeight), ToQColor(color));
  FPainter.restore();
}

void TQPainterCanvas::Line(TPointD from, TPointD to, const TPen& pen) {
  UsePen(pen);
  FPainter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void TQPainterCanvas::Polyline(std::span<const TPointD> points, const TPen& pen) {
  // Fewer than two points draw nothing.
  if (points.size() < 2) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPointD& p : points) polygon << QPointF(p.x, p.y);
  UsePen(pen);
  FPainter.drawPolyline(polygon);
}

void TQPainterCanvas::Polygon(std::span<const TPointD> points, const TBrush& brush, const TPen* outline) {
  if (points.size() < 2) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPointD& p : points) polygon << QPointF(p.x, p.y);
  // Saved so that the pen and brush set for the polygon do not carry over to later calls.
  FPainter.save();
  if (outline)
    UsePen(*outline);
  else
    FPainter.setPen(Qt::NoPen);
  // Any brush style other than Solid fills nothing, leaving only the outline, if there is one.
  FPainter.setBrush(brush.Style == TBrushStyle::Solid ? QBrush(ToQColor(brush.Color)) : QBrush(Qt::NoBrush));
  FPainter.drawPolygon(polygon);
  FPainter.restore();
}

void TQPainterCanvas::Rectangle(const TRectD& rect, const TBrush& brush, const TPen* outline) {
  const QRectF r(rect.left, rect.top, rect.Width(), rect.Height());
  // fillRect ignores the painter's pen; the outline, if any, is drawn over the fill afterwards.
  if (brush.Style == TBrushStyle::Solid) FPainter.fillRect(r, ToQColor(brush.Color));
  if (outline) {
    UsePen(*outline);
    FPainter.drawRect(r);
  }
}

void TQPainterCanvas::Mark(TPointD centre, double halfWidth, double halfHeight, TMarkShape shape, TColor color) {
  const double x = centre.x, y = centre.y;
  switch (shape) {
    case TMarkShape::Square:
      FPainter.fillRect(QRectF(x - halfWidth, y - halfHeight, 2 * halfWidth, 2 * halfHeight), ToQColor(color));
      break;
    case TMarkShape::Cross:
      // The cross is drawn with a solid pen one unit wide in the mark's colour.
      UsePen(TPen{color, 1, TPenStyle::Solid});
      FPainter.drawLine(QPointF(x - halfWidth, y - halfHeight), QPointF(x + halfWidth, y + halfHeight));
      FPainter.drawLine(QPointF(x - halfWidth, y + halfHeight), QPointF(x + halfWidth, y - halfHeight));
      break;
    case TMarkShape::Diamond: {
      QPainterPath path;
      path.moveTo(x, y - halfHeight);
      path.lineTo(x + halfWidth, y);
      path.lineTo(x, y + halfHeight);
      path.lineTo(x - halfWidth, y);
      path.closeSubpath();
      FPainter.fillPath(path, ToQColor(color));
      break;
    }
    case TMarkShape::Circle: {
      QPainterPath path;
      // halfWidth and halfHeight are the radii, so the mark is an ellipse when they differ.
      path.addEllipse(QPointF(x, y), halfWidth, halfHeight);
      FPainter.fillPath(path, ToQColor(color));
      break;
    }
  }
}

QFont TQPainterCanvas::FontFor(const TTextStyle& style) const {
  // Fixed takes the system's fixed-width font; every other family starts from "Sans Serif", and
  // only Sans also gets the sans-serif hint.
  QFont font = style.Family == TFontFamily::Fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                  : QFont(QStringLiteral("Sans Serif"));
  if (style.Family == TFontFamily::Sans) font.setStyleHint(QFont::SansSerif);
  // Sizes in points, scaled to the device: 72 points to the inch.
  const int dpi = FPainter.device() ? FPainter.device()->logicalDpiY() : 96;
  // Example: 9 points at 96 dpi gives 9 × 96 / 72 + 0.5 = 12.5, truncated to 12 pixels; a size
  // that would round to 0 becomes 1.
  font.setPixelSize(std::max(1, static_cast<int>(style.Size * dpi / 72.0 + 0.5)));
  return font;
}

void TQPainterCanvas::Text(TPointD anchor, const std::string& text, const TTextStyle& style) {
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = FontFor(style);
  // Text measures with its own metrics, so drawing leaves the cache of MetricsFor untouched.
  const QFontMetricsF metrics(font, FPainter.device());
  const double width = metrics.horizontalAdvance(qtext);
  double dx = 0;
  if (style.Horizontal == THorizontalAlign::Center) dx = -width / 2;
  if (style.Horizontal == THorizontalAlign::Right) dx = -width;
  double dy = 0;  // from the anchor to the baseline
  switch (style.Vertical) {
    case TVerticalAlign::Top:
      dy = metrics.ascent();
      break;
    case TVerticalAlign::Center:
      // Places the middle of the text on the anchor: with the baseline at (ascent − descent) / 2,
      // the text spans from −(ascent + descent) / 2 to +(ascent + descent) / 2.
      dy = (metrics.ascent() - metrics.descent()) / 2;
      break;
    case TVerticalAlign::Bottom:
      dy = -metrics.descent();
      break;
    case TVerticalAlign::Baseline:
      break;
  }
  FPainter.save();
  FPainter.setFont(font);
  FPainter.setPen(ToQColor(style.Color));
  FPainter.translate(anchor.x, anchor.y);
  // Qt rotates clockwise on a y-down device, so the angle is negated to turn positive angles
  // counter-clockwise. dx and dy are applied after the rotation, so the alignment follows the
  // rotated text.
  if (style.Angle != 0) FPainter.rotate(-style.Angle);
  FPainter.drawText(QPointF(dx, dy), qtext);
  FPainter.restore();
}

const QFontMetricsF& TQPainterCanvas::MetricsFor(const TTextStyle& style) const {
  // Keyed on size and family only, since those are all FontFor uses; colour, angle and alignment
  // do not change the measurement.
  if (!FMetrics || FMetricsStyle != std::pair(style.Size, style.Family)) {
    // Replaces the stored metrics, so a reference returned earlier now refers to the new style's
    // metrics.
    FMetrics.emplace(FontFor(style), FPainter.device());
    FMetricsStyle = {style.Size, style.Family};
  }
  return *FMetrics;
}

double TQPainterCanvas::TextWidth(const std::string& text, const TTextStyle& style) const {
  return MetricsFor(style).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double TQPainterCanvas::TextHeight(const TTextStyle& style) const { return MetricsFor(style).height(); }

void TQPainterCanvas::ClipChanged() {
  // With no clip from the base canvas, clipping is turned off entirely.
  if (const auto& clip = Clip())
    FPainter.setClipRect(QRectF(clip->left, clip->top, clip->Width(), clip->Height()));
  else
    FPainter.setClipping(false);
}

}  // namespace vostrel
