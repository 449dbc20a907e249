// The Python module `vostrel`: binds the scripting surface (src/scripting) and converts its
// plain structs into numpy arrays. Everything a script can do is done there; this file only
// translates types, errors and the interpreter lock.

#include <pybind11/eval.h>
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scripting/script_analysis.h"
#include "scripting/script_ensemble.h"
#include "scripting/script_error.h"
#include "scripting/script_model.h"
#include "scripting/script_renumber.h"
#include "scripting/script_parameters.h"
#include "scripting/script_results.h"
#include "scripting/script_run.h"
#include "scripting/script_snapshot.h"
#include "scripting/script_study.h"
#include "scripting/script_tables.h"
#include "util/version.h"

#include "density_binding.h"
#include "landscape_binding.h"
#include "matrix_binding.h"
#include "notebook_binding.h"
#include "numpy_arrays.h"

namespace py = pybind11;
using namespace vostrel;

namespace {

// Arguments arrive as Python objects and are converted here, so that a wrong type raises
// TypeError naming the argument and the type it takes (pybind11's own conversion would say
// "incompatible function arguments"), and a value out of range ValueError.

std::string TypeName(const py::handle& value) { return py::str(py::type::of(value).attr("__name__")); }

[[noreturn]] void WrongType(const std::string& argument, const std::string& expected, const py::handle& value) {
  throw py::type_error(argument + " must be " + expected + ", not " + TypeName(value));
}

// A whole number: an int or a numpy integer, never a bool or a float.
inline constexpr int64_t kMaxWorkers = 4096;

int64_t Whole(const py::handle& value, const std::string& argument) {
  if (py::isinstance<py::bool_>(value) || !PyIndex_Check(value.ptr())) WrongType(argument, "an int", value);
  return py::int_(py::reinterpret_borrow<py::object>(value)).cast<int64_t>();
}

int Index(const py::handle& value, const std::string& argument) {
  const int64_t v = Whole(value, argument);
  if (v < INT32_MIN || v > INT32_MAX) throw py::index_error(argument + " " + std::to_string(v) + " is out of range");
  return int(v);
}

// None, or a whole number from 0 to `max`.
std::optional<uint32_t> Count(const py::handle& value, const std::string& argument, int64_t max) {
  if (value.is_none()) return std::nullopt;
  const int64_t v = Whole(value, argument);
  if (v < 0 || v > max)
    throw py::value_error(argument + " must be between 0 and " + std::to_string(max) + ", not " + std::to_string(v));
  return uint32_t(v);
}

double Real(const py::handle& value, const std::string& argument) {
  if (py::isinstance<py::bool_>(value) || !(PyFloat_Check(value.ptr()) || PyIndex_Check(value.ptr()) ||
                                            py::hasattr(value, "__float__")) || py::isinstance<py::str>(value))
    WrongType(argument, "a number", value);
  return py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
}

bool Flag(const py::handle& value, const std::string& argument) {
  if (!py::isinstance<py::bool_>(value) && TypeName(value) != "bool_") WrongType(argument, "True or False", value);
  return py::bool_(py::reinterpret_borrow<py::object>(value));
}

std::string Text(const py::handle& value, const std::string& argument) {
  if (!py::isinstance<py::str>(value)) WrongType(argument, "a str", value);
  return value.cast<std::string>();
}

// A str or an os.PathLike (pathlib.Path) as the file's name.
std::string FileName(const py::handle& path, const std::string& argument = "path") {
  if (!py::isinstance<py::str>(path) && !py::hasattr(path, "__fspath__"))
    WrongType(argument, "a str or a path (os.PathLike, e.g. pathlib.Path)", path);
  const py::object name = py::module_::import("os").attr("fspath")(path);
  if (!py::isinstance<py::str>(name)) WrongType(argument, "a path to a text name, not bytes", name);
  return name.cast<std::string>();
}

py::object Value(const TScriptValue& v) {
  if (const double* d = std::get_if<double>(&v)) return py::float_(*d);
  if (const int64_t* i = std::get_if<int64_t>(&v)) return py::int_(*i);
  if (const bool* b = std::get_if<bool>(&v)) return py::bool_(*b);
  return py::str(std::get<std::string>(v));
}

// "name" or ("name", index, ...): indices by position.
std::pair<std::string, std::vector<int>> Key(const py::object& key) {
  if (py::isinstance<py::str>(key)) return {key.cast<std::string>(), ScriptIndices(key.cast<std::string>(), {}, {})};
  if (!py::isinstance<py::tuple>(key)) WrongType("a parameter key", "a name or a tuple (name, index, ...)", key);
  const auto items = key.cast<py::tuple>();
  if (items.empty()) throw py::key_error("a parameter name is needed");
  std::vector<int> index;
  for (std::size_t i = 1; i < items.size(); ++i) index.push_back(Index(items[i], "an index"));
  const std::string name = Text(items[0], "the parameter name");
  return {name, ScriptIndices(name, index, {})};
}

// get(name, *index, **named) and set(name, *index, value=, **named): indices by position or by
// name (source=1, target=3).
std::vector<int> Indices(const std::string& name, const py::args& args, const py::kwargs& kwargs) {
  std::vector<int> positional;
  for (const py::handle& a : args) positional.push_back(Index(a, "an index"));
  std::vector<TNamedIndex> named;
  for (const auto& [key, value] : kwargs)
    if (key.cast<std::string>() != "value")
      named.emplace_back(key.cast<std::string>(), Index(value, "the index " + key.cast<std::string>()));
  return ScriptIndices(name, positional, named);
}

// A pair matrix with the axis the caller names as its rows ("target" or "source" for dispersal).
py::array_t<double> PairMatrix(const TScriptModel& model, TScriptMatrix which, const std::string& rows) {
  const auto [rowAxis, columnAxis] = ScriptMatrixAxes(which);
  if (rows != rowAxis && rows != columnAxis)
    throw py::value_error("rows must be \"" + rowAxis + "\" or \"" + columnAxis + "\", not \"" + rows + "\"");
  std::vector<std::vector<double>> matrix = GetScriptMatrix(model, which);
  if (rows != rowAxis)
    for (std::size_t i = 0; i < matrix.size(); ++i)
      for (std::size_t j = 0; j < i; ++j) std::swap(matrix[i][j], matrix[j][i]);
  return Array(matrix);
}

TScriptValue ScriptValue(const py::object& value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (py::isinstance<py::bool_>(value) || TypeName(value) == "bool_") return Flag(value, "value");
  if (PyIndex_Check(value.ptr())) return Whole(value, "value");
  if (PyFloat_Check(value.ptr()) || py::hasattr(value, "__float__")) return Real(value, "value");
  WrongType("the value", "a number, a str or True/False", value);
}

// The results as a mapping of the tables of ScriptResultTable and the run's numbers; the
// results of a run stay with it so that every table can be made again as a data frame.
class TPyResults {
 public:
  // `model`: a copy of the model that made the results, holding them, for their charts; null
  // when none could be made.
  TPyResults(TScriptResults r, std::shared_ptr<TScriptModel> model) : results_(std::move(r)), model_(std::move(model)) {
    for (const std::string& kind : ScriptResultKinds()) items_[py::str(kind)] = TableObject(ScriptResultTable(results_, kind));
    for (auto [kind, curve] : {std::pair{"quasi_extinction_time", &results_.QuasiExtinction},
                               {"quasi_explosion_time", &results_.QuasiExplosion}}) {
      py::dict d = items_[kind];
      d["median"] = curve->Median;
      d["level"] = curve->Level;
    }
    const auto& h = results_.TotalHarvest;
    py::dict total;
    total["mean"] = h[0];
    total["sd"] = h[1];
    total["minimum"] = h[2];
    total["maximum"] = h[3];
    items_["total_harvest"] = total;
    items_["final_abundance_percentiles"] = Array(results_.FinalAbundancePercentiles);
    items_["expected_minimum_abundance"] = results_.ExpectedMinimumAbundance;
    const TScriptAbundances& a = results_.Abundances;
    if (a.Values.empty()) {
      items_["abundances"] = py::none();
    } else {
      items_["abundances"] = py::array_t<int32_t>({py::ssize_t(a.Replications), py::ssize_t(a.Populations),
                                                   py::ssize_t(a.Steps)},
                                                  a.Values.data());
      results_.Abundances.Values = {};  // the array holds them now
    }
    items_["replications"] = results_.Replications;
    items_["duration"] = results_.Duration;
    items_["seed"] = results_.Seed;
    items_["interrupted"] = results_.Interrupted;
    items_["messages"] = results_.Messages;
  }
  const TScriptResults& Results() const { return results_; }
  const py::dict& Items() const { return items_; }
  // The model that made the results; raises RunError when there is none.
  TScriptModel& Model() const {
    if (!model_) throw EScriptError(TScriptErrorKind::Run, "These results were kept without their model: no charts");
    return *model_;
  }

