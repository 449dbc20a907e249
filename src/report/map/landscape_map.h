#pragma once
// TLandscapeMap: the features of a landscape map file (lines, filled polygons, texts, the
// circle scale and the font), read from its text form, and their drawing under the
// population map. Coordinates are those of the populations; colours are palette indices.
//
// The file is read line by line: a keyword line (LINE, POLY, TEXT, SCALE, FONT) starts an
// element, and a line that cannot be read as the element's next item ends the element and is
// read again as a keyword line. Any other line is skipped.

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "report/chart/canvas.h"

namespace vostrel {

struct TLandscapePoint {
  double x = 0, y = 0;
};

struct TLandscapeLine {
  int color = 0;
  std::vector<TLandscapePoint> points;
};

struct TLandscapePolygon {
  int outline = 0;
  int fill = 0;            // palette index, when fillByPopulation is 0
  int fillByPopulation = 0;  // 1-based population whose fullness gives the fill; 0: none
  std::vector<TLandscapePoint> points;
};

struct TLandscapeText {
  int color = 0;
  TLandscapePoint at;
  std::string text;
};

struct TLandscapeMap {
  std::vector<TLandscapeLine> lines;
  std::vector<TLandscapePolygon> polygons;
  std::vector<TLandscapeText> texts;
  double scale = 1.0;  // circle scale
  int fontStyle = 0;   // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
  int fontSize = 0;    // points; 0: not given
};

// A polygon holds at most this many points; further point lines end it.
inline constexpr std::size_t kMaxLandscapePolygonPoints = 125;

// The largest map file that is read (a map of thousands of polygons is far smaller).
inline constexpr uint64_t kMaxLandscapeMapBytes = uint64_t(32) << 20;

TLandscapeMap ReadLandscapeMap(std::istream& in);
// False when the file cannot be read (the map is then drawn without a landscape). Only a
// regular file of at most kMaxLandscapeMapBytes is read: a FIFO would hang the program and a
// device such as /dev/urandom would fill its memory. For those two `problem` receives the
// message to show ("The map file "NAME" was not read: ..."); a file that cannot be opened
// leaves it empty.
bool ReadLandscapeMapFile(const std::string& path, TLandscapeMap& map, std::string* problem = nullptr);

// Draws the features, with `toDevice` placing a map point on the canvas and `fullness`
// giving a population's initial abundance relative to its carrying capacity (polygons filled
// by population).
void DrawLandscapeMap(TCanvas& canvas, const TLandscapeMap& map, const std::function<TPointD(double, double)>& toDevice,
                      const std::function<double(int population)>& fullness);

}  // namespace vostrel
