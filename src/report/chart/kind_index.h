#pragma once
// The index of a kind, as its window's selector offers it: the population (of the result
// kinds that show one, of the displays and the stage-matrix analysis), the time step of the
// population structure, or the number of bins to pool of the time-to kinds. Tools check an
// index given on the command line against it before anything is drawn or printed.

#include <string>

#include "results/plot_kind.h"

namespace vostrel {

class TVostrel;

struct TIndexRange {
  int Low = 0, High = 0;
  std::string What;  // "population", "time step", ...; empty: the kind has no index
};

TIndexRange IndexRange(const TVostrel& model, PlotKind kind);

// Kinds whose index is the one population they show: the model displays but the habitat
// change (0 = all) and the distance functions (the whole model), and the stage-matrix kinds.
bool ShowsOnePopulation(PlotKind kind);

// Empty when the index lies in the kind's range; else the message that says why not, e.g.
// "Index 7 is out of range for Trajectory: population 0 (all) to 3".
std::string CheckIndex(const TVostrel& model, PlotKind kind, int index);

}  // namespace vostrel