 private:
  TScriptResults results_;
  py::dict items_;
  std::shared_ptr<TScriptModel> model_;
};

// A copy of the model as it holds its results, for the charts of the results after the model
// changes or runs again; null when the model cannot be copied (the results stay usable).
std::shared_ptr<TScriptModel> ModelOfResults(TScriptModel& model) {
  try {
    return model.Copy();
  } catch (const EScriptError&) {
    return nullptr;
  }
}

py::dict EigenDict(const TScriptEigen& e) {
  py::dict d;
  d["population"] = e.Population;
  d["matrix_index"] = e.MatrixIndex;
  d["lambda"] = e.Lambda;
  d["stable_distribution"] = Array(e.StableDistribution);
  d["reproductive_values"] = Array(e.ReproductiveValue);
  d["initial_distribution"] = Array(e.InitialDistribution);
  d["residence_times"] = Array(e.ResidenceTime);
  d["matrix"] = Array(e.Matrix);
  d["sensitivities"] = Array(e.Sensitivity);
  d["elasticities"] = Array(e.Elasticity);
  return d;
}

py::dict GrowthDict(const TStochasticGrowth& g) {
  const TGrowthSimulation& s = g.Simulation;
  py::dict d;
  d["population"] = g.Pop;
  d["lambda1"] = g.Lambda1;
  d["log_lambda1"] = g.LogLambda1;
  d["tau2"] = g.Tau2;
  d["log_lambda_s_approximation"] = g.LogLambdaSApprox;
  d["log_lambda_s"] = s.LogLambdaS;
  d["low"] = s.Low;
  d["high"] = s.High;
  d["lambda_s"] = g.LambdaS;
  d["difference"] = g.Difference;
  d["doubling_time"] = SignedDoublingTime(g);
  d["disagree"] = g.Disagree;
  d["steps"] = s.Steps;
  d["burn_in"] = s.BurnIn;
  d["truncated_steps"] = s.TruncatedSteps;
  d["drawn"] = s.Drawn;
  d["frequent_truncation"] = g.FrequentTruncation;
  return d;
}

// The category of a run's warnings (overflow, truncations, inconsistent density dependence).
PyObject* RunWarning = nullptr;

TPyResults RunModel(TScriptModel& model, const py::object& seed, const py::object& workers,
                    const py::object& progress, const py::object& abundances) {
  if (!progress.is_none() && !PyCallable_Check(progress.ptr())) WrongType("progress", "a function or None", progress);
  TScriptRunOptions options;
  options.Seed = Count(seed, "seed", UINT32_MAX);
  options.Workers = Count(workers, "workers", kMaxWorkers).value_or(0);
  options.Abundances = Flag(abundances, "abundances");
  std::optional<py::error_already_set> pending;  // Ctrl-C, or an error of the callback
  options.Progress = [&](int done, int total) {
    const py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) {
      pending.emplace();
      return false;
    }
    if (progress.is_none()) return true;
    try {
      const py::object going = progress(done, total);
      return going.is_none() || going.cast<bool>();
    } catch (py::error_already_set& e) {
      pending.emplace(std::move(e));
      return false;
    }
  };
  TScriptResults results;
  {
    // Marked before the lock is let go: another thread's change can never slip in before the run.
    const TScriptRunMark running(model);
    const py::gil_scoped_release release;
    results = RunScriptModel(running, options);
  }
  if (pending) throw std::move(*pending);
  // Warnings as warnings (filterable, or errors under -W error); they stay in the results too.
  // They point at the caller's line: one level above the argument-checking wrapper of run().
  for (const std::string& text : results.Warnings)
    if (PyErr_WarnEx(RunWarning, text.c_str(), 2) != 0) throw py::error_already_set();
  return TPyResults(std::move(results), ModelOfResults(model));
}

