#include "landscape_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <string>

#include "numpy_arrays.h"
#include "scripting/script_landscape.h"

namespace py = pybind11;

namespace vostrel {
namespace {

constexpr const char* kCall = "landscape()";

std::string TypeName(const py::handle& value) { return py::str(py::type::of(value).attr("__name__")); }

[[noreturn]] void WrongType(const std::string& what, const std::string& expected, const py::handle& value) {
  throw py::type_error(std::string(kCall) + ": " + what + " must be " + expected + ", not " + TypeName(value));
}

bool IsPath(const py::handle& value) { return py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__"); }

std::string PathText(const py::handle& value, const std::string& what) {
  const py::object text = py::module_::import("os").attr("fspath")(value);
  if (!py::isinstance<py::str>(text)) WrongType(what, "a path to a text name, not bytes", text);
  return text.cast<std::string>();
}

double Number(const py::handle& value, const std::string& what) {
  if (py::isinstance<py::bool_>(value) || py::isinstance<py::str>(value) ||
      !(PyFloat_Check(value.ptr()) || PyIndex_Check(value.ptr()) || py::hasattr(value, "__float__")))
    WrongType(what, "a number", value);
  return py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
}

// A key's value as JSON: numbers, texts, paths, True/False, None, and lists and dicts of them.
nlohmann::json Json(const py::handle& value, const std::string& what) {
  if (value.is_none()) return nullptr;
  if (py::isinstance<py::bool_>(value) || TypeName(value) == "bool_") return value.cast<bool>();
  if (IsPath(value)) return PathText(value, what);
  if (py::isinstance<py::array>(value))
    throw py::type_error(std::string(kCall) + ": " + what + ": an array is taken as a raster only as a key's value");
  if (PyIndex_Check(value.ptr())) return py::int_(py::reinterpret_borrow<py::object>(value)).cast<long long>();
  if (PyFloat_Check(value.ptr()) || py::hasattr(value, "__float__")) return Number(value, what);
  if (py::isinstance<py::dict>(value)) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [k, v] : value.cast<py::dict>()) {
      if (!py::isinstance<py::str>(k)) WrongType(what + "'s keys", "str", k);
      const std::string key = k.cast<std::string>();
      object[key] = Json(v, what + "." + key);
    }
    return object;
  }
  if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
    nlohmann::json list = nlohmann::json::array();
    for (const py::handle& v : value) list.push_back(Json(v, what + "[]"));
    return list;
  }
  WrongType(what, "a number, a str, a path, True/False, None, a list, a dict or (a raster) a numpy array", value);
}

// How arrays lie on the map: the keyword arguments that are no key of the description.
struct TArrayPlace {
  std::optional<double> CellSize;
  double OriginX = 0, OriginY = 0;
  std::string Crs;
  std::optional<double> NoData;
};

TArrayPlace TakePlace(py::dict& keys) {
  TArrayPlace place;
  if (keys.contains("cell_size")) place.CellSize = Number(keys.attr("pop")("cell_size"), "cell_size");
  if (keys.contains("origin")) {
    const py::object origin = keys.attr("pop")("origin");
    if (py::isinstance<py::str>(origin) || !py::hasattr(origin, "__len__") || py::len(origin) != 2)
      WrongType("origin", "(x, y), the lower-left corner of the arrays", origin);
    const py::sequence xy = origin.cast<py::sequence>();
    place.OriginX = Number(xy[0], "origin's x");
    place.OriginY = Number(xy[1], "origin's y");
  }
  if (keys.contains("crs")) {
    const py::object crs = keys.attr("pop")("crs");
    if (!py::isinstance<py::str>(crs)) WrongType("crs", "a str (WKT or \"EPSG:n\")", crs);
    place.Crs = crs.cast<std::string>();
  }
  if (keys.contains("nodata")) {
    const py::object nodata = keys.attr("pop")("nodata");
    if (!nodata.is_none()) place.NoData = Number(nodata, "nodata");
  }
  return place;
}

TScriptRasterValues Raster(const py::handle& value, const std::string& key, const TArrayPlace& place) {
  py::array_t<double, py::array::c_style | py::array::forcecast> a;
  try {
    a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(value);
  } catch (py::error_already_set&) {
  }
  if (!a) throw py::type_error(std::string(kCall) + ": " + key + ": the array must hold numbers");
  if (a.ndim() != 2)
    throw py::value_error(std::string(kCall) + ": " + key + ": a raster array has 2 dimensions (rows, columns), not " +
                          std::to_string(a.ndim()));
  TScriptRasterValues r;
  r.Rows = int(a.shape(0));
  r.Columns = int(a.shape(1));
  r.Values.assign(a.data(), a.data() + a.size());
  r.CellSize = place.CellSize.value_or(std::numeric_limits<double>::quiet_NaN());
  r.OriginX = place.OriginX;
  r.OriginY = place.OriginY;
  r.Crs = place.Crs;
  r.NoData = place.NoData;
  return r;
}

