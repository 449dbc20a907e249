/*
 * Writes a landscape map as the text of its file. Each polygon becomes a POLY block with its fill
 * and points, and each line a LINE block. All texts share one TEXT block. SCALE and FONT follow
 * only when the scale is not 1 or a font size is set. Numbers go through std::to_chars without a
 * precision, which gives the shortest form that reads back as the same double.
 */
#include "landscape/landscape_map_text.h"

#include <charconv>

#include "landscape/landscape_error.h"

namespace vostrel {
namespace {

std::string Number(double value) {
  char text[32];
  // Any double's shortest form fits in 32 characters, so the buffer is never too small.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

void AddPoints(std::string& out, const std::vector<TLandscapePoint>& points) {
  for (const TLandscapePoint& p : points) out += Number(p.x) + " " + Number(p.y) + "\n";
}

// A text is one line of the file: a line break or another control character in it would end
// it early, and its ends would be trimmed anyway.
std::string OneLine(const std::string& text) {
  std::string line = text;
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return line;
}

}  // namespace

std::string LandscapeMapText(const TLandscapeMap& map) {
  std::string out;
  for (const TLandscapePolygon& poly : map.polygons) {
    // Checked for every polygon before its text is added, so an oversized map yields no partial
    // text.
    if (poly.points.size() > kMaxLandscapePolygonPoints)
      throw ELandscapeError("A polygon of " + std::to_string(poly.points.size()) +
                            " points does not fit a landscape map file, whose polygons hold at most " +
                            std::to_string(kMaxLandscapePolygonPoints));
    out += "POLY\n";
    // A population fill writes "P n" and drops the outline and fill colours; otherwise the outline
    // colour comes first, then the fill.
    out += poly.fillByPopulation > 0 ? "P " + std::to_string(poly.fillByPopulation) + "\n"
                                     : std::to_string(poly.outline) + " " + std::to_string(poly.fill) + "\n";
    AddPoints(out, poly.points);
  }
  for (const TLandscapeLine& line : map.lines) {
    out += "LINE\n" + std::to_string(line.color) + "\n";
    AddPoints(out, line.points);
  }
  if (!map.texts.empty()) {
    out += "TEXT\n";
    for (const TLandscapeText& text : map.texts)
      out += std::to_string(text.color) + "\n" + Number(text.at.x) + " " + Number(text.at.y) + "\n" +
             OneLine(text.text) + "\n";
  }
  // A scale of exactly 1.0 is left out.
  if (map.scale != 1.0) out += "SCALE\n" + Number(map.scale) + "\n";
  if (map.fontSize > 0) out += "FONT\n" + std::to_string(map.fontStyle) + " " + std::to_string(map.fontSize) + "\n";
  return out;
}

}  // namespace vostrel
