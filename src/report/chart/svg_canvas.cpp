#include "report/chart/svg_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "util/textfile.h"

namespace vostrel {

namespace {

constexpr const char* kEol = "\r\n";  // every file the program writes ends its lines so

// A coordinate or size with at most two decimals, "." as the decimal point whatever the locale.
std::string Num(double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s(buf, ec == std::errc() ? end : buf);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string Rgb(TColor c) {
  static const char* hex = "0123456789abcdef";
  std::string s = "#";
  for (uint8_t v : {c.r, c.g, c.b}) {
    s += hex[v >> 4];
    s += hex[v & 15];
  }
  return s;
}

std::string Attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

std::string Stroke(const TPen& pen) {
  std::string s = Attr("stroke", Rgb(pen.Color)) + Attr("stroke-width", Num(pen.Width));
  const double w = std::max(pen.Width, 1.0);
  switch (pen.Style) {
    case TPenStyle::Solid: break;
    case TPenStyle::Dash: s += Attr("stroke-dasharray", Num(6 * w) + " " + Num(3 * w)); break;
    case TPenStyle::Dot: s += Attr("stroke-dasharray", Num(w) + " " + Num(2 * w)); break;
    case TPenStyle::DashDot:
      s += Attr("stroke-dasharray", Num(6 * w) + " " + Num(2 * w) + " " + Num(w) + " " + Num(2 * w));
      break;
  }
  return s;
}

// Lengths of a UTF-8 sequence by its first byte; 0 for a byte that cannot start one.
int Utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// Baseline offset that puts the given line of a text's box on the anchor (sans-serif faces
// ascend about 0.9 em above the baseline and descend about 0.21 em below it).
const char* BaselineShift(TVerticalAlign v) {
  switch (v) {
    case TVerticalAlign::Top: return "0.9em";
    case TVerticalAlign::Center: return "0.35em";
    case TVerticalAlign::Bottom: return "-0.21em";
    case TVerticalAlign::Baseline: break;
  }
  return nullptr;
}

const char* Anchor(THorizontalAlign h) {
  switch (h) {
    case THorizontalAlign::Left: return "start";
    case THorizontalAlign::Center: return "middle";
    case THorizontalAlign::Right: return "end";
  }
  return "start";
}

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int n = Utf8Length(c);
    bool valid = n > 0 && i + std::size_t(n) <= text.size();
    for (int k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0xC0) == 0x80;
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(text, i, std::size_t(n));
      i += std::size_t(n);
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c < 0x20 && c != '\t' ? '?' : char(c);
    }
    ++i;
  }
  return out;
}

TSvgCanvas::TSvgCanvas(double width, double height) : FWidth(width), FHeight(height) {}

void TSvgCanvas::SetTitle(const std::string& title, const std::string& description) {
  FTitle = title;
  FDescription = description;
}

void TSvgCanvas::Fill(TColor color) {
  FBody += "<rect" + Attr("x", "0") + Attr("y", "0") + Attr("width", Num(FWidth)) + Attr("height", Num(FHeight)) +
           Attr("fill", Rgb(color)) + "/>" + kEol;
}

void TSvgCanvas::Line(TPointD from, TPointD to, const TPen& pen) {
  FBody += "<line" + Attr("x1", Num(from.x)) + Attr("y1", Num(from.y)) + Attr("x2", Num(to.x)) +
           Attr("y2", Num(to.y)) + Stroke(pen) + "/>" + kEol;
}

