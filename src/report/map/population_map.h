#pragma once
// The population map: every population as a filled circle at its coordinates, its area
// proportional to its carrying capacity and its colour darkening as it empties, its name on
// it, and lines between populations that exchange dispersers; optionally the landscape map
// underneath. The map is laid out to fit the view whatever its size: one scale for both axes,
// chosen so that the populations' extent fills the view less its margins. The main window
// shows it for the model as it is, the simulation window with the run's current values.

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
};

struct TMapStyle {
  TColor Population{0, 255, 0};
  TColor Line{128, 0, 0};
  TColor Text{128, 0, 128};
  int ZeroKStyle = 0;            // a population of capacity 0: 0 the text below, 1 nothing, 2 its name
  std::string ZeroKText = ".";
  double CircleScale = 1.0;
  double FontSize = 8;           // points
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

TMapLayout LayOutPopulationMap(const std::vector<TMapPopulation>& populations, const TRectD& view, double circleScale);

// The map on the canvas within `view` (on a white ground); `landscape` (may be null) first.
void DrawPopulationMap(TCanvas& canvas, const TRectD& view, const std::vector<TMapPopulation>& populations,
                       const std::vector<TMapLink>& links, const TMapStyle& style, const TLandscapeMap* landscape);

}  // namespace vostrel
