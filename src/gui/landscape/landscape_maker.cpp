/*
 * Turns the dialog's choices into a model through steps that must run in order: Prepare reads the
 * template into a model and document that the maker owns, and checks the outputs against the
 * inputs; ExistingOutputs lists the files that would be replaced; WriteDescription writes the
 * choices as NAME.json and reads them back into description_; Build fills work_ from description_
 * and the template model; WriteOutputs writes work_ through the template's document. Build and
 * WriteOutputs use the model and document that Prepare makes, so Prepare must have succeeded
 * first. Each step clears problem_ first, so Problem() speaks only of the last step called.
 */
#include "gui/landscape/landscape_maker.h"

#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "config/capacity.h"
#include "gui/landscape/landscape_capacity.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/local_files.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "scenario/command_inputs.h"
#include "util/output_folder.h"

namespace vostrel {

namespace fs = std::filesystem;

namespace {

// `file` as the description names it: relative to `folder` when it lies inside it.
std::string Named(const std::string& file, const std::string& folder) {
  // Lexical only: links are not followed. For folder /data/out, /data/out/maps/h.tif is named
  // maps/h.tif, while /data/h.tif gives ../h.tif and so keeps its absolute name.
  const fs::path absolute = fs::absolute(file).lexically_normal();
  const fs::path relative = absolute.lexically_relative(fs::absolute(folder).lexically_normal());
  // An empty result means the two paths cannot be related at all, for example on different roots.
  if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
  return absolute.generic_string();
}

// A name with a slash or backslash, or a bare . or .., would put NAME.json and the outputs outside
// the chosen folder.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string LandscapeDescriptionText(const TLandscapeChoices& c) {
  // ordered_json keeps the keys in the order they are set here, so the file reads in the dialog's
  // order.
  nlohmann::ordered_json j;
  j["name"] = c.Name;
  j["template"] = Named(c.Template, c.Folder);
  j["suitability"] = Named(c.Suitability, c.Folder);
  j["threshold"] = c.Threshold;
  // Left out when empty, so the reader falls back to the cell diagonal.
  if (c.Neighbourhood) j["neighbourhood"] = *c.Neighbourhood;
  j["minimum_cells"] = c.MinimumCells;
  // Only one way of finding K is written: the density when there is one, otherwise the formula.
  if (c.Density)
    j["carrying_capacity"] = {{"density", *c.Density}};
  else
    j["carrying_capacity"] = {{"formula", c.Formula}};
  j["initial_abundance"] = {{"fraction_of_K", c.FractionOfK}};
  // Indexed by the enum's value, so this list must follow the order of TLandscapeDistance's
  // enumerators.
  static const char* const kDistances[] = {"centre", "edge", "least_cost"};
  j["distance"] = kDistances[int(c.Distance)];
  // The resistance raster and reach mean something only for least-cost distances, so other kinds
  // leave them out.
  if (c.Distance == TLandscapeDistance::LeastCost) {
    j["resistance"] = Named(c.Resistance, c.Folder);
    if (c.Reach) j["reach"] = *c.Reach;
  }
  // Two-space indent, and a final newline so the file ends with a complete line.
  return j.dump(2) + "\n";
}

TLandscapeMaker::TLandscapeMaker(TLandscapeChoices choices) : choices_(std::move(choices)) {}

TLandscapeMaker::~TLandscapeMaker() = default;

std::string TLandscapeMaker::DescriptionFile() const {
  // The same path that WriteDescription writes as Name + ".json" inside the folder, and that
  // Prepare and ExistingOutputs check.
  return (fs::path(choices_.Folder) / (choices_.Name + ".json")).string();
}

bool TLandscapeMaker::Prepare() {
  problem_.clear();
  // The name, folder and template are checked here rather than in the dialog, and in this order,
  // so the first missing one is the one reported.
  if (!PlainName(choices_.Name)) {
    problem_ = "Name: a file name without a folder is needed";
    return false;
  }
  if (choices_.Folder.empty()) {
    problem_ = "Output folder: choose the folder the model is written into";
    return false;
  }
  if (choices_.Template.empty()) {
    problem_ = "Template model: choose the model whose stages, matrices and settings the populations take";
    return false;
  }
  // The outputs' names, as the landscape layer makes them from the description.
  TLandscapeDescription named;
  // Only the name is set, which is all LandscapeOutputs is given here to name the outputs; the
  // full description is known only once WriteDescription reads NAME.json back.
  named.Name = choices_.Name;
  outputs_ = LandscapeOutputs(named, choices_.Folder);

  // The model is sized for the capacity the program has now; Build compares its population count
  // against this model's MaxPops.
  model_ = std::make_unique<TVostrel>(CurrentCapacity());
  document_ = std::make_unique<TDocument>(*model_);
  // A template can fail in two ways, by a read code other than kReadOk or by an exception, and
  // both name the template file.
  try {
    if (Input_Data(*document_, choices_.Template, false, std::string(), true) != kReadOk) {
      problem_ = "Template model: " + choices_.Template + " cannot be read";
      return false;
    }
  } catch (const std::exception& e) {
    problem_ = "Template model: " + choices_.Template + ": " + e.what();
    return false;
  }
  // The inputs are the template (with its model), the suitability raster and, only for least-cost
  // distances, the resistance raster; the outputs checked against them include NAME.json.
  TCommandInputs inputs;
  inputs.AddModel(choices_.Template, model_.get());
  inputs.Add(choices_.Suitability);
  if (choices_.Distance == TLandscapeDistance::LeastCost) inputs.Add(choices_.Resistance);
  std::vector<std::string> files = outputs_.Files();
  files.push_back(DescriptionFile());
  if (const std::string p = inputs.Problem(files, "new model's file"); !p.empty()) {
    problem_ = p;
    return false;
  }
  // The template's data files must be found from the new model's place, or the written model would
  // point at files it cannot reach.
  if (const std::vector<std::string> missing = MissingDataFiles(*model_, outputs_.Model); !missing.empty()) {
    problem_ = MissingDataFilesMessage(outputs_.Model, missing,
                                       "Copy them into the output folder, or write the model beside the template.");
    return false;
  }
  return true;
}

std::vector<std::string> TLandscapeMaker::ExistingOutputs() const {
  std::vector<std::string> there;
  std::vector<std::string> files = outputs_.Files();
  // The description comes first, so the list shown to the user starts with NAME.json.
  files.insert(files.begin(), DescriptionFile());
  std::error_code ec;
  for (const std::string& f : files)
    if (fs::exists(fs::symlink_status(f, ec))) there.push_back(f);
  return there;
}

bool TLandscapeMaker::WriteDescription() {
  problem_.clear();
  try {
    const TOutputFolder folder = TOutputFolder::Open(choices_.Folder, true);
    // Any failure to open the folder or write the file arrives as an exception and becomes the
    // problem.
    folder.WriteFile(choices_.Name + ".json", LandscapeDescriptionText(choices_));
  } catch (const std::exception& e) {
    problem_ = e.what();
    return false;
  }
  // The description is read back with the landscape layer's own reader, so the build follows what
  // NAME.json says; that reader sets problem_ when it refuses the file.
  return ReadLandscapeDescription(DescriptionFile(), description_, problem_);
}

bool TLandscapeMaker::Build(const TLandscapeProgress& progress) {
  problem_.clear();
  try {
    BuildLandscape(description_, *model_, work_, progress);
  } catch (const std::exception& e) {
    // The exception's message is kept unless the count of populations from the patches found so
    // far is above what the model holds, in which case advice on making room replaces it.
    problem_ = e.what();
    // Too many populations for the program as it runs: how to make room, in the desktop's terms.
    if (const int populations = LandscapePopulationCount(description_, work_.Patches);
        populations > model_->MaxPops())
      problem_ = LandscapeCapacityAdvice(populations, model_->MaxPops());
    return false;
  }
  return true;
}

bool TLandscapeMaker::WriteOutputs() {
  problem_.clear();
  try {
    // The writer's result is passed on as it is; it can be false while problem_ stays empty.
    return WriteLandscapeOutputs(description_, *document_, work_, outputs_);
  } catch (const std::exception& e) {
    problem_ = e.what();
    return false;
  }
}

}  // namespace vostrel
