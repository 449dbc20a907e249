#pragma once
// TCanvas: the drawing surface the charts draw on, in device units (pixels for the screen and
// SVG, y growing downward). It offers what a framed chart needs and nothing more: lines,
// polylines, rectangles, marks and text, each call carrying its own pen, brush or text style,
// and one clip rectangle. Text is placed by an anchor point and an alignment, so that a
// surface without font metrics (the SVG writer) lays it out as well as one with them (a
// QPainter surface). Implementations: the SVG writer, the recording canvas of the tests, and
// in the desktop program one QPainter canvas for windows, PNG, PDF and the printer.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vostrel {

struct TColor {
  uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const TColor&) const = default;
};
inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clWhite{255, 255, 255};

struct TPointD {
  double x = 0, y = 0;
  constexpr bool operator==(const TPointD&) const = default;
};

// A device rectangle; top < bottom.
struct TRectD {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  constexpr bool operator==(const TRectD&) const = default;
};

enum class TPenStyle : uint8_t { Solid, Dash, Dot, DashDot };

struct TPen {
  TColor Color;
  double Width = 1;  // device units
  TPenStyle Style = TPenStyle::Solid;
  constexpr bool operator==(const TPen&) const = default;
};

enum class TBrushStyle : uint8_t { Clear, Solid };

struct TBrush {
  TColor Color;
  TBrushStyle Style = TBrushStyle::Solid;
  constexpr bool operator==(const TBrush&) const = default;
};

enum class TMarkShape : uint8_t { Square, Cross, Diamond, Circle };

enum class THorizontalAlign : uint8_t { Left, Center, Right };
// Which line of the text's box lies on the anchor.
enum class TVerticalAlign : uint8_t { Top, Center, Baseline, Bottom };
// Charts use a proportional face, text pages a fixed-width one; the surface picks the fonts.
enum class TFontFamily : uint8_t { Sans, Fixed };

struct TTextStyle {
  double Size = 10;   // points
  double Angle = 0;   // degrees, counter-clockwise, turned about the anchor
  THorizontalAlign Horizontal = THorizontalAlign::Left;
  TVerticalAlign Vertical = TVerticalAlign::Baseline;
  TColor Color;
  TFontFamily Family = TFontFamily::Sans;
  constexpr bool operator==(const TTextStyle&) const = default;
};

// A text style by its parts, for the charts that place their texts one by one.
inline TTextStyle MakeTextStyle(double size, THorizontalAlign h, TVerticalAlign v, TColor color, double angle = 0) {
  TTextStyle s;
  s.Size = size;
  s.Horizontal = h;
  s.Vertical = v;
  s.Color = color;
  s.Angle = angle;
  return s;
}

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  virtual double Width() const = 0;
  virtual double Height() const = 0;

  // Paints the whole surface (and forgets nothing drawn before on surfaces that keep it).
  virtual void Fill(TColor color) = 0;
  virtual void Line(TPointD from, TPointD to, const TPen& pen) = 0;
  virtual void Polyline(std::span<const TPointD> points, const TPen& pen) = 0;
  // The closed polygon filled with the brush and outlined with the pen (no outline when null).
  virtual void Polygon(std::span<const TPointD> points, const TBrush& brush, const TPen* outline) = 0;
  // The rectangle filled with the brush and outlined with the pen (no outline when null).
  virtual void Rectangle(const TRectD& rect, const TBrush& brush, const TPen* outline) = 0;
  // A small symbol centred on the point, halfWidth and halfHeight from its centre to its edges.
  virtual void Mark(TPointD centre, double halfWidth, double halfHeight, TMarkShape shape, TColor color) = 0;
  // One line of text (UTF-8) at the anchor, on a clear background.
  virtual void Text(TPointD anchor, const std::string& text, const TTextStyle& style) = 0;
  // The width and the height of the text's box, for layouts that must keep texts apart. A
  // surface without font metrics estimates them from the size (96 device units to the inch,
  // an average sans-serif letter about 0.55 em wide, a line 1.2 em high).
  virtual double TextWidth(const std::string& text, const TTextStyle& style) const {
    return 0.55 * style.Size * 96.0 / 72.0 * double(text.size());
  }
  virtual double TextHeight(const TTextStyle& style) const { return 1.2 * style.Size * 96.0 / 72.0; }

  // Everything drawn from now on is cut to the rectangle; none: the whole surface.
  void SetClip(const std::optional<TRectD>& clip) {
    FClip = clip;
    ClipChanged();
  }
  const std::optional<TRectD>& Clip() const { return FClip; }

 protected:
  virtual void ClipChanged() = 0;

 private:
  std::optional<TRectD> FClip;
};

}  // namespace vostrel
