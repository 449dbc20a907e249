#include "report/map/population_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/map/label_placement.h"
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

// Beyond 50 populations the circles together would cover so much of the view that neighbours
// merge into one band: all of them shrink alike (down to 0.6 of their size at 800 populations
// and more), so that their areas still compare.
double CrowdedShrink(std::size_t populations) {
  if (populations <= 50) return 1.0;
  return std::max(0.6, 1.0 - 0.1 * std::log2(double(populations) / 50.0));
}

}  // namespace

TPointD TMapLayout::ToDevice(double x, double y) const {
  return TPointD{Clamped(OffsetX + (x - MinX) * Scale), Clamped(OffsetY + (y - MinY) * Scale)};
}

TMapLayout LayOutPopulationMap(const std::vector<TMapPopulation>& pops, const TRectD& view, double circleScale,
                               const TMapZoom& zoom) {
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
                                   std::min(l.MX, l.MY) / 2}) *
                         CrowdedShrink(pops.size());
  const double factor = largest > 0 ? biggest / largest : 0;
  // The zoom magnifies the fitted map about the view's centre.
  const double cx = view.left + w / 2, cy = view.top + h / 2;
  l.Scale *= zoom.Factor;
  l.OffsetX = cx + (l.OffsetX - cx) * zoom.Factor + zoom.PanX;
  l.OffsetY = cy + (l.OffsetY - cy) * zoom.Factor + zoom.PanY;
  for (const TMapPopulation& p : pops) {
    l.Position.push_back(l.ToDevice(p.X, p.Y));
    // Circles grow more slowly than distances, so that crowded populations come apart.
    l.Radius.push_back(std::min(SqrtCapacity(p.Capacity) * factor * circleScale * std::sqrt(zoom.Factor), w - 1));
  }
  return l;
}

std::vector<TMapLink> LinksToDraw(const std::vector<TMapLink>& links, TMapLines mode) {
  if (mode == TMapLines::None) return {};
  if (mode == TMapLines::All) return links;
  std::vector<TMapLink> strongest = links;
  const std::size_t keep = std::min(strongest.size(), std::max<std::size_t>(20, strongest.size() / 10));
  std::partial_sort(strongest.begin(), strongest.begin() + std::ptrdiff_t(keep), strongest.end(),
                    [](const TMapLink& a, const TMapLink& b) { return a.Strength > b.Strength; });
  strongest.resize(keep);
  return strongest;
}

int PopulationAt(const TMapLayout& l, TPointD point, double slack) {
  int best = -1;
  double bestGap = slack;
  for (std::size_t i = 0; i < l.Position.size(); ++i) {
    const double d = std::hypot(point.x - l.Position[i].x, point.y - l.Position[i].y);
    // Inside a circle counts as no gap at all; a later (drawn on top) circle wins a tie.
    const double gap = std::max(d - l.Radius[i], 0.0);
    if (gap <= bestGap) {
      best = int(i);
      bestGap = gap;
    }
  }
  return best;
}

std::vector<int> LabelOrder(const std::vector<TMapPopulation>& pops) {
  std::vector<int> order(pops.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&pops](int a, int b) {
    return pops[std::size_t(a)].CapacityMax > pops[std::size_t(b)].CapacityMax;
  });
  return order;
}

namespace {

// The text shown for population `p`; none (empty) when it shows nothing.
const std::string& LabelText(const TMapPopulation& p, const TMapStyle& style) {
  static const std::string none;
  if (p.Capacity > 0) return p.Name;
  if (style.ZeroKStyle == 1) return none;
  return style.ZeroKStyle == 0 ? style.ZeroKText : p.Name;
}

// The halo's offsets: a ring two units wide, so that a name reads over a crowded map's circles
// and lines.
constexpr TPointD kHalo[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1},
                             {-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}};

