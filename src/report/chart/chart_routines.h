#pragma once
// The chart routines: the frame of a chart (the axes over the range to show, automatic or as
// the user set it, with the title and the axis labels) and the routines that draw the series
// of a kind onto it: a curve with its band, a cloud of a mean line with its extremes and
// standard-deviation bars, a distribution of bars (with the cumulative curve of the time-to
// kinds), plain bar graphs, and the population's name. After an automatic chart the stored
// settings of the kind are widened a little, for the next opening of the chart settings.

#include <string>

#include "results/plot_kind.h"

namespace vostrel {

class TGraph;
struct TScaleInfo;
struct TPlotSeries;

// The axes over x1..x2, y1..y2: with the settings' AutoScale the range is stored in the
// settings, rounded for drawing, and the tick spacings stored; otherwise the user's range
// is drawn as it is with tick spacings of their own.
void ScaleAxes(TScaleInfo& scale, TGraph& graph, double x1, double y1, double x2, double y2);
// The axes in the axis colour, then the title and the axis labels in the text colour.
void AxesAndLabels(TScaleInfo& scaleInfo, TGraph& graph, double x1, double y1, double x2, double y2);

// The series are drawn inside the plot area (between PrePlot and PostPlot of the graph).
// YMid as a line; with `band`, YTop and YBot as lines too.
void ShowCurve(TGraph& graph, const TPlotSeries& series, bool band);
// YMid as a line; with `several` replications the extremes as marks and the standard
// deviation as error bars.
void ShowCloud(TGraph& graph, const TPlotSeries& series, bool several);
// Bars of YMid `width` wide; with `band` the error bars and the extreme marks; with
// `cumulative` the cumulative curve YTop with its band YUpp/YLow.
void ShowDist(TGraph& graph, const TPlotSeries& series, bool band, double width, bool cumulative);
void ShowBarGraph(TGraph& graph, const double* xs, const double* ys, int count);
// Bars of the reproductive values (YTop), drawn only when the first is above 1e-6.
void ShowReproductiveValue(TGraph& graph, const TPlotSeries& series);
// "Population N: NAME" at the top left of the drawing, when the number is above 0.
void DrawPopulationName(TGraph& graph, int population, const std::string& name);

// The stored settings of a kind after an automatic chart: a little wider than the data.
void WidenForNextOpening(PlotKind kind, TScaleInfo& stored);

}  // namespace vostrel
