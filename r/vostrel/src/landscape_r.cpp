// vostrel_landscape(): a model made from a habitat map. The R side hands over the keys as a
// named list and each raster given as values as a list (values row by row from the north, rows,
// columns, cell_size, origin, crs, nodata); here they become the scripting surface's call.

#include <Rcpp.h>

#include <cmath>
#include <string>

#include "failure_r.h"
#include "scripting/script_landscape.h"
#include "tables_r.h"

using namespace Rcpp;

namespace {

constexpr const char* kCall = "vostrel_landscape()";

[[noreturn]] void Wrong(const std::string& what, const std::string& text) {
  vostrel_r::Refuse(std::string(kCall) + ": " + what + ": " + text);
}

nlohmann::json Json(SEXP value, const std::string& what);

// A number as JSON: a whole one as a whole number, so that a count (minimum_cells = 4) reads
// as one.
nlohmann::json NumberJson(double v, const std::string& what) {
  if (!std::isfinite(v)) Wrong(what, "a finite number is needed");
  if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) return static_cast<long long>(v);
  return v;
}

nlohmann::json ListJson(const List& list, const std::string& what) {
  const SEXP names = list.names();
  if (Rf_isNull(names)) {
    nlohmann::json array = nlohmann::json::array();
    for (R_xlen_t i = 0; i < list.size(); ++i) array.push_back(Json(list[i], what + "[" + std::to_string(i + 1) + "]"));
    return array;
  }
  const CharacterVector keys(names);
  nlohmann::json object = nlohmann::json::object();
  for (R_xlen_t i = 0; i < list.size(); ++i) {
    const std::string key = as<std::string>(keys[i]);
    if (key.empty()) Wrong(what.empty() ? "keys" : what, "every element of a list of keys must be named");
    object[key] = Json(list[i], what.empty() ? key : what + "." + key);
  }
  return object;
}

nlohmann::json Json(SEXP value, const std::string& what) {
  if (Rf_isNull(value)) return nullptr;
  if (TYPEOF(value) == VECSXP) return ListJson(List(value), what);
  const R_xlen_t n = Rf_xlength(value);
  nlohmann::json items = nlohmann::json::array();
  for (R_xlen_t i = 0; i < n; ++i) {
    switch (TYPEOF(value)) {
      case LGLSXP:
        if (LOGICAL(value)[i] == NA_LOGICAL) Wrong(what, "NA is not a value");
        items.push_back(LOGICAL(value)[i] != 0);
        break;
      case INTSXP:
        if (INTEGER(value)[i] == NA_INTEGER) Wrong(what, "NA is not a value");
        items.push_back(INTEGER(value)[i]);
        break;
      case REALSXP: items.push_back(NumberJson(REAL(value)[i], what)); break;
      case STRSXP:
        if (STRING_ELT(value, i) == NA_STRING) Wrong(what, "NA is not a value");
        items.push_back(std::string(CHAR(STRING_ELT(value, i))));
        break;
      default: Wrong(what, "a number, a character string, TRUE/FALSE, NULL or a list is needed");
    }
  }
  if (n == 1) return items[0];
  return items;
}

vostrel::TScriptRasterValues Raster(const List& r) {
  vostrel::TScriptRasterValues v;
  v.Values = as<std::vector<double>>(r["values"]);
  v.Rows = as<int>(r["rows"]);
  v.Columns = as<int>(r["columns"]);
  v.CellSize = as<double>(r["cell_size"]);
  const NumericVector origin = r["origin"];
  v.OriginX = origin[0];
  v.OriginY = origin[1];
  v.Crs = as<std::string>(r["crs"]);
  const double noData = as<double>(r["nodata"]);
  if (!ISNAN(noData)) v.NoData = noData;
  // NA is no data, as R means it.
  for (double& x : v.Values)
    if (ISNAN(x)) x = std::nan("");
  return v;
}

}  // namespace

// [[Rcpp::export(name = ".vs_landscape")]]
SEXP vs_landscape(std::string description, List keys, List rasters, std::string out) {
  return vostrel_r::Guard([&]() -> SEXP {
    vostrel::TScriptLandscapeCall call;
    call.Call = kCall;
    call.Description = description;
    call.Out = out;
    // The keys by their own names in messages; nested ones as "key.inner".
    if (keys.size() > 0) call.Keys = ListJson(keys, "");
    if (rasters.size() > 0) {
      const CharacterVector names(rasters.names());
      for (R_xlen_t i = 0; i < rasters.size(); ++i) {
        const std::string key = as<std::string>(names[i]);
        call.Rasters.emplace(key, Raster(rasters[i]));
        call.Keys[key] = nullptr;
      }
    }
    vostrel::TScriptLandscape made = vostrel::ScriptLandscape(call);
    XPtr<vostrel::TScriptModel> model(made.Model.release(), true);
    model.attr("class") = CharacterVector::create("vostrel_model");
    return List::create(_["model"] = model, _["patches"] = vostrel_r::Frame(made.Patches),
                        _["report"] = made.Report, _["files"] = wrap(made.Files));
  });
}