// The names that have room, each centred on its circle with a white halo that keeps it readable
// on a dark (nearly empty) circle and over lines. A name needs a clear margin around it (about
// a letter's width beside it, half a line above and below), so that the names shown stand
// apart rather than in rows of text. Only names near the view are measured, so that a zoomed
// map of thousands of populations measures the few it shows.
void DrawLabels(TCanvas& canvas, const TRectD& view, const std::vector<TMapPopulation>& pops, const TMapLayout& l,
                const TMapStyle& style) {
  TTextStyle text;
  text.Size = style.FontSize;
  text.Color = style.Text;
  text.Horizontal = THorizontalAlign::Center;
  text.Vertical = TVerticalAlign::Center;
  const double height = canvas.TextHeight(text), marginX = 0.6 * height, marginY = 0.5 * height;
  // No name is wider than this many line heights (16 characters), nor placed farther out.
  const double reach = 12 * height;
  static constexpr TRectD kNone{};
  std::vector<TRectD> spaced(pops.size(), kNone);
  for (std::size_t i = 0; i < pops.size(); ++i) {
    const std::string& label = LabelText(pops[i], style);
    const TPointD at = l.Position[i];
    if (label.empty() || at.x < view.left - reach || at.x > view.right + reach || at.y < view.top - reach ||
        at.y > view.bottom + reach)
      continue;
    const double half = canvas.TextWidth(label, text) / 2 + 2;  // the halo reaches two units out
    spaced[i] = TRectD{at.x - half - marginX, at.y - height / 2 - marginY, at.x + half + marginX,
                       at.y + height / 2 + marginY};
  }
  const std::vector<bool> shown = PlaceLabels(spaced, LabelOrder(pops), view);
  TTextStyle halo = text;
  halo.Color = clWhite;
  for (std::size_t i = 0; i < pops.size(); ++i) {
    if (!shown[i]) continue;
    const std::string& label = LabelText(pops[i], style);
    const TPointD at = l.Position[i];
    for (const TPointD d : kHalo) canvas.Text(TPointD{at.x + d.x, at.y + d.y}, label, halo);
    canvas.Text(at, label, text);
  }
}

void DrawCircles(TCanvas& canvas, const std::vector<TMapPopulation>& pops, const TMapLayout& l, const TMapStyle& style) {
  for (std::size_t i = 0; i < pops.size(); ++i) {
    const TMapPopulation& p = pops[i];
    const double fullness = p.Capacity > 0 ? p.Abundance / p.Capacity : 0.0;
    if (l.Radius[i] > 0)
      canvas.Mark(l.Position[i], l.Radius[i], l.Radius[i], TMarkShape::Circle, Shaded(style.Population, fullness));
  }
}

}  // namespace

void DrawPopulationMap(TCanvas& canvas, const TRectD& view, const std::vector<TMapPopulation>& pops,
                       const std::vector<TMapLink>& links, const TMapStyle& style, const TLandscapeMap* landscape,
                       const TMapZoom& zoom, const TMapUnderlay& underlay) {
  canvas.Rectangle(view, TBrush{clWhite}, nullptr);
  const double circleScale = landscape ? landscape->scale : style.CircleScale;
  const TMapLayout l = LayOutPopulationMap(pops, MapArea(view, style), circleScale, zoom);
  if (underlay) underlay(l);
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
  for (const TMapLink& link : LinksToDraw(links, style.Lines)) {
    if (!link.ASends && !link.BSends) continue;
    canvas.Line(LineEnd(l, link.A, link.B, link.ASends), LineEnd(l, link.B, link.A, link.BSends), linePen);
  }
  DrawCircles(canvas, pops, l, style);
  if (!pops.empty() && !pops[0].Name.starts_with("!")) DrawLabels(canvas, MapArea(view, style), pops, l, style);
  if (style.Frame) DrawMapFrame(canvas, view, l);
}

namespace {

// A round spacing that gives about `count` ticks over `range`.
double TickSpacing(double range, int count) {
  if (!(range > 0)) return 1;
  const double raw = range / count, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

std::string TickLabel(double value, double spacing) {
  const int decimals = spacing >= 1 ? 0 : int(std::ceil(-std::log10(spacing) - 1e-9));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value) < spacing / 1e6 ? 0.0 : value);
  return text;
}

}  // namespace

namespace {

// The frame's bands: the x coordinates along the top, the y coordinates down the left.
constexpr double kFrameBand = 17, kFrameColumn = 38;

// A view too small for the bands shows the map alone.
bool FrameFits(const TRectD& view) { return view.Width() >= 300 && view.Height() >= 200; }

}  // namespace