void TSvgCanvas::Polyline(std::span<const TPointD> points, const TPen& pen) {
  if (points.empty()) return;
  std::string list;
  for (const TPointD& p : points) list += (list.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
  FBody += "<polyline" + Attr("points", list) + Attr("fill", "none") + Stroke(pen) +
           Attr("stroke-linejoin", "round") + "/>" + kEol;
}

void TSvgCanvas::Polygon(std::span<const TPointD> points, const TBrush& brush, const TPen* outline) {
  if (points.empty()) return;
  std::string list;
  for (const TPointD& p : points) list += (list.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
  FBody += "<polygon" + Attr("points", list) +
           Attr("fill", brush.Style == TBrushStyle::Solid ? Rgb(brush.Color) : "none") +
           (outline ? Stroke(*outline) : Attr("stroke", "none")) + "/>" + kEol;
}

void TSvgCanvas::Rectangle(const TRectD& rect, const TBrush& brush, const TPen* outline) {
  const double x = std::min(rect.left, rect.right), y = std::min(rect.top, rect.bottom);
  FBody += "<rect" + Attr("x", Num(x)) + Attr("y", Num(y)) + Attr("width", Num(std::fabs(rect.Width()))) +
           Attr("height", Num(std::fabs(rect.Height()))) +
           Attr("fill", brush.Style == TBrushStyle::Solid ? Rgb(brush.Color) : "none") +
           (outline ? Stroke(*outline) : Attr("stroke", "none")) + "/>" + kEol;
}

void TSvgCanvas::Mark(TPointD c, double hw, double hh, TMarkShape shape, TColor color) {
  switch (shape) {
    case TMarkShape::Square:
      FBody += "<rect" + Attr("x", Num(c.x - hw)) + Attr("y", Num(c.y - hh)) + Attr("width", Num(2 * hw)) +
               Attr("height", Num(2 * hh)) + Attr("fill", Rgb(color)) + "/>" + kEol;
      break;
    case TMarkShape::Cross:
      FBody += "<path" +
               Attr("d", "M" + Num(c.x - hw) + "," + Num(c.y - hh) + "L" + Num(c.x + hw) + "," + Num(c.y + hh) + "M" +
                             Num(c.x - hw) + "," + Num(c.y + hh) + "L" + Num(c.x + hw) + "," + Num(c.y - hh)) +
               Attr("fill", "none") + Stroke(TPen{color, 1.5, TPenStyle::Solid}) + "/>" + kEol;
      break;
    case TMarkShape::Diamond:
      FBody += "<path" +
               Attr("d", "M" + Num(c.x) + "," + Num(c.y - hh) + "L" + Num(c.x + hw) + "," + Num(c.y) + "L" + Num(c.x) +
                             "," + Num(c.y + hh) + "L" + Num(c.x - hw) + "," + Num(c.y) + "Z") +
               Attr("fill", Rgb(color)) + "/>" + kEol;
      break;
    case TMarkShape::Circle:
      FBody += "<ellipse" + Attr("cx", Num(c.x)) + Attr("cy", Num(c.y)) + Attr("rx", Num(hw)) + Attr("ry", Num(hh)) +
               Attr("fill", Rgb(color)) + "/>" + kEol;
      break;
  }
}

void TSvgCanvas::Text(TPointD anchor, const std::string& text, const TTextStyle& style) {
  std::string e = "<text" + Attr("x", Num(anchor.x)) + Attr("y", Num(anchor.y));
  if (const char* dy = BaselineShift(style.Vertical)) e += Attr("dy", dy);
  e += Attr("font-family", style.Family == TFontFamily::Fixed ? "monospace" : "sans-serif");
  e += Attr("font-size", Num(style.Size * 96.0 / 72.0));  // points at 96 pixels per inch
  e += Attr("fill", Rgb(style.Color));
  if (style.Horizontal != THorizontalAlign::Left) e += Attr("text-anchor", Anchor(style.Horizontal));
  if (style.Angle != 0) e += Attr("transform", "rotate(" + Num(-style.Angle) + " " + Num(anchor.x) + " " + Num(anchor.y) + ")");
  e += Attr("xml:space", "preserve") + ">" + XmlEscape(text) + "</text>" + kEol;
  FBody += e;
}

void TSvgCanvas::CloseClipGroup() {
  if (!FInClipGroup) return;
  FBody += std::string("</g>") + kEol;
  FInClipGroup = false;
}

void TSvgCanvas::ClipChanged() {
  CloseClipGroup();
  if (!Clip()) return;
  const TRectD& r = *Clip();
  const std::string id = "clip" + std::to_string(++FClipCount);
  FDefs += "<clipPath" + Attr("id", id) + "><rect" + Attr("x", Num(std::min(r.left, r.right))) +
           Attr("y", Num(std::min(r.top, r.bottom))) + Attr("width", Num(std::fabs(r.Width()))) +
           Attr("height", Num(std::fabs(r.Height()))) + "/></clipPath>" + kEol;
  FBody += "<g" + Attr("clip-path", "url(#" + id + ")") + ">" + kEol;
  FInClipGroup = true;
}

std::string TSvgCanvas::Document() const {
  std::string doc = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>") + kEol;
  doc += "<svg" + Attr("xmlns", "http://www.w3.org/2000/svg") + Attr("version", "1.1") + Attr("width", Num(FWidth)) +
         Attr("height", Num(FHeight)) + Attr("viewBox", "0 0 " + Num(FWidth) + " " + Num(FHeight)) + ">" + kEol;
  if (!FTitle.empty()) doc += "<title>" + XmlEscape(FTitle) + "</title>" + kEol;
  if (!FDescription.empty()) doc += "<desc>" + XmlEscape(FDescription) + "</desc>" + kEol;
  if (!FDefs.empty()) doc += "<defs>" + std::string(kEol) + FDefs + "</defs>" + kEol;
  doc += FBody;
  if (FInClipGroup) doc += std::string("</g>") + kEol;
  doc += std::string("</svg>") + kEol;
  return doc;
}

void SaveSvgFile(const TSvgCanvas& canvas, const std::string& path) { SafeWriteFile(path, canvas.Document()); }

}  // namespace vostrel
