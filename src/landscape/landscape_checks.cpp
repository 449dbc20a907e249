/*
 * Lists the files a landscape reads so that no output may replace one of them. It also finds the
 * template's data files that the written model would not find beside it. LandscapeMissingDataFiles
 * drops every name equal to a built row's KFile, since WriteLandscapeOutputs writes those there
 * itself.
 */
#include "landscape/landscape_checks.h"

#include <algorithm>
#include <filesystem>

#include "model/vostrel.h"
#include "modelfile/local_files.h"

namespace vostrel {

TCommandInputs LandscapeInputs(const TLandscapeDescription& d, const TVostrel& templateModel) {
  TCommandInputs inputs;
  std::error_code ec;
  // The error_code form makes a failed check count as absent instead of throwing, so a description
  // read from text adds no file.
  if (!d.File.empty() && std::filesystem::exists(d.File, ec)) inputs.Add(d.File);
  inputs.AddModel(d.Template, &templateModel);
  inputs.Add(d.Suitability);
  if (!d.Resistance.empty()) inputs.Add(d.Resistance);
  if (!d.InitialDensity.empty()) inputs.Add(d.InitialDensity);
  for (const THabitatMap& map : d.HabitatChange) inputs.Add(map.Suitability);
  return inputs;
}

std::vector<std::string> LandscapeMissingDataFiles(const TVostrel& model, const TLandscapeOutputs& outputs,
                                                   const TLandscapeWork& work) {
  std::vector<std::string> missing = MissingDataFiles(model, outputs.Model);
  std::erase_if(missing, [&work](const std::string& name) {
    return std::any_of(work.Build.Rows.begin(), work.Build.Rows.end(),
                       [&name](const TLandscapePatchRow& row) { return row.KFile == name; });
  });
  return missing;
}

}  // namespace vostrel
