#pragma once
// What a notebook shows: the program's charts as SVG (Results.chart, Model.display), the
// numbers of a model's and a run's summary, and the Python part of the module
// (vostrel_notebook.py: the Chart object, matplotlib plots, the HTML summaries).

#include <pybind11/pybind11.h>

#include <string>

namespace vostrel {

class TScriptModel;

// The chart of `kind` (a code or a number) of the model as SVG text; index, stage and element
// None for the kind's default, element a (row, column) pair.
std::string ChartSvgText(TScriptModel& model, const pybind11::object& kind, const pybind11::object& index,
                         const pybind11::object& stage, const pybind11::object& element);
// What a model's summary shows: title, file, stages, replications, duration, its time unit, the
// quasi-extinction threshold, and each population's name and the lambda of its matrix.
pybind11::dict ModelFacts(const TScriptModel& model);
// The headline numbers of the results the model holds (ScriptHeadline) as a dict.
pybind11::dict HeadlineDict(TScriptModel& model);

// Adds Model.display() and the model's summary, then runs the Python part into the module
// (after Results and Model are bound).
void BindNotebook(pybind11::module_& m);

}  // namespace vostrel
