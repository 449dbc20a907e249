#include "scripting/script_landscape.h"

#include <exception>
#include <filesystem>
#include <sstream>
#include <utility>

#include "ensemble/description_json.h"
#include "landscape/landscape_build.h"
#include "landscape/landscape_checks.h"
#include "landscape/landscape_description.h"
#include "landscape/value_raster.h"
#include "modelfile/local_files.h"
#include "scenario/command_inputs.h"
#include "scripting/script_error.h"
#include "scripting/script_messages.h"
#include "scripting/script_temporary.h"
#include "util/output_folder.h"

namespace vostrel {

namespace {

using json = nlohmann::json;

// Messages and the report as the script should read them: the call in place of the label a
// description read from keys has, the key in place of a temporary raster's path.
class TShown {
 public:
  void Swap(std::string from, std::string to) { swaps_.emplace_back(std::move(from), std::move(to)); }
  std::string operator()(std::string text) const {
    for (const auto& [from, to] : swaps_)
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
  }

 private:
  std::vector<std::pair<std::string, std::string>> swaps_;
};

[[noreturn]] void Fail(TScriptErrorKind kind, const std::string& text, std::vector<std::string> messages = {}) {
  if (messages.empty()) messages.push_back(text);
  throw EScriptError(kind, text, std::move(messages));
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// A script's text naming an existing file or folder from the current folder (the name of the
// outputs excepted, which never is a path).
bool NamesPath(const std::string& key, const json& value) {
  if (key == "name" || !value.is_string()) return false;
  const std::string text = value.get<std::string>();
  std::error_code ec;
  return !text.empty() && std::filesystem::path(text).is_relative() && std::filesystem::exists(text, ec);
}

// Every existing file a text of the keys names (from `folder` when relative), nested keys
// too: the inputs no output may replace, whatever keys name rasters.
void AddNamedFiles(const json& value, const std::string& folder, TCommandInputs& inputs) {
  if (value.is_structured()) {
    for (const auto& item : value.items())
      if (item.key() != "name") AddNamedFiles(item.value(), folder, inputs);
    return;
  }
  if (!value.is_string() || value.get<std::string>().empty()) return;
  const std::filesystem::path path = std::filesystem::path(folder) / value.get<std::string>();
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) inputs.Add(path.lexically_normal().string());
}

// The file's keys, or none.
json FileKeys(const std::string& file) {
  if (file.empty()) return json::object();
  try {
    return description::ReadObject(file, 1 << 20, "the landscape");
  } catch (const EDescriptionError& e) {
    Fail(TScriptErrorKind::Value, e.what());
  }
}

}  // namespace

TScriptLandscape ScriptLandscape(const TScriptLandscapeCall& call) {
  const bool fromFile = !call.Description.empty();
  const std::string label = fromFile ? std::filesystem::path(call.Description).filename().string() : call.Call;
  const std::string folder =
      fromFile ? std::filesystem::path(Absolute(call.Description)).parent_path().string() : Absolute(".");
  TShown shown;
  if (!fromFile) {
    shown.Swap((std::filesystem::path(folder) / label).string(), call.Call);
    shown.Swap(label + ".", call.Call + ": ");
  }

  json keys = FileKeys(call.Description);
  std::optional<TScriptTemporaryFolder> temporary;
  int rastersWritten = 0;
  for (const auto& [key, value] : call.Keys.items()) {
    const auto raster = call.Rasters.find(key);
    if (raster != call.Rasters.end()) {
      const std::string what = call.Call + ": " + key;
      if (!(raster->second.CellSize > 0))
        Fail(TScriptErrorKind::Value, what + ": an array needs cell_size, the width of its square cells in map units");
      if (!temporary) temporary.emplace();
      // Numbered, not named by the key: a key may hold any character.
      const std::string name = "raster" + std::to_string(++rastersWritten) + ".tif";
      shown.Swap(temporary->File(name), key + " (an array)");
      try {
        WriteValueRaster({raster->second.Values, raster->second.Rows, raster->second.Columns, raster->second.CellSize,
                          raster->second.OriginX, raster->second.OriginY, raster->second.Crs, raster->second.NoData},
                         TOutputFolder::Open(temporary->Path(), false), name, what, TRasterWriter::TCompression::None);
      } catch (const std::exception& e) {
        Fail(TScriptErrorKind::Value, shown(e.what()));
      }
      keys[key] = temporary->File(name);
    } else if (value.is_null()) {
      keys.erase(key);  // None (NULL in R) leaves the key out, the file's too
    } else if (NamesPath(key, value)) {
      keys[key] = Absolute(value.get<std::string>());
    } else {
      keys[key] = value;
    }
  }
  if (!fromFile && !keys.contains("name")) keys["name"] = "landscape";

  TLandscapeDescription d;
  if (std::string error; !ReadLandscapeDescriptionText(keys.dump(), label, folder, d, error))
    Fail(TScriptErrorKind::Value, shown(error));
  std::unique_ptr<TScriptModel> model = TScriptModel::Load(d.Template, false);

  // No output may be one of the inputs, by any name; every file a key names counts, so a key
  // added later is covered too.
  TCommandInputs inputs = LandscapeInputs(d, model->Model());
  AddNamedFiles(keys, folder, inputs);
  TLandscapeOutputs outputs = LandscapeOutputs(d, call.Out.empty() ? folder : Absolute(call.Out));
  if (const std::string problem = inputs.Problem(outputs.Files(), "landscape's output file"); !problem.empty())
    Fail(TScriptErrorKind::Save, shown(problem));

  TLandscapeWork work;
  try {
    BuildLandscape(d, model->Model(), work);
  } catch (const std::exception& e) {
    // A message on the description names it already; one on a raster is given the call.
    const std::string text = shown(e.what());
    Fail(TScriptErrorKind::Value, text.rfind(call.Call + ": ", 0) == 0 ? text : call.Call + ": " + text);
  }
  AddLandscapeKFiles(outputs, work);
  if (const std::string problem = inputs.Problem(outputs.KFiles, "landscape's output file"); !problem.empty())
    Fail(TScriptErrorKind::Save, shown(problem));
  if (const std::vector<std::string> missing = LandscapeMissingDataFiles(model->Model(), outputs, work);
      !missing.empty())
    Fail(TScriptErrorKind::Save,
         MissingDataFilesMessage(outputs.Model, missing,
                                 "Copy them into its folder, or write the model beside the template (out=)."));
  TScriptMessages messages;
  bool written = false;
  {
    const TMessageRoute route(messages);
    try {
      written = WriteLandscapeOutputs(d, model->Document(), work, outputs);
    } catch (const std::exception& e) {
      messages.Add(e.what());
    }
  }
  if (!written) {
    std::vector<std::string> said = messages.Take();
    for (std::string& text : said) text = shown(text);
    Fail(TScriptErrorKind::Save, "Cannot write the landscape's model " + outputs.Model, said);
  }

  TScriptLandscape result;
  std::ostringstream report;
  ReportLandscape(d, model->Model(), work, outputs, report);
  result.Report = shown(report.str());
  result.Patches = ScriptCsvTable(LandscapePatchTable(work.Build));
  result.Files = outputs.Files();
  result.Model = TScriptModel::Load(outputs.Model, false);
  return result;
}

}  // namespace vostrel
