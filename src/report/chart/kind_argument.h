#pragma once
// A kind as a tool or a script names it (its code or its number) and the choices that go with
// it: the index (population, time step or pooling) and the stages of a vital-rate display.
// The chart and report tools and the scripting surface share these, so a kind asked for by
// name gives the same chart everywhere.

#include <string>

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;
struct TScaleInfo;

// The kind whose code equals the text ignoring case, or whose number (1 to 39) the text is;
// nullpp when none.
PlotKind ParseKindArgument(const std::string& text);

// "the result kinds are Trajectory, ...; the display kinds are DensityDependenceInR, ..."
// (with `trajectories`, SimulationTrajectories too).
std::string KindCodesText(bool trajectories);

// The stages of a vital-rate display (0: not given): Stage, the fecundity and survival of
// stage S (VitalRates; AverageStageAbundances: stage S), and the element in row Row, column
// Column (DensityDependenceInVitalRates).
struct TStageChoice {
  int Stage = 0;
  int Row = 0, Column = 0;
};

// How the caller names the stage and the element in its messages.
struct TChoiceNames {
  const char* Stage = "--stage";
  const char* Element = "--element";
};

// Selects `index` (when 0 or more) and the stages in `scaleInfo`, the settings of `plot`;
// without an element, the density dependence in vital rates starts on an element that is not
// 0. Empty when done; otherwise the message saying why the index or a stage does not fit the
// kind or the model (nothing changed then), naming the stage and the element by `names`.
std::string SelectKindChoice(const TVostrel& model, PlotKind plot, int index, const TStageChoice& stages,
                             TScaleInfo& scaleInfo, const TChoiceNames& names = {});

}  // namespace vostrel