// A study table as {column: numpy array} (Rank as int64), the Parameter column of a
// sensitivity as a list of str; pandas.DataFrame(table) gives the tools' CSV table.
py::dict TableDict(const TStudyTable& table) { return TableObject(ScriptStudyTable(table)); }

// Runs a study with the interpreter lock released; Ctrl-C ends it after the scenario in
// progress and raises KeyboardInterrupt.
template <class Study>
py::dict RunStudy(const py::object& seed, const py::object& workers, const Study& study) {
  TScriptStudyOptions options;
  options.Seed = Count(seed, "seed", UINT32_MAX).value_or(1);
  options.Workers = Count(workers, "workers", kMaxWorkers).value_or(0);
  std::optional<py::error_already_set> pending;
  options.Progress = [&pending](int, int) {
    const py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() == 0) return true;
    pending.emplace();
    return false;
  };
  TScriptStudy result;
  {
    const py::gil_scoped_release release;
    result = study(options);
  }
  if (pending) throw std::move(*pending);
  for (const std::string& notice : result.Notices)
    if (PyErr_WarnEx(PyExc_UserWarning, notice.c_str(), 1) != 0) throw py::error_already_set();
  return TableDict(result.Table);
}

// A study runs on a model file; a model in memory is written to a snapshot for it, so that its
// changes count without being saved.
struct TStudySource {
  explicit TStudySource(const py::object& source) {
    if (py::isinstance<TScriptModel>(source)) snapshot.emplace(source.cast<TScriptModel&>(), TSnapshotUse::Study);
    else if (!py::isinstance<py::str>(source) && !py::hasattr(source, "__fspath__"))
      WrongType("model", "a vostrel.Model or a model file's path", source);
    path = snapshot ? snapshot->Path() : FileName(source, "model");
  }
  std::optional<TScriptSnapshot> snapshot;
  std::string path;
};