struct TPyLandscape {
  py::object Model, Patches, Report, Files;
};

TPyLandscape Landscape(const py::args& args, const py::kwargs& kwargs) {
  py::dict keys;
  for (const auto& [k, v] : kwargs) keys[k] = v;
  if (args.size() > 1)
    throw py::type_error(std::string(kCall) + " takes 1 positional argument (the description file) but " +
                         std::to_string(args.size()) + " were given");
  if (args.size() == 1 && keys.contains("description"))
    throw py::type_error(std::string(kCall) + " got multiple values for argument 'description'");
  const py::object description =
      args.size() == 1 ? py::object(args[0]) : keys.contains("description") ? keys.attr("pop")("description") : py::none();
  const py::object out = keys.contains("out") ? keys.attr("pop")("out") : py::none();
  const TArrayPlace place = TakePlace(keys);

  TScriptLandscapeCall call;
  call.Call = kCall;
  if (!description.is_none()) {
    if (!IsPath(description)) WrongType("description", "a description file's path (str or os.PathLike) or None", description);
    call.Description = PathText(description, "description");
  }
  if (!out.is_none()) {
    if (!IsPath(out)) WrongType("out", "a folder's path (str or os.PathLike) or None", out);
    call.Out = PathText(out, "out");
  }
  for (const auto& [k, v] : keys) {
    const std::string key = k.cast<std::string>();
    if (py::isinstance<py::array>(v)) {
      call.Rasters.emplace(key, Raster(v, key, place));
      call.Keys[key] = nullptr;
    } else {
      call.Keys[key] = Json(v, key);
    }
  }
  if (call.Rasters.empty())
    for (const char* placing : {"cell_size", "origin", "crs", "nodata"})
      if (kwargs.contains(placing))
        throw py::type_error(std::string(kCall) + ": " + placing + " places arrays on the map, and no key is an array");

  TScriptLandscape made;
  {
    const py::gil_scoped_release release;
    made = ScriptLandscape(call);
  }
  TPyLandscape result;
  result.Model = py::cast(std::move(made.Model));
  result.Patches = TableObject(made.Patches);
  result.Report = py::str(made.Report);
  result.Files = py::cast(made.Files);
  return result;
}

}  // namespace

void BindLandscape(py::module_& m) {
  py::class_<TPyLandscape>(m, "Landscape", "What vostrel.landscape() made: model, patches, report and files.")
      .def_readonly("model", &TPyLandscape::Model, "The model written, opened (a vostrel.Model).")
      .def_readonly("patches", &TPyLandscape::Patches,
                    "The patch table as {column: numpy array} (pandas.DataFrame() takes it): id, population, "
                    "name, cells, area, total_suitability, mean_suitability, centre_x, centre_y, K, "
                    "initial_abundance; a patch dropped for its K has NaN as population and initial_abundance.")
      .def_readonly("report", &TPyLandscape::Report, "What `vostrel --landscape` prints.")
      .def_readonly("files", &TPyLandscape::Files,
                    "The files written: the model, the patch table, the map file and the patch raster.")
      .def("__repr__", [](const TPyLandscape& self) {
        return "<vostrel.Landscape: " + std::string(py::repr(self.Model)) + ", " +
               std::to_string(py::len(self.Patches.attr("get")("id", py::list()))) + " patches>";
      });
  m.def("landscape", &Landscape,
        R"(landscape(description=None, *, out=None, **keys): makes a model from a habitat map, as
`vostrel --landscape` does, and writes NAME.mp, NAME-patches.csv, NAME.map and NAME-patches.tif.

description: a landscape description file (JSON; see `vostrel --landscape` in the user guide), or
    None with every key given as a keyword argument.
keys: the description's keys by their names (template, suitability, threshold, neighbourhood,
    carrying_capacity={"density": 12.5}, initial_abundance={"fraction_of_K": 0.5}, distance,
    resistance, reach, name, ...); given with a file, they replace the file's, and None leaves
    a key out (the file's too). A file name in a
    key is taken from the current folder (in the file, from the file's folder). Without a file
    the outputs are named "landscape" unless name= says otherwise.
A raster key (suitability, resistance, any key whose value is an array) takes a file name or a
    2-D numpy array, its rows from north to south as in an image, placed on the map by
    cell_size= (the width of its square cells in map units; needed), origin=(x, y) (the
    lower-left corner; default (0, 0)), crs= (WKT or "EPSG:n"; default none) and nodata= (cells
    of that value, and NaN, are no habitat).
out: the folder written (created when missing); default: the description's folder, or the
    current folder without a file. No output may replace an input (ModelFileError).
Returns a vostrel.Landscape: model (the model written, opened), patches (the patch table as
{column: numpy array}), report (what the command prints) and files (the paths written).
A refused key or raster raises ValueError naming the key ("landscape(): threshold: ..."); a
template that cannot be read, or an output that cannot be written, ModelFileError.)");
}

}  // namespace vostrel
