#include "report/map/landscape_map.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "report/chart/chart_palette.h"
#include "util/file_safety.h"

namespace vostrel {

namespace {

std::string Trimmed(const std::string& line) {
  const auto b = line.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = line.find_last_not_of(" \t\r\n");
  return line.substr(b, e - b + 1);
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Reads the whole line as the given values, nothing left over.
template <class... T>
bool ReadAll(const std::string& line, T&... values) {
  std::istringstream in(line);
  (in >> ... >> values);
  if (in.fail()) return false;
  in >> std::ws;
  return in.eof();
}

class TReader {
 public:
  explicit TReader(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) lines_.push_back(Trimmed(line));
  }
  bool AtEnd() const { return next_ >= lines_.size(); }
  const std::string& Peek() const { return lines_[next_]; }
  void Skip() { ++next_; }

  // Reads points while the lines hold them, at most `limit`.
  std::vector<TLandscapePoint> Points(std::size_t limit) {
    std::vector<TLandscapePoint> points;
    TLandscapePoint p;
    while (!AtEnd() && points.size() < limit && ReadAll(Peek(), p.x, p.y)) {
      points.push_back(p);
      Skip();
    }
    return points;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

void ReadLine(TReader& r, TLandscapeMap& map) {
  TLandscapeLine line;
  if (r.AtEnd() || !ReadAll(r.Peek(), line.color)) return;
  r.Skip();
  line.points = r.Points(std::string::npos);
  map.lines.push_back(std::move(line));
}

void ReadPolygon(TReader& r, TLandscapeMap& map) {
  if (r.AtEnd()) return;
  TLandscapePolygon poly;
  const std::string head = r.Peek();
  std::string letter;
  int population = 0;
  if (ReadAll(head, letter, population) && Upper(letter) == "P") {
    poly.fillByPopulation = std::max(population, 0);
  } else if (!ReadAll(head, poly.outline, poly.fill)) {
    return;
  }
  r.Skip();
  poly.points = r.Points(kMaxLandscapePolygonPoints);
  map.polygons.push_back(std::move(poly));
}

void ReadTexts(TReader& r, TLandscapeMap& map) {
  while (!r.AtEnd()) {
    const std::string keyword = Upper(r.Peek());
    TLandscapeText text;
    if (keyword == "LINE" || keyword == "TEXT" || !ReadAll(r.Peek(), text.color)) return;
    r.Skip();
    if (r.AtEnd() || !ReadAll(r.Peek(), text.at.x, text.at.y)) return;
    r.Skip();
    if (r.AtEnd()) return;
    text.text = r.Peek();
    r.Skip();
    map.texts.push_back(std::move(text));
  }
}

}  // namespace

TLandscapeMap ReadLandscapeMap(std::istream& in) {
  TLandscapeMap map;
  TReader r(in);
  while (!r.AtEnd()) {
    const std::string keyword = Upper(r.Peek());
    r.Skip();
    if (keyword == "LINE") {
      ReadLine(r, map);
    } else if (keyword == "POLY") {
      ReadPolygon(r, map);
    } else if (keyword == "TEXT") {
      ReadTexts(r, map);
    } else if (keyword == "SCALE") {
      double scale = 0;
      map.scale = 1.0;
      if (!r.AtEnd() && ReadAll(r.Peek(), scale)) {
        map.scale = scale;
        r.Skip();
      }
    } else if (keyword == "FONT") {
      int style = 0, size = 0;
      if (!r.AtEnd() && ReadAll(r.Peek(), style, size)) {
        map.fontStyle |= style;
        map.fontSize = size == 0 ? 5 : size;
        r.Skip();
      }
    }
  }
  return map;
}

bool ReadLandscapeMapFile(const std::string& path, TLandscapeMap& map, std::string* problem) {
  std::string bytes, why;
  if (!ReadRegularFile(path, bytes, why, kMaxLandscapeMapBytes)) {
    struct stat st {};
    if (problem && ::stat(path.c_str(), &st) == 0)
      *problem = "The map file \"" + EscapeControlCharacters(path) + "\" was not read: " + why;
    return false;
  }
  std::istringstream in(bytes);
  map = ReadLandscapeMap(in);
  return true;
}

void DrawLandscapeMap(TCanvas& canvas, const TLandscapeMap& map, const std::function<TPointD(double, double)>& toDevice,
                      const std::function<double(int)>& fullness) {
  const auto device = [&](const std::vector<TLandscapePoint>& points) {
    std::vector<TPointD> out;
    out.reserve(points.size());
    for (const TLandscapePoint& p : points) out.push_back(toDevice(p.x, p.y));
    return out;
  };
  for (const TLandscapePolygon& poly : map.polygons) {
    int fill = poly.fill;
    if (poly.fillByPopulation > 0) {
      const double ratio = std::min(fullness(poly.fillByPopulation), 1.0);
      if (!(ratio > 0)) continue;
      fill = int(std::lround(ratio));
    }
    const TPen outline{PaletteColor(unsigned(poly.outline))};
    canvas.Polygon(device(poly.points), TBrush{PaletteColor(unsigned(fill))}, &outline);
  }
  for (const TLandscapeLine& line : map.lines) canvas.Polyline(device(line.points), TPen{PaletteColor(unsigned(line.color))});
  TTextStyle style;
  style.Size = map.fontSize > 0 ? map.fontSize : 8;
  style.Horizontal = THorizontalAlign::Center;
  style.Vertical = TVerticalAlign::Center;
  for (const TLandscapeText& text : map.texts) {
    style.Color = PaletteColor(unsigned(text.color));
    canvas.Text(toDevice(text.at.x, text.at.y), text.text, style);
  }
}

}  // namespace vostrel
