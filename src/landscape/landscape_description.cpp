/*
 * Reads a landscape description from a JSON object into TLandscapeDescription. Each key is checked
 * in turn, and a bad one is refused with the file's name and the key's path, such as
 * forest.json.initial_abundance.density. ReadObjectOf reads the keys in a fixed order and places
 * the template and raster paths beside the description file. It parses every formula at once with
 * the four landscape variables, so a bad formula is refused while reading.
 * ReadLandscapeDescription reads a file, and ReadLandscapeDescriptionText reads given text as if
 * it were the file `label` in `folder`.
 */
#include "landscape/landscape_description.h"

#include <filesystem>

#include "ensemble/description_json.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

using namespace description;

// A description is a few lines; anything much larger is not one.
constexpr uint64_t kMaxDescriptionBytes = 1 << 20;

// A formula's text: a text, or a number written as one.
std::string FormulaText(const json& value, const std::string& where) {
  // A number becomes its printed text, so "max_growth_rate": 1.2 is parsed as the formula 1.2.
  if (value.is_number()) return TableNumberText(Number(value, where));
  return Text(value, where);
}

void AddFormula(TLandscapeDescription& d, const std::string& name, const std::string& key, const std::string& text,
                const std::string& written) {
  try {
    // The formula is parsed here. A formula error is refused under its key, such as
    // forest.json.carrying_capacity.formula, with the formula's own message.
    d.Formulas.push_back({key, written, TFormula(text, LandscapeFormulaVariables())});
  } catch (const EFormulaError& e) {
    Refuse(name + "." + key, e.what());
  }
}

double NotBelow(double value, double min, const std::string& where) {
  // A value equal to the minimum passes, so a density of 0 is accepted.
  if (value < min) Refuse(where, "must be at least " + TableNumberText(min));
  return value;
}

void ReadCarryingCapacity(const json& j, const std::string& name, TLandscapeDescription& d) {
  const std::string where = name + ".carrying_capacity";
  const json& k = Need(j, "carrying_capacity", name);
  // The key must be an object with exactly one key, which is either density or formula.
  if (!k.is_object() || k.size() != 1 || !(k.contains("density") || k.contains("formula")))
    Refuse(where, "{\"density\": D} (K = total suitability x D) or {\"formula\": \"...\"} is needed");
  if (k.contains("density")) {
    const double density = NotBelow(Number(k.at("density"), where + ".density"), 0, where + ".density");
    // A density D becomes the formula "total * D": with D = 0.5, a patch of total suitability 80
    // gets K = 40.
    AddFormula(d, name, "carrying_capacity.density", "total * " + TableNumberText(density),
               "total suitability x " + TableNumberText(density));
  } else {
    const std::string text = Text(k.at("formula"), where + ".formula");
    AddFormula(d, name, "carrying_capacity.formula", text, text);
  }
}

void ReadInitialAbundance(const json& j, const std::string& name, const std::string& file, TLandscapeDescription& d) {
  const std::string where = name + ".initial_abundance";
  const json& a = Need(j, "initial_abundance", name);
  const char* const needed = "{\"fraction_of_K\": F} or {\"density\": \"RASTER\"} is needed";
  if (!a.is_object()) Refuse(where, needed);
  RefuseUnknownKeys(a, {"fraction_of_K", "density", "stages"}, where);
  // Exactly one of the two keys is allowed; both together or neither is refused.
  if (a.contains("fraction_of_K") == a.contains("density")) Refuse(where, needed);
  if (a.contains("density"))
    d.InitialDensity = Beside(file, Text(a.at("density"), where + ".density"));
  else
    d.FractionOfK = NotBelow(Number(a.at("fraction_of_K"), where + ".fraction_of_K"), 0, where + ".fraction_of_K");
  if (a.contains("stages"))
    d.StableStages = Choice<bool>(a.at("stages"), where + ".stages", {{"template", false}, {"stable", true}});
}

void ReadHabitatChange(const json& j, const std::string& name, const std::string& file, TLandscapeDescription& d) {
  if (!j.contains("habitat_change")) return;
  const std::string where = name + ".habitat_change";
  // The model lists the K files in fields separated by commas.
  if (d.Name.find(',') != std::string::npos)
    Refuse(name + ".name", "a name without a comma is needed to name the files of a habitat change");
  const json& change = j.at("habitat_change");
  if (!change.is_object())
    Refuse(where, "{\"maps\": [{\"time_step\": T, \"suitability\": \"RASTER\"}, ...]} is needed");
  RefuseUnknownKeys(change, {"maps"}, where);
  const json& maps = Need(change, "maps", where);
  if (!maps.is_array() || maps.empty()) Refuse(where + ".maps", "a list of one or more maps is needed");
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const std::string at = where + ".maps[" + std::to_string(i) + "]";
    const json& map = maps[i];
    if (!map.is_object()) Refuse(at, "{\"time_step\": T, \"suitability\": \"RASTER\"} is needed");
    RefuseUnknownKeys(map, {"time_step", "suitability"}, at);
    THabitatMap m;
    // Time step 1 is the description's own suitability.
    m.TimeStep = int(Whole(Need(map, "time_step", at), at + ".time_step", 2, std::numeric_limits<int32_t>::max()));
    // Time steps must strictly increase: maps at 10 and then 10 are refused.
    if (!d.HabitatChange.empty() && m.TimeStep <= d.HabitatChange.back().TimeStep)
      Refuse(at + ".time_step", std::to_string(m.TimeStep) + " is not after " +
                                    std::to_string(d.HabitatChange.back().TimeStep) + ": the time steps must increase");
    m.Suitability = Beside(file, Text(Need(map, "suitability", at), at + ".suitability"));
    d.HabitatChange.push_back(std::move(m));
  }
}

