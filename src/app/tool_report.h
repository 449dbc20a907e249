#pragma once
// The report tool of the program: reads a model file with its stored results and prints the
// numbers report (or the comma-separated report) of one result or display kind. Messages go
// through the reporting routines (standard error when no window is shown), so the report
// alone reaches `out`.

#include <ostream>
#include <string>

#include "app/tool_support.h"

namespace vostrel {

// `kind`: the kind's code ("Trajectory", "IntervalExtinctionRisk", "DensityDependenceInR",
// "Catastrophe", ...), ignoring letter case, or its number. `index`: the population, time
// step or pooling the kind selects; -1 takes the kind's default (as the chart scale file of
// the model may have set it). Returns 0 when the report was written; the reader's result code
// when the model file could not be read (5 when reading raised an error); 1 when the kind
// cannot be shown (no results, too few replications, an unstructured model, input errors); 2
// for a kind without a report, an index out of the kind's range or stages (`stages`) that do
// not fit the kind.
int ReportTool(const std::string& modelFile, const std::string& kind, int index, bool csv, std::ostream& out,
               const TStageChoice& stages = {});

}  // namespace vostrel