py::dict Sweep(const py::object& file, const py::object& parameters, const py::object& seed,
               const py::object& workers) {
  if (!py::isinstance<py::dict>(parameters))
    WrongType("parameters", "a dict {\"NAME@WHERE\": values}", parameters);
  std::vector<TScriptSweepAxis> axes;
  for (const auto& [name, values] : parameters.cast<py::dict>()) {
    TScriptSweepAxis axis{Text(name, "a parameter's name"), {}, {}};
    const std::string what = "the values of " + axis.Name;
    // A range only as the command line's text; any sequence is the values themselves.
    if (py::isinstance<py::str>(values)) axis.Range = values.cast<std::string>();
    else if (py::hasattr(values, "__iter__"))
      for (const py::handle& v : values) axis.Values.push_back(Real(v, what));
    else axis.Values.push_back(Real(values, what));
    axes.push_back(axis);
  }
  const TStudySource source(file);
  return RunStudy(seed, workers, [&](const TScriptStudyOptions& o) { return ScriptSweep(source.path, axes, o); });
}

py::dict Sensitivity(const py::object& file, const py::object& names, const py::object& change,
                     const py::object& seed, const py::object& workers) {
  const TStudySource source(file);
  std::vector<std::string> list;
  if (!names.is_none()) {
    if (py::isinstance<py::str>(names) || !py::hasattr(names, "__iter__"))
      WrongType("names", "a list of parameter names or None", names);
    for (const py::handle& n : names) list.push_back(Text(n, "a parameter's name"));
  }
  const double by = Real(change, "change");
  return RunStudy(seed, workers,
                  [&](const TScriptStudyOptions& o) { return ScriptSensitivity(source.path, list, by, o); });
}

// Exceptions with the reader's or writer's code and the program's messages.
PyObject* ModelFileError = nullptr;
PyObject* RunError = nullptr;

void Raise(PyObject* type, const EScriptError& e) {
  py::object error = py::reinterpret_borrow<py::object>(type)(e.what());
  error.attr("code") = e.Code();
  error.attr("messages") = py::cast(e.Messages());
  PyErr_SetObject(type, error.ptr());
}

}  // namespace

