#pragma once
// The chart of a result or display kind for a script: the same SVG document the chart tool
// writes for the same model, kind and choices, so a notebook shows what the program draws.

#include <string>
#include <vector>

namespace vostrel {

class TVostrel;
class TPlotSettings;

struct TScriptChartRequest {
  std::string Kind;  // a result or display kind's code or number, as the chart tool takes it
  int Index = -1;    // the population, time step or pooling; -1: the kind's default
  int Stage = 0;     // VitalRates, AverageStageAbundances: the stage (0: the kind's default)
  int ElementRow = 0, ElementColumn = 0;  // DensityDependenceInVitalRates: the element (0: the default)
};

struct TScriptChartKind {
  std::string Code;
  std::string Title;
  bool NeedsResults = false;  // a result kind: the model must hold the results of a run
};

// The chart as an SVG document, byte for byte what the chart tool writes for the same model
// (with the chart settings `settings`, left as they are), kind and choices. Raises EScriptError
// (Value) for an unknown kind, index or stage, naming the argument and the choices; (Run) when
// the kind cannot be shown (no results, too few replications, one stage), with the kind's
// messages.
std::string ScriptChartSvg(TVostrel& model, const TPlotSettings& settings, const TScriptChartRequest& request);
// With the default chart settings (a model read without its scale file).
std::string ScriptChartSvg(TVostrel& model, const TScriptChartRequest& request);

// The kinds a script may ask for, in the order of their numbers.
std::vector<TScriptChartKind> ScriptChartKinds();

}  // namespace vostrel
