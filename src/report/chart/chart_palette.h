#pragma once
// The colours of the charts: the 16-colour palette that every configured colour index selects
// from (by its low 4 bits), and the six indices a chart uses, as the configuration gives them
// (WIN option): axes, texts, the main line, extremes and second curves, bars, error bars.

#include <cstdint>

#include "report/chart/canvas.h"

namespace vostrel {

class TConfig;

// The palette entry of the index's low 4 bits.
TColor PaletteColor(unsigned index);

struct TChartColors {
  uint8_t acolor = 1;   // axes
  uint8_t wcolor = 0;   // texts
  uint8_t mcolor = 9;   // the main line
  uint8_t ecolor = 12;  // extremes, bands and second curves
  uint8_t vcolor = 3;   // bars
  uint8_t hcolor = 8;   // error bars

  // The indices the configuration holds.
  static TChartColors FromConfig(const TConfig& config);
};

}  // namespace vostrel
