#pragma once
// The chart settings of every result and display kind: title, selector index, axis labels
// and ranges, tick spacing, stage pair and flags. InitialOut() is the table of defaults;
// TPlotSettings holds the settings in use (`Out`), which the result windows, the scale file
// and the text result files change. Every open document has its own.

#include <array>
#include <cstdint>
#include <string>

#include "results/plot_kind.h"

namespace vostrel {

struct TScaleInfo {
  std::string Title;
  uint32_t Index = 0;
  std::string XLabel, YLabel;
  double xMinimum = 0, yMinimum = 0, xMaximum = 0, yMaximum = 0;
  bool AutoScale = true, ShowAll = true;
  double xTicSp = 0, yTicSp = 0;  // tick spacing
  uint32_t StageA = 0, StageB = 0;
  bool Advanced = false;
  bool operator==(const TScaleInfo&) const = default;
};

using TScaleTable = std::array<TScaleInfo, PlotKindCount>;

// The defaults of every kind.
const TScaleTable& InitialOut();

class TPlotSettings {
 public:
  TPlotSettings() { InitializeOut(); }
  // Every entry back to its default (a new model, a loaded model).
  void InitializeOut() { Out = InitialOut(); }
  TScaleInfo& operator[](PlotKind kind) { return Out[kind]; }
  const TScaleInfo& operator[](PlotKind kind) const { return Out[kind]; }

  TScaleTable Out;
};

}  // namespace vostrel
