#pragma once
// The chart of one kind from its computed series: the frame over the kind's ranges, then
// what the kind draws (curves, clouds, bars, the cumulative time-to curve and its median, the
// reference lines and second curves of the model displays) and its texts (the population
// line, the extinction risk, the expected minimum abundance, the median). Which kinds draw
// what is fixed here, in one place.

#include <cstdint>
#include <string>

#include "results/plot_kind.h"

namespace vostrel {

class TGraph;
struct TScaleInfo;
struct TPlotSeries;

// What a chart needs to know besides its series.
struct TChartFacts {
  int Population = 0;  // the population the chart describes; 0 = none
  std::string PopulationName;
  int32_t Replication = 0;  // replications of the run
  uint8_t StepSize = 1;     // time steps per bin of the time-to kinds
  uint32_t Pooled = 1;      // bins pooled into one bar of the time-to kinds
  std::string Stages;       // the stages a vital-rate display shows (StageChoiceText)
};

// Kinds whose window shows only text (the stage-matrix report, the catastrophe summary).
bool IsTextOnlyKind(PlotKind kind);

// Draws the chart of a kind on the graph's canvas and drawing rectangle. `scaleInfo` is
// updated as the frame stores it (the range and tick spacings of an automatic chart).
void DrawSeriesChart(TGraph& graph, TScaleInfo& scaleInfo, PlotKind kind, const TPlotSeries& series,
                     const TChartFacts& facts);

// "Extinction risk ~ P" with as many decimals as the replications justify.
std::string ExtinctionRiskText(double probability, int32_t replications);

}  // namespace vostrel