PYBIND11_MODULE(vostrel, m) {
  m.doc() = R"(Stage-structured metapopulation viability analysis: the Vostrel engine.

    model = vostrel.load("examples/single_population.mp")
    model["carrying_capacity", 1] = 400
    results = model.run(seed=7)
    results["terminal_extinction"]["probability"]

Populations, matrices, stages and management actions are numbered from 1, as in the program.)";

  m.attr("__version__") = vostrel::kVersion;

  static py::exception<EScriptError> fileError(m, "ModelFileError", PyExc_OSError);
  static py::exception<EScriptError> runError(m, "RunError", PyExc_RuntimeError);
  ModelFileError = fileError.ptr();
  RunWarning = PyErr_NewExceptionWithDoc(
      "vostrel.RunWarning",
      "A warning of a run (an overflow, a truncation, inconsistent density dependence); it is also in the "
      "results' \"messages\".",
      PyExc_UserWarning, nullptr);
  m.attr("RunWarning") = py::handle(RunWarning);
  RunError = runError.ptr();
  fileError.doc() = "A model file could not be read or written; `code` is the program's result code and "
                    "`messages` its messages.";
  runError.doc() = "The model could not be run; `messages` holds the run's messages.";
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const EScriptError& e) {
      switch (e.Kind()) {
        case TScriptErrorKind::Read:
        case TScriptErrorKind::Save: Raise(ModelFileError, e); break;
        case TScriptErrorKind::Run: Raise(RunError, e); break;
        case TScriptErrorKind::Index: PyErr_SetString(PyExc_IndexError, e.what()); break;
        case TScriptErrorKind::Value: PyErr_SetString(PyExc_ValueError, e.what()); break;
        case TScriptErrorKind::Key: PyErr_SetObject(PyExc_KeyError, py::str(e.what()).ptr()); break;
      }
    }
  });

  auto results =
      py::class_<TPyResults>(m, "Results", R"(The results of a run: a read-only mapping of numpy arrays.

Tables, a row per time step, threshold or stage: trajectory, occupancy and harvest (time, mean,
sd, minimum, maximum); interval_extinction, terminal_extinction, interval_explosion and
terminal_explosion (threshold, probability, lower, upper); quasi_extinction_time and
quasi_explosion_time (time, probability, cumulative, lower, upper, and the numbers median and
level); final_stages (population, stage, mean, sd, minimum, maximum); population_trajectories
(population, time, mean, sd, minimum, maximum); local_occupancy and local_extinction_duration
(population, mean, sd, minimum, maximum, in time steps); interval_decline and terminal_decline
(percent_decline, probability, lower, upper); harvest_risk (threshold, probability, lower,
upper). Numbers: expected_minimum_abundance, total_harvest, final_abundance_percentiles,
replications, duration, seed, interrupted, messages; abundances (run(abundances=True), else None).

results.to_frame(kind) makes a table a pandas DataFrame with the same columns (time,
population and stage as integers); results.table(kind) gives them as a dict of arrays.
results.chart(kind) is the program's chart of a result kind (a vostrel.Chart, shown inline in a
notebook); results.plot(kind) draws a table with matplotlib. A notebook shows the headline risks
as a table. R's
vostrel_run() returns the same tables as data frames with the same names.)")
          .def("__getitem__", [](const TPyResults& self, const py::object& key) { return self.Items()[key]; })
          .def("__iter__", [](const TPyResults& self) { return self.Items().attr("__iter__")(); })
          .def("__len__", [](const TPyResults& self) { return self.Items().size(); })
          .def("__contains__", [](const TPyResults& self, const py::object& key) { return self.Items().contains(key); })
          .def("keys", [](const TPyResults& self) { return self.Items().attr("keys")(); })
          .def("values", [](const TPyResults& self) { return self.Items().attr("values")(); })
          .def("items", [](const TPyResults& self) { return self.Items().attr("items")(); })
          .def(
              "get",
              [](const TPyResults& self, const py::object& key, const py::object& fallback) {
                return self.Items().attr("get")(key, fallback);
              },
              py::arg("key"), py::arg("default") = py::none())
          .def(
              "table",
              [](const TPyResults& self, const py::object& kind) {
                return TableObject(ScriptResultTable(self.Results(), Text(kind, "kind")));
              },
              py::arg("kind"), "The table of `kind` as {column: numpy array}; the kinds are listed above.")
          .def(
              "to_frame",
              [](const TPyResults& self, const py::object& kindObject) {
                const std::string kind = Text(kindObject, "kind");
                py::dict table = TableObject(ScriptResultTable(self.Results(), kind));
                py::module_ pandas;
                try {
                  pandas = py::module_::import("pandas");
                } catch (py::error_already_set&) {
                  throw py::import_error("to_frame() needs pandas; results.table(\"" + kind +
                                         "\") gives the same columns as a dict of numpy arrays");
                }
                return pandas.attr("DataFrame")(table);
              },
              py::arg("kind"), "The table of `kind` as a pandas DataFrame (pandas must be installed).")
          .def(
              "_chart_svg",
              [](const TPyResults& self, const py::object& kind, const py::object& index, const py::object& stage,
                 const py::object& element) { return ChartSvgText(self.Model(), kind, index, stage, element); },
              py::arg("kind"), py::arg("index") = py::none(), py::arg("stage") = py::none(),
              py::arg("element") = py::none())
          .def("_headline", [](const TPyResults& self) { return HeadlineDict(self.Model()); })
          .def("_facts", [](const TPyResults& self) { return ModelFacts(self.Model()); })
          .def("__repr__", [](const TPyResults& self) {
            const TScriptResults& r = self.Results();
            return "<vostrel.Results: " + std::to_string(r.Replications) + " replications of " +
                   std::to_string(r.Duration) + " time steps, seed " + std::to_string(r.Seed) +
                   (r.Interrupted ? ", interrupted" : "") + ">";
          });
  py::module_::import("collections.abc").attr("Mapping").attr("register")(results);

  py::class_<TScriptModel>(m, "Model", "A model file opened with vostrel.load().")
      .def_property_readonly("filename", &TScriptModel::Filename, "The file the model was read from or saved to.")
      .def_property_readonly("read_code", &TScriptModel::ReadCode,
                             "The reader's result code: 0, or a code with which the model was kept.")
      .def_property_readonly("ready", &TScriptModel::Ready, "True when preparation accepts the model.")
      .def_property_readonly("messages", &TScriptModel::Messages, "The messages of the last call.")
      .def(
          "save",
          [](TScriptModel& self, const py::object& path, const py::object& results, const py::object& copyData) {
            self.Save(FileName(path), Flag(results, "results"), Flag(copyData, "copy_data"));
          },
          py::arg("path"), py::arg("results") = true, py::arg("copy_data") = false,
          "Writes the model file, with the results it holds unless results=False. Into another folder, a "
          "model that names data files is refused (ModelFileError naming them) unless copy_data=True "
          "copies them along.")
      .def_property(
          "replications", [](const TScriptModel& self) { return Value(GetScriptParameter(self, "replications", {})); },
          [](TScriptModel& self, const py::object& v) { SetScriptParameter(self, "replications", {}, ScriptValue(v)); },
          "Replications (0 for a deterministic run).")
      .def_property(
          "duration", [](const TScriptModel& self) { return Value(GetScriptParameter(self, "duration", {})); },
          [](TScriptModel& self, const py::object& v) { SetScriptParameter(self, "duration", {}, ScriptValue(v)); },
          "Time steps to simulate.")
      .def(
          "__getitem__",
          [](const TScriptModel& self, const py::object& key) {
            const auto [name, index] = Key(key);
            return Value(GetScriptParameter(self, name, index));
          },
          "model[name, index, ...]: a parameter (see vostrel.parameters()).")
      .def(
          "__setitem__",
          [](TScriptModel& self, const py::object& key, const py::object& value) {
            const auto [name, index] = Key(key);
            SetScriptParameter(self, name, index, ScriptValue(value));
          },
          "model[name, index, ...] = value: changes a parameter; model preparation checks it and a value it "
          "refuses raises ValueError with its messages (the model keeps the old value).")
      .def(
          "get",
          [](const TScriptModel& self, const py::object& key, const py::args& args, const py::kwargs& kwargs) {
            const std::string name = Text(key, "name");
            return Value(GetScriptParameter(self, name, Indices(name, args, kwargs)));
          },
          py::arg("name"),
          "get(name, *index, **named): a parameter, its indices by position or by name, e.g. "
          "get(\"dispersal\", source=1, target=3).")
      .def(
          "set",
          [](TScriptModel& self, const py::object& key, const py::args& args, const py::kwargs& kwargs) {
            const std::string name = Text(key, "name");
            if (!kwargs.contains("value")) throw py::type_error("set() needs the new value as value=");
            SetScriptParameter(self, name, Indices(name, args, kwargs), ScriptValue(kwargs["value"]));
          },
          py::arg("name"),
          "set(name, *index, value=..., **named): changes a parameter, e.g. "
          "set(\"dispersal\", source=1, target=3, value=0.05) moves 5% of population 1 to population 3 "
          "every time step. Checked as model[...] = value is.")
      .def(
          "stage_matrix",
          [](const TScriptModel& self, const py::object& k) {
            return Array(GetScriptMatrix(self, TScriptMatrix::Stage, Index(k, "matrix")));
          },
          py::arg("matrix") = 1, "Stage matrix k as a Stages x Stages array.")
      .def(
          "sd_matrix",
          [](const TScriptModel& self, const py::object& k) {
            return Array(GetScriptMatrix(self, TScriptMatrix::StdDev, Index(k, "matrix")));
          },
          py::arg("matrix") = 1, "Standard deviation matrix k as a Stages x Stages array.")
      .def("dispersal_matrix",
           [](const TScriptModel& self, const py::object& rows) {
             return PairMatrix(self, TScriptMatrix::Dispersal, Text(rows, "rows"));
           },
           py::kw_only(), py::arg("rows"),
           "Dispersal rates as a Pops x Pops array; rows=\"target\" gives the model's own layout (cell "
           "[i, j]: the share of population j+1 that moves to population i+1), rows=\"source\" its "
           "transpose (cell [i, j]: from population i+1 to j+1).")
      .def(
          "correlation_matrix",
          [](const TScriptModel& self) { return Array(GetScriptMatrix(self, TScriptMatrix::Correlation)); },
          "Correlations between populations (symmetric, 1 on the diagonal).")
      .def("run", &RunModel, py::arg("seed") = py::none(), py::arg("workers") = py::none(),
           py::arg("progress") = py::none(), py::arg("abundances") = false,
           R"(Runs the simulation and returns its results (vostrel.Results: a mapping of numpy arrays,
each table also as results.to_frame(kind)).

