#include "notebook_binding.h"

#include <pybind11/eval.h>
#include <pybind11/stl.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "scripting/script_analysis.h"
#include "scripting/script_chart.h"
#include "scripting/script_error.h"
#include "scripting/script_headline.h"
#include "scripting/script_model.h"
#include "scripting/script_parameters.h"
#include "scripting/script_results.h"
#include "util/textfile.h"

#include "vostrel_notebook_source.h"

namespace py = pybind11;

namespace vostrel {

namespace {

// A whole number for a chart argument; None gives `fallback`.
int Choice(const py::handle& value, const char* argument, int fallback) {
  if (value.is_none()) return fallback;
  if (py::isinstance<py::bool_>(value) || !PyIndex_Check(value.ptr()))
    throw py::type_error(std::string(argument) + " must be an int or None, not " +
                         std::string(py::str(py::type::of(value).attr("__name__"))));
  const long long v = py::int_(py::reinterpret_borrow<py::object>(value)).cast<long long>();
  if (v < -1000000 || v > 1000000) throw py::value_error(std::string(argument) + " " + std::to_string(v) + " is out of range");
  return int(v);
}

}  // namespace

std::string ChartSvgText(TScriptModel& model, const py::object& kind, const py::object& index, const py::object& stage,
                         const py::object& element) {
  TScriptChartRequest request;
  if (py::isinstance<py::str>(kind)) request.Kind = kind.cast<std::string>();
  else if (PyIndex_Check(kind.ptr()) && !py::isinstance<py::bool_>(kind)) request.Kind = std::string(py::str(kind));
  else throw py::type_error("kind must be a kind's code (str) or number (int)");
  request.Index = Choice(index, "index", -1);
  if (request.Index < 0 && !index.is_none())
    throw py::value_error("index " + std::to_string(request.Index) + " is out of range; None gives the kind's default");
  request.Stage = Choice(stage, "stage", 0);
  if (request.Stage < 1 && !stage.is_none())
    throw py::value_error("stage " + std::to_string(request.Stage) + " is out of range: stages count from 1");
  if (!element.is_none()) {
    if (!py::isinstance<py::tuple>(element) && !py::isinstance<py::list>(element))
      throw py::type_error("element must be a (row, column) pair of stage numbers, or None");
    const py::sequence pair = element.cast<py::sequence>();
    if (pair.size() != 2) throw py::value_error("element must be a (row, column) pair of stage numbers");
    request.ElementRow = Choice(pair[0], "element row", 0);
    request.ElementColumn = Choice(pair[1], "element column", 0);
    if (request.ElementRow < 1 || request.ElementColumn < 1)
      throw py::value_error("element (" + std::to_string(request.ElementRow) + ", " +
                            std::to_string(request.ElementColumn) + ") is out of range: stages count from 1");
  }
  model.RefuseWhileRunning("changed");  // a display prepares the model again
  return ScriptChartSvg(model.Model(), model.Document().PlotSettings(), request);
}

py::dict ModelFacts(const TScriptModel& self) {
  const TVostrel& v = self.Model();
  py::dict d;
  d["title"] = v.Title;
  d["filename"] = self.Filename();
  d["stages"] = self.Stages();
  d["replications"] = std::get<int64_t>(GetScriptParameter(self, "replications", {}));
  d["duration"] = std::get<int64_t>(GetScriptParameter(self, "duration", {}));
  d["time_unit"] = v.TimeStepUnits;
  d["threshold"] = std::get<double>(GetScriptParameter(self, "quasi_extinction_threshold", {}));
  py::list populations;
  for (int p = 1; p <= self.Populations(); ++p) {
    py::dict row;
    row["name"] = std::get<std::string>(GetScriptParameter(self, "population_name", {p}));
    try {
      row["lambda"] = ScriptEigen(self, p).Lambda;
    } catch (const EScriptError&) {
      row["lambda"] = py::none();  // a model preparation refuses has no matrix to analyse
    }
    populations.append(row);
  }
  d["populations"] = populations;
  d["has_results"] = HasScriptResults(v);
  return d;
}

py::dict HeadlineDict(TScriptModel& model) {
  const TScriptHeadline h = ScriptHeadline(model);
  py::dict d;
  d["threshold"] = h.Threshold;
  d["interval_extinction"] = py::make_tuple(h.IntervalRisk, h.IntervalLow, h.IntervalHigh);
  d["terminal_extinction"] = py::make_tuple(h.TerminalRisk, h.TerminalLow, h.TerminalHigh);
  d["expected_minimum_abundance"] = h.ExpectedMinimum;
  d["final_abundance"] = py::make_tuple(h.FinalMean, h.FinalLow, h.FinalHigh);
  d["median_time_to_quasi_extinction"] = h.MedianTime;
  return d;
}

void BindNotebook(py::module_& m) {
  auto model = py::reinterpret_borrow<py::class_<TScriptModel>>(m.attr("Model"));
  model.def(
      "_chart_svg",
      [](TScriptModel& self, const py::object& kind, const py::object& index, const py::object& stage,
         const py::object& element) { return ChartSvgText(self, kind, index, stage, element); },
      py::arg("kind"), py::arg("index") = py::none(), py::arg("stage") = py::none(), py::arg("element") = py::none());
  model.def("_facts", &ModelFacts);
  m.def("chart_kinds", [] {
    py::list kinds;
    int number = 1;
    for (const TScriptChartKind& k : ScriptChartKinds()) {
      py::dict d;
      d["code"] = k.Code;
      d["number"] = number++;
      d["title"] = k.Title;
      d["needs_results"] = k.NeedsResults;
      kinds.append(d);
    }
    return kinds;
  }, "The kinds results.chart() and model.display() draw: code, number (either names the kind), title and "
     "needs_results (a result kind, for results.chart(); the others are model displays).");
  // Writes a chart the user saves: through the program's file door (no link followed, an old
  // file replaced only when the new one is whole).
  m.def("_write_file", [](const std::string& path, const py::bytes& data) {
    try {
      SafeWriteFile(path, std::string(data));
    } catch (const std::exception& e) {  // a folder that does not exist, a link, no room
      PyErr_SetString(PyExc_OSError, e.what());
      throw py::error_already_set();
    }
  });
  py::exec(kNotebookSource, m.attr("__dict__"));
  py::exec(kPlotsSource, m.attr("__dict__"));
}

}  // namespace vostrel