void ReadDistance(const json& j, const std::string& name, const std::string& file, TLandscapeDescription& d) {
  if (j.contains("distance"))
    d.Distance = Choice<TLandscapeDistance>(j.at("distance"), name + ".distance",
                                            {{"centre", TLandscapeDistance::Centre},
                                             {"edge", TLandscapeDistance::Edge},
                                             {"least_cost", TLandscapeDistance::LeastCost}});
  const bool leastCost = d.Distance == TLandscapeDistance::LeastCost;
  // resistance and reach are refused unless the distance is least_cost, and least_cost requires a
  // resistance raster.
  for (const char* key : {"resistance", "reach"})
    if (j.contains(key) && !leastCost) Refuse(name + "." + key, "goes with \"distance\": \"least_cost\"");
  if (!leastCost) return;
  d.Resistance = Beside(file, Text(Need(j, "resistance", name), name + ".resistance"));
  if (j.contains("reach")) {
    d.Reach = Number(j.at("reach"), name + ".reach");
    // A reach of 0 or below is refused; without the key, d.Reach keeps its default.
    if (!(d.Reach > 0)) Refuse(name + ".reach", "must be above 0");
  }
}

// `file` names the description in messages and places its relative paths.
void ReadObjectOf(const json& j, const std::string& file, TLandscapeDescription& d) {
  const std::string name = std::filesystem::path(file).filename().string();
  RefuseUnknownKeys(j,
                    {"name", "template", "suitability", "threshold", "neighbourhood", "minimum_cells",
                     "minimum_suitability", "carrying_capacity", "minimum_carrying_capacity", "initial_abundance",
                     "max_growth_rate", "relative_fecundity", "relative_survival", "distance", "resistance", "reach",
                     "habitat_change"},
                    name);
  d.File = std::filesystem::absolute(file).lexically_normal().string();
  // The default name is the file's stem, so forest.json gives forest.
  d.Name = std::filesystem::path(file).stem().string();
  if (j.contains("name")) {
    d.Name = Text(j.at("name"), name + ".name");
    // The name becomes the outputs' file names, so it must be a plain file name without a folder.
    if (d.Name.empty() || d.Name == "." || d.Name == ".." || d.Name.find_first_of("/\\") != std::string::npos)
      Refuse(name + ".name", "a file name without a folder is needed");
  }
  d.Template = Beside(file, Text(Need(j, "template", name), name + ".template"));
  d.Suitability = Beside(file, Text(Need(j, "suitability", name), name + ".suitability"));
  d.Threshold = Number(Need(j, "threshold", name), name + ".threshold");
  if (j.contains("neighbourhood"))
    d.Neighbourhood = NotBelow(Number(j.at("neighbourhood"), name + ".neighbourhood"), 0, name + ".neighbourhood");
  if (j.contains("minimum_cells"))
    d.MinimumCells = Whole(j.at("minimum_cells"), name + ".minimum_cells", 1, 1LL << 40);
  if (j.contains("minimum_suitability"))
    d.MinimumSuitability =
        NotBelow(Number(j.at("minimum_suitability"), name + ".minimum_suitability"), 0, name + ".minimum_suitability");
  ReadCarryingCapacity(j, name, d);
  if (j.contains("minimum_carrying_capacity"))
    d.MinimumK = NotBelow(Number(j.at("minimum_carrying_capacity"), name + ".minimum_carrying_capacity"), 0,
                          name + ".minimum_carrying_capacity");
  ReadInitialAbundance(j, name, file, d);
  // These three optional formulas are stored under their own key names, and a number may stand for
  // a formula.
  for (const char* key : {"max_growth_rate", "relative_fecundity", "relative_survival"})
    if (j.contains(key)) {
      const std::string text = FormulaText(j.at(key), name + "." + key);
      AddFormula(d, name, key, text, text);
    }
  ReadDistance(j, name, file, d);
  // This runs after the name is settled, because the habitat change refuses a name that contains a
  // comma.
  ReadHabitatChange(j, name, file, d);
}

void Read(const std::string& file, TLandscapeDescription& d) {
  ReadObjectOf(ReadObject(file, kMaxDescriptionBytes, "the landscape"), file, d);
}

}  // namespace

const TLandscapeFormula* TLandscapeDescription::FormulaOf(const std::string& key) const {
  for (const TLandscapeFormula& f : Formulas)
    if (f.Key == key || f.Key.rfind(key + ".", 0) == 0) return &f;
  return nullptr;
}

const std::vector<std::string>& LandscapeFormulaVariables() {
  // The order here is the order in which Evaluate takes the values: area, cells, total, mean.
  static const std::vector<std::string> names{"area", "cells", "total", "mean"};
  return names;
}

bool ReadLandscapeDescription(const std::string& file, TLandscapeDescription& description, std::string& error) {
  return ReadDescription(file, description, error, [](const std::string& f, auto& out) { Read(f, out); });
}

bool ReadLandscapeDescriptionText(const std::string& text, const std::string& label, const std::string& folder,
                                   TLandscapeDescription& description, std::string& error) {
  // The label is joined to the folder, so relative paths in the text resolve against `folder` and
  // messages name the label.
  const std::string file = (std::filesystem::path(folder) / label).string();
  return ReadDescription(file, description, error, [&text, &label](const std::string& f, auto& out) {
    // Parsing runs with exceptions off, so invalid JSON comes back discarded and is refused with
    // the same message as a non-object.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) Refuse(label, "the landscape must be a JSON object");
    ReadObjectOf(j, f, out);
  });
}

}  // namespace vostrel
