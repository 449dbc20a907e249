#pragma once
// The population map: every population as a filled circle at its coordinates, its area
// proportional to its carrying capacity and its colour darkening as it empties, its name on
// it where the name has room (label_placement.h), and lines between populations that exchange
// dispersers; optionally the landscape map underneath. The map is laid out to fit the view whatever its size: one scale for both axes,
// chosen so that the populations' extent fills the view less its margins. The main window
// shows it for the model as it is, the simulation window with the run's current values.
//
// Around that drawing the windows can add what reading a large map needs: a zoom and pan on
// top of the fitted layout, a frame with the coordinates (saying which way y runs, since y
// grows downward), and a choice of dispersal lines (all, only the strongest, none).

#include <functional>
#include <string>
#include <vector>

#include "report/chart/canvas.h"

namespace vostrel {

struct TLandscapeMap;

struct TMapPopulation {
  std::string Name;
  double X = 0, Y = 0;      // the model's coordinates (y grows downward, as on the screen)
  double Abundance = 0;     // shown as the fullness of the circle
  double Capacity = 0;      // gives the circle's size
  double CapacityMax = 0;   // the largest capacity the population can reach (the common scale)
};

// Populations that exchange dispersers (0-based indices); a sender's end of the line reaches
// its centre.
struct TMapLink {
  int A = 0, B = 0;
  bool ASends = false, BSends = false;
  double Strength = 0;  // expected dispersers of the busier direction
};

enum class TMapLines : uint8_t { All, Strongest, None };

struct TMapStyle {
  TColor Population{0, 255, 0};  // a full circle; an empty one is black
  TColor Line{128, 0, 0};
  TColor Text{128, 0, 128};
  int ZeroKStyle = 0;            // a population of capacity 0: 0 the text below, 1 nothing, 2 its name
  std::string ZeroKText = ".";
  double CircleScale = 1.0;
  double FontSize = 8;           // points
  TMapLines Lines = TMapLines::All;
  bool Frame = false;            // the frame with the coordinates
};

// A zoom by Factor about the centre of the view, then a shift by (PanX, PanY) device units.
struct TMapZoom {
  double Factor = 1, PanX = 0, PanY = 0;
};

// Where the populations are drawn.
struct TMapLayout {
  double MX = 0, MY = 0;  // margins (half on each side)
  double Scale = 1;       // device units per map unit
  double MinX = 0, MinY = 0, OffsetX = 0, OffsetY = 0;
  std::vector<TPointD> Position;
  std::vector<double> Radius;
  TPointD ToDevice(double x, double y) const;
};

TMapLayout LayOutPopulationMap(const std::vector<TMapPopulation>& populations, const TRectD& view, double circleScale,
                               const TMapZoom& zoom = {});

// Where the populations are laid out within `view`: inside the frame's bands of coordinates
// when the style draws the frame (so that no circle lies under them), else the whole view.
TRectD MapArea(const TRectD& view, const TMapStyle& style);

// The order in which the labels are placed (0-based populations): the largest first, so that a
// crowded map names its main populations; the same at every zoom and step of a run.
std::vector<int> LabelOrder(const std::vector<TMapPopulation>& populations);

// The links drawn in `mode`: all, the strongest tenth of them (at least 20), or none.
std::vector<TMapLink> LinksToDraw(const std::vector<TMapLink>& links, TMapLines mode);

// The population (0-based) whose circle holds `point`, or failing that whose centre lies
// within `slack` device units of it (the nearest); -1 when none does.
int PopulationAt(const TMapLayout& layout, TPointD point, double slack);

// What a window draws on the white ground before anything else (a habitat raster), placed by
// the layout.
using TMapUnderlay = std::function<void(const TMapLayout& layout)>;

// The map on the canvas within `view` (on a white ground); `underlay` (may be empty) and
// `landscape` (may be null) first.
void DrawPopulationMap(TCanvas& canvas, const TRectD& view, const std::vector<TMapPopulation>& populations,
                       const std::vector<TMapLink>& links, const TMapStyle& style, const TLandscapeMap* landscape,
                       const TMapZoom& zoom = {}, const TMapUnderlay& underlay = {});

// The frame: the view's edge with the coordinates the map shows along the top (x) and the left
// (y, growing downward), and a note of the directions in the corner.
void DrawMapFrame(TCanvas& canvas, const TRectD& view, const TMapLayout& layout);

}  // namespace vostrel