seed: the run seed (1 to 2**31-1); None or 0 takes one from the clock (reported as results["seed"]).
workers: threads simulating replications (None or 0: one per core, as the studies); results do not
    depend on it.
abundances: True keeps the abundance of every replication, population and time step as
    results["abundances"], a numpy int32 array (replications x populations x time steps 0 to the
    duration; 4 bytes each, so 1000 x 10 x 101 take 4 MB). The run then uses one worker, and is
    refused (ValueError saying the sizes) before it starts when the array would not fit in the
    memory free.
Each warning of the run is raised as a vostrel.RunWarning (and kept in results["messages"]).
progress: called as progress(done, total) about 20 times a second; returning False stops the run
    at the end of the replication in progress (results["interrupted"] is then True).
The interpreter lock is released while the run lasts; Ctrl-C stops it at the end of a
replication and raises KeyboardInterrupt. While it lasts the model refuses another run and every
change, save and copy (RunError), from another thread or from a density function. The same seed
gives the same arrays as a batch run.)")
      .def(
          "results", [](TScriptModel& self) { return TPyResults(ScriptModelResults(self), ModelOfResults(self)); },
          "The results the model holds (of its last run, or read from its file); \"interrupted\" is True "
          "when they hold fewer replications than their run was to make.")
      .def(
          "eigen",
          [](const TScriptModel& self, const py::object& pop) {
            return EigenDict(ScriptEigen(self, Index(pop, "population")));
          },
          py::arg("population") = 1,
          "Eigen analysis of a population's matrix: lambda, stable distribution, reproductive values, "
          "sensitivities and elasticities.")
      .def(
          "stochastic_growth",
          [](const TScriptModel& self, const py::object& pop, const py::object& steps, const py::object& seed) {
            return GrowthDict(ScriptStochasticGrowth(self, Index(pop, "population"), Index(steps, "steps"),
                                                     Count(seed, "seed", UINT32_MAX).value_or(1)));
          },
          py::arg("population") = 1, py::arg("steps") = 100000, py::arg("seed") = 1,
          "The stochastic growth rate log lambda_s of a population: the small-noise approximation and a "
          "simulation estimate with its 95% interval.")
      .def_property_readonly(
          "populations",
          [](const TScriptModel& self) {
            std::vector<std::string> names;
            for (int p = 1; p <= self.Populations(); ++p)
              names.push_back(std::get<std::string>(GetScriptParameter(self, "population_name", {p})));
            return names;
          },
          "The names of the populations, population 1 first.")
      .def_property_readonly("stages", &TScriptModel::Stages, "The number of stages.")
      .def("__repr__",
           [](const TScriptModel& self) {
             const auto count = [](int n, const char* what) {
               return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
             };
             const int64_t reps = std::get<int64_t>(GetScriptParameter(self, "replications", {}));
             const int64_t steps = std::get<int64_t>(GetScriptParameter(self, "duration", {}));
             return "<vostrel.Model " + std::string(py::repr(py::str(self.Filename()))) + ": " +
                    count(self.Populations(), "population") + ", " + count(self.Stages(), "stage") + ", " +
                    count(int(reps), "replication") + " of " + count(int(steps), "time step") + ", " +
                    (HasScriptResults(self.Model()) ? "holds results" : "no results") +
                    (self.Ready() ? "" : ", cannot be run as it stands") + ">";
           })
      .def(
          "renumber", [](TScriptModel& self, const std::string& order) { return ScriptRenumber(self, order); },
          py::arg("order") = "spatial",
          "Numbers the populations along space (order=\"spatial\": a Hilbert curve over their coordinates), so "
          "that neighbours have near numbers; a model of hundreds of populations listed in another order "
          "prepares its correlations slowly. Everything that refers to a population follows it; a run then "
          "gives each population other random numbers, and the results the model holds are dropped. Returns, "
          "for each new number, the population's number before.")
      .def("copy", &TScriptModel::Copy,
           "A copy that shares nothing with this model (its parameters and results), under the same file "
           "name: changing one never changes the other. A model is a reference: `b = a` names the same "
           "model, `b = a.copy()` another.")
      .def("__copy__", &TScriptModel::Copy)
      .def(
          "__deepcopy__", [](TScriptModel& self, const py::object&) { return self.Copy(); }, py::arg("memo"));

  m.def(
      "load",
      [](const py::object& path, const py::object& allowLibrary) {
        return TScriptModel::Load(FileName(path), Flag(allowLibrary, "allow_library"));
      },
      py::arg("path"), py::arg("allow_library") = false,
      "Reads a model file. A user library the model names is loaded only when it is trusted or "
      "allow_library=True; without it the model is read and a run is refused. Raises ModelFileError "
      "(with .code and .messages) when the file cannot be read.");
  m.def(
      "parameters",
      [] {
        py::list list;
        for (const TScriptParameterInfo& p : ScriptParameters()) {
          py::dict d;
          d["name"] = p.Name;
          d["indices"] = p.Indices;
          d["study_name"] = p.Study.empty() ? py::object(py::none()) : py::object(py::str(p.Study));
          d["unit"] = p.Unit;
          d["range"] = p.Range;
          d["read_only"] = p.ReadOnly;
          d["meaning"] = p.Meaning;
          list.append(d);
        }
        return list;
      },
      "The parameters model[name, ...] reads and changes and the studies vary: name, study_name (the "
      "studies' spelling, e.g. K for carrying_capacity; either is accepted everywhere), indices, unit, "
      "range, read_only and meaning.");
  m.def("sweep", &Sweep, py::arg("model"), py::arg("parameters"), py::arg("seed") = 1,
        py::arg("workers") = py::none(),
        R"(Runs a model once for every combination of the parameters' values.

model: a Model as it stands in memory (changes count without a save; the model itself is left
    as it is), or a model file's path (str or pathlib.Path).
parameters: {"NAME@WHERE": values, ...}: the values to run, a list (or any sequence, e.g.
    numpy.linspace(100, 300, 3)), or a range written as the command line writes it,
    "FROM:TO:COUNT", e.g. {"K@1": "100:1000:5"} for COUNT values evenly from FROM to TO; the
    first parameter varies slowest (`vostrel --parameters` lists the names).
seed: the run seed of every scenario (default 1); workers: replication workers of each run
    (None: one per core); the table depends on neither the workers nor the machine.
Returns {column: numpy array}: the parameters' values, then the measures, a row per scenario,
the numbers of the CSV `vostrel --sweep` writes (NaN for an empty cell); pandas.DataFrame()
takes it as it is. A bad name or value raises ValueError with the program's message before
any run; ModelFileError when the file cannot be read; RunError when a run fails.)");
  m.def(
      "ensemble",
      [](const py::object& study, const py::object& out, const py::object& progress) {
        if (!progress.is_none() && !PyCallable_Check(progress.ptr())) WrongType("progress", "a function or None", progress);
        const std::string file = FileName(study, "study"), folder = out.is_none() ? std::string() : FileName(out, "out");
        std::optional<py::error_already_set> pending;  // Ctrl-C, or an error of the callback
        const TScriptEnsembleProgress going = [&](const std::string& line) {
          const py::gil_scoped_acquire gil;
          try {
            if (PyErr_CheckSignals() != 0) throw py::error_already_set();
            if (progress.is_none()) return true;
            const py::object answer = progress(line);
            return answer.is_none() || answer.cast<bool>();
          } catch (py::error_already_set& e) {
            pending.emplace(std::move(e));
            return false;
          }
        };
        std::optional<TScriptEnsemble> done;
        try {
          const py::gil_scoped_release release;
          done = ScriptEnsemble(file, folder, going);
        } catch (const EScriptError&) {
          if (!pending) throw;
        }
        if (pending) throw std::move(*pending);
        const TScriptEnsemble& e = *done;
        py::dict d;
        d["folder"] = e.Folder;
        for (const auto& [name, table] : e.Tables) d[name.c_str()] = TableObject(table);
        return d;
      },
      py::arg("study"), py::arg("out") = py::none(), py::arg("progress") = py::none(),
      R"(Runs an ensemble study description (JSON; see the user guide's chapter on studies) and returns
its tables as {name: table}: samples, measures, sensitivity, risk_curve (the interval extinction
risk over the samples: Threshold, Mean, Low95, High95), and sobol (Saltelli design), accepted,
posterior and posterior_histograms (with observations), and "folder", where the files, charts and
report.htm are; vostrel.plot_study() draws them. A study stopped half way resumes. A refused description raises ValueError.
progress: called as progress(line) after each sample with a line about it; returning False stops
    the study after that sample and raises RunError. The interpreter lock is released while the
    study runs; Ctrl-C stops it after the sample in progress and raises KeyboardInterrupt. Either
    way the samples done stay in the folder, and calling ensemble() again resumes the study.)");
  m.def("sensitivity", &Sensitivity, py::arg("model"), py::arg("names") = py::none(), py::arg("change") = 0.1,
        py::arg("seed") = 1, py::arg("workers") = py::none(),
        R"(Scales each named parameter (None: the main ones the model uses) by 1 - change and
1 + change, one at a time, and ranks them by their effect on the expected minimum abundance,
then on the interval extinction risk. model: a Model or a model file's path, as for sweep().

Returns {column: numpy array} as `vostrel --sensitivity` writes its CSV: Rank (0 for the model
as saved), Parameter (a list of str), Change, and the low, high and effect of ExpectedMinimum
and IntervalExtinctionRisk. Errors as for sweep().)");
  BindMatrixAnalysis(m);
  BindDensityDependence(m);
  BindLandscape(m);
  BindNotebook(m);

  // pybind11 answers an unknown keyword, a missing argument or one too many with "incompatible
  // function arguments" and the signature; these wrappers answer first, in Python's own words.
  py::exec(R"(
def _python_arguments(function, name, parameters, required):
    def call(*args, **kwargs):
        if len(args) > len(parameters):
            raise TypeError(f"{name}() takes {len(parameters)} positional arguments but {len(args)} were given")
        for key in kwargs:
            if key not in parameters:
                raise TypeError(f"{name}() got an unexpected keyword argument '{key}'")
            if parameters.index(key) < len(args):
                raise TypeError(f"{name}() got multiple values for argument '{key}'")
        given = set(parameters[: len(args)]) | set(kwargs)
        for parameter in parameters[:required]:
            if parameter not in given:
                raise TypeError(f"{name}() missing required argument: '{parameter}'")
        return function(*args, **kwargs)
    call.__name__ = call.__qualname__ = name
    call.__doc__ = function.__doc__
    return call
)",
           m.attr("__dict__"));
  const py::object wrap = m.attr("_python_arguments");
  struct TSignature {
    const char* Owner;  // "" for a function of the module
    const char* Name;
    std::vector<std::string> Parameters;
    int Required;
  };
  for (const TSignature& f : std::vector<TSignature>{
           {"", "load", {"path", "allow_library"}, 1},
           {"", "sweep", {"model", "parameters", "seed", "workers"}, 2},
           {"", "sensitivity", {"model", "names", "change", "seed", "workers"}, 1},
           {"", "ensemble", {"study", "out", "progress"}, 1},
           {"Model", "save", {"self", "path", "results", "copy_data"}, 2},
           {"Model", "run", {"self", "seed", "workers", "progress", "abundances"}, 1},
           {"Model", "set_density_dependence", {"self", "population", "function"}, 3},
           {"Model", "eigen", {"self", "population"}, 1},
           {"Model", "stochastic_growth", {"self", "population", "steps", "seed"}, 1},
           {"Model", "stage_matrix", {"self", "matrix"}, 1},
           {"Model", "sd_matrix", {"self", "matrix"}, 1},
           {"Results", "table", {"self", "kind"}, 2},
           {"Results", "to_frame", {"self", "kind"}, 2},
       }) {
    const py::object owner = *f.Owner ? py::object(m.attr(f.Owner)) : py::object(m);
    py::setattr(owner, f.Name, wrap(owner.attr(f.Name), f.Name, f.Parameters, f.Required));
  }
  py::delattr(m, "_python_arguments");
}
