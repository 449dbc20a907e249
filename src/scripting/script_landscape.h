#pragma once
// A model made from a habitat map by a script, as `vostrel --landscape` makes it: the keys of a
// landscape description (landscape/landscape_description.h) given by the script, on their own
// or over those of a description file, and rasters given as arrays of values. The arrays are
// written as GeoTIFFs into a private temporary folder; messages name the key that held the
// array, never that file. Both bindings call it.
//
// It lives in the library vostrel_script_landscape (it needs GDAL through the landscape
// layer), apart from the engine; a package built without GDAL links the stand-in that refuses
// the call (script_landscape_without_gdal.cpp).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scripting/script_model.h"
#include "scripting/script_tables.h"

namespace vostrel {

// A raster as values, row by row, the northernmost row first (as an image).
struct TScriptRasterValues {
  std::vector<double> Values;
  int Rows = 0;
  int Columns = 0;
  double CellSize = 0;
  double OriginX = 0;  // the lower-left corner
  double OriginY = 0;
  std::string Crs;  // WKT or "EPSG:n"; empty: none
  std::optional<double> NoData;
};

struct TScriptLandscapeCall {
  std::string Call;         // the function as the script calls it, for messages: "landscape()"
  std::string Description;  // a description file, or empty
  // The keys the script gives, over the file's: a JSON object. Texts naming an existing file
  // from the current folder are taken from there; null leaves a key out (the file's too); a
  // key of Rasters holds null.
  nlohmann::json Keys = nlohmann::json::object();
  std::map<std::string, TScriptRasterValues> Rasters;
  std::string Out;  // the folder written; empty: the description's, or the current folder
};

struct TScriptLandscape {
  std::unique_ptr<TScriptModel> Model;  // the model written, read back
  TScriptTable Patches;                 // the patch table, as written
  std::string Report;                   // what `vostrel --landscape` prints
  std::vector<std::string> Files;       // model, patch table, map file, patch raster
};

// Raises EScriptError: Value for a refused description or raster (naming the key), Read when the
// template cannot be read, Save when an output would replace an input or cannot be written, Run
// in a package built without GDAL.
TScriptLandscape ScriptLandscape(const TScriptLandscapeCall& call);

}  // namespace vostrel
