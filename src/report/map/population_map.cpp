#include "report/map/population_map.h"

#include <algorithm>
#include <cmath>

#include "report/map/landscape_map.h"

namespace vostrel {

namespace {

constexpr double kScreenLimit = 2147483648.0;

double Clamped(double v) { return std::clamp(v, -kScreenLimit, kScreenLimit); }

double SqrtCapacity(double k) { return k < 0.000001 ? 0.0 : std::sqrt(k); }

TColor Shaded(TColor full, double fullness) {
  const double f = std::clamp(fullness, 0.0, 1.0);
  return TColor{uint8_t(std::lround(full.r * f)), uint8_t(std::lround(full.g * f)), uint8_t(std::lround(full.b * f))};
}

// The end of a line at population `at` towards `other`: its centre when it sends dispersers,
// else short of its rim by a third of the gap between the rims, at most 5 units.
TPointD LineEnd(const TMapLayout& l, int at, int other, bool sends) {
  const TPointD p = l.Position[std::size_t(at)], q = l.Position[std::size_t(other)];
  const double dx = q.x - p.x, dy = q.y - p.y, d = std::hypot(dx, dy);
  if (sends || d <= 0) return p;
  const double gap = std::max(d - l.Radius[std::size_t(at)] - l.Radius[std::size_t(other)], 0.0);
  const double from = std::min(l.Radius[std::size_t(at)] + std::min(gap / 3, 5.0), d);
  return TPointD{p.x + dx / d * from, p.y + dy / d * from};
}

}  // namespace

TPointD TMapLayout::ToDevice(double x, double y) const {
  return TPointD{Clamped(OffsetX + (x - MinX) * Scale), Clamped(OffsetY + (y - MinY) * Scale)};
}

TMapLayout LayOutPopulationMap(const std::vector<TMapPopulation>& pops, const TRectD& view, double circleScale) {
  TMapLayout l;
  const double w = std::max(view.Width(), 1.0), h = std::max(view.Height(), 1.0);
  l.MX = std::round(5 * w / 28);
  l.MY = std::round(h * 5 / 28);
  if (pops.empty()) return l;
  double maxX = pops[0].X, maxY = pops[0].Y;
  l.MinX = pops[0].X;
  l.MinY = pops[0].Y;
  for (const TMapPopulation& p : pops) {
    l.MinX = std::min(l.MinX, p.X);
    l.MinY = std::min(l.MinY, p.Y);
    maxX = std::max(maxX, p.X);
    maxY = std::max(maxY, p.Y);
  }
  const double spanX = maxX - l.MinX, spanY = maxY - l.MinY;
  const double roomX = std::max(w - l.MX, 1.0), roomY = std::max(h - l.MY, 1.0);
  // One scale for both axes; the extent that needs the smaller one fills its side.
  if (spanX > 0 && spanY > 0) l.Scale = std::min(roomX / spanX, roomY / spanY);
  else if (spanX > 0) l.Scale = roomX / spanX;
  else if (spanY > 0) l.Scale = roomY / spanY;
  // Centred: the unused room is shared on both sides.
  l.OffsetX = view.left + (w - spanX * l.Scale) / 2;
  l.OffsetY = view.top + (h - spanY * l.Scale) / 2;

  double largest = 0;
  for (const TMapPopulation& p : pops) largest = std::max({largest, SqrtCapacity(p.Capacity), SqrtCapacity(p.CapacityMax)});
  // The largest circle also stays within the half margins, so that no circle is cut at the
  // edge of the view.
  const double biggest = std::min({(l.MX + l.MY) / 2, std::sqrt(w * h / (double(pops.size()) * 2 * 3.14)),
                                   std::min(l.MX, l.MY) / 2});
  const double factor = largest > 0 ? biggest / largest : 0;
  for (const TMapPopulation& p : pops) {
    l.Position.push_back(l.ToDevice(p.X, p.Y));
    l.Radius.push_back(std::min(SqrtCapacity(p.Capacity) * factor * circleScale, w - 1));
  }
  return l;
}

void DrawPopulationMap(TCanvas& canvas, const TRectD& view, const std::vector<TMapPopulation>& pops,
                       const std::vector<TMapLink>& links, const TMapStyle& style, const TLandscapeMap* landscape) {
  canvas.Rectangle(view, TBrush{clWhite}, nullptr);
  const double circleScale = landscape ? landscape->scale : style.CircleScale;
  const TMapLayout l = LayOutPopulationMap(pops, view, circleScale);
  if (landscape) {
    DrawLandscapeMap(
        canvas, *landscape, [&l](double x, double y) { return l.ToDevice(x, y); },
        [&pops](int n) {
          if (n < 1 || n > int(pops.size())) return 0.0;
          const TMapPopulation& p = pops[std::size_t(n - 1)];
          return p.Capacity > 0 ? p.Abundance / p.Capacity : 0.0;
        });
  }
  const TPen linePen{style.Line};
  for (const TMapLink& link : links) {
    if (!link.ASends && !link.BSends) continue;
    canvas.Line(LineEnd(l, link.A, link.B, link.ASends), LineEnd(l, link.B, link.A, link.BSends), linePen);
  }
  for (std::size_t i = 0; i < pops.size(); ++i) {
    const TMapPopulation& p = pops[i];
    const double fullness = p.Capacity > 0 ? p.Abundance / p.Capacity : 0.0;
    if (l.Radius[i] > 0)
      canvas.Mark(l.Position[i], l.Radius[i], l.Radius[i], TMarkShape::Circle, Shaded(style.Population, fullness));
  }
  if (pops.empty() || pops[0].Name.starts_with("!")) return;
  TTextStyle text;
  text.Size = style.FontSize;
  text.Color = style.Text;
  text.Horizontal = THorizontalAlign::Center;
  text.Vertical = TVerticalAlign::Center;
  for (std::size_t i = 0; i < pops.size(); ++i) {
    const TMapPopulation& p = pops[i];
    std::string label = p.Name;
    if (!(p.Capacity > 0)) {
      if (style.ZeroKStyle == 1) continue;
      if (style.ZeroKStyle == 0) label = style.ZeroKText;
    }
    // A white halo keeps the label readable on a dark (nearly empty) circle.
    TTextStyle halo = text;
    halo.Color = clWhite;
    const TPointD at = l.Position[i];
    for (const TPointD d : {TPointD{-1, 0}, TPointD{1, 0}, TPointD{0, -1}, TPointD{0, 1}})
      canvas.Text(TPointD{at.x + d.x, at.y + d.y}, label, halo);
    canvas.Text(at, label, text);
  }
}

}  // namespace vostrel