TRectD MapArea(const TRectD& view, const TMapStyle& style) {
  if (!style.Frame || !FrameFits(view)) return view;
  return TRectD{view.left + kFrameColumn, view.top + kFrameBand, view.right, view.bottom};
}

void DrawMapFrame(TCanvas& canvas, const TRectD& view, const TMapLayout& l) {
  if (!(l.Scale > 0) || !FrameFits(view)) return;
  const TColor ink{110, 110, 110};
  const TPen pen{ink};
  const TRectD frame{view.left + 0.5, view.top + 0.5, view.right - 0.5, view.bottom - 0.5};
  // The labels stand on bands of their own along the top and the left, over what a zoomed
  // map shows there; the fitted map is laid out beside them (MapArea).
  const double band = kFrameBand, column = kFrameColumn;
  const TPen rule{TColor{215, 215, 215}};
  canvas.Rectangle(TRectD{frame.left, frame.top, frame.right, frame.top + band}, TBrush{clWhite}, nullptr);
  canvas.Rectangle(TRectD{frame.left, frame.top, frame.left + column, frame.bottom}, TBrush{clWhite}, nullptr);
  canvas.Line(TPointD{frame.left + column, frame.top + band}, TPointD{frame.right, frame.top + band}, rule);
  canvas.Line(TPointD{frame.left + column, frame.top + band}, TPointD{frame.left + column, frame.bottom}, rule);
  canvas.Rectangle(frame, TBrush{clWhite, TBrushStyle::Clear}, &pen);
  TTextStyle text;
  text.Size = 7;
  text.Color = ink;
  const double tick = 5;
  // The model coordinates at the edges of the view.
  const auto modelX = [&](double device) { return l.MinX + (device - l.OffsetX) / l.Scale; };
  const auto modelY = [&](double device) { return l.MinY + (device - l.OffsetY) / l.Scale; };
  const double x0 = modelX(frame.left), x1 = modelX(frame.right);
  const double y0 = modelY(frame.top), y1 = modelY(frame.bottom);
  const double xStep = TickSpacing(x1 - x0, std::max(2, int(view.Width() / 90)));
  const double yStep = TickSpacing(y1 - y0, std::max(2, int(view.Height() / 60)));
  // Past the corner note, so that the labels do not run into it.
  const double firstX = frame.left + 44, firstY = frame.top + 26;
  text.Horizontal = THorizontalAlign::Center;
  text.Vertical = TVerticalAlign::Top;
  for (double x = std::ceil(x0 / xStep) * xStep; x <= x1; x += xStep) {
    const double d = l.OffsetX + (x - l.MinX) * l.Scale;
    canvas.Line(TPointD{d, frame.top}, TPointD{d, frame.top + tick}, pen);
    canvas.Line(TPointD{d, frame.bottom}, TPointD{d, frame.bottom - tick}, pen);
    if (d > firstX && d < frame.right - 20) canvas.Text(TPointD{d, frame.top + tick + 1}, TickLabel(x, xStep), text);
  }
  text.Horizontal = THorizontalAlign::Left;
  text.Vertical = TVerticalAlign::Center;
  for (double y = std::ceil(y0 / yStep) * yStep; y <= y1; y += yStep) {
    const double d = l.OffsetY + (y - l.MinY) * l.Scale;
    canvas.Line(TPointD{frame.left, d}, TPointD{frame.left + tick, d}, pen);
    canvas.Line(TPointD{frame.right, d}, TPointD{frame.right - tick, d}, pen);
    if (d > firstY && d < frame.bottom - 8) canvas.Text(TPointD{frame.left + tick + 2, d}, TickLabel(y, yStep), text);
  }
  // y grows downward on this map, unlike on most maps: say so where the eye starts.
  text.Vertical = TVerticalAlign::Top;
  text.Size = 8;
  canvas.Text(TPointD{frame.left + 4, frame.top + 3}, "x \u2192", text);
  canvas.Text(TPointD{frame.left + 4, frame.top + 14}, "y \u2193", text);
}

}  // namespace vostrel
